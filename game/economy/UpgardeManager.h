#pragma once
// The two coin sinks of the home screen: the character upgrade (the insect's next form) and the
// speed upgrade (faster along the track). Prices, counts and levels live in the settings store;
// each pair of buttons shows "buy" when the balance covers the price and "watch an ad" when it
// does not.
//
// Character price steps: while the form is below 6, the price rises by 5 after every
// UpgradeFactorOfCharacter purchases (2 at first); from form 6 on it rises by 5 every time.
// With a starting price P that reads P, P, P+5, P+5, P+10, P+15, P+20, ...
//
// Create it before the character controller on a fresh install: the first price is seeded while
// no form is stored. A price still unset after that is seeded anyway, so the order is not fatal.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class GameObject;
class Text;

namespace CharacterController3 {
class CharacterController;
}

class UpgardeManager : public Component {
public:
    static inline Ref<UpgardeManager> instace;
    // The new form index (form level minus 1). Cleared when the manager is destroyed.
    static inline Event<int> onCharacterUpGrade;

    // Editor fields.
    Ref<CharacterController3::CharacterController> characterController;  // empty: found in scene
    int charcterPrice = 10;  // first price of the character upgrade
    float speed = 8.f;       // track speed until a stored one exists; others change it in memory
    int speedPrice = 15;     // every speed upgrade costs this
    int speedLevel = 1;
    Ref<GameObject> adButtonOfCharacter;
    Ref<GameObject> cashSpriteCharacter;  // the character buy button
    Ref<GameObject> adButtonOfSpeed;
    Ref<GameObject> cashSpritespeed;  // the speed buy button
    Ref<Text> levelText;
    Ref<Text> priceTextOfCharacter;
    Ref<Text> priceTextOfSpeed;
    Ref<Text> levelTextofSpeed;
    Ref<GameObject> characterUi;  // carries the "Pop" tween
    Ref<GameObject> speedUi;      // carries the "Pop" tween
    // Kept for the editor layout; nothing reads them.
    Ref<GameObject> upGradeReward;
    Ref<Text> levelTextDark;
    Ref<Text> priceTextOfCharacterDark;
    Ref<GameObject> characterDarkUi;

    static constexpr const char* kStartGameKey = "StartGame1";
    static constexpr const char* kFactorKey = "UpgradeFactorOfCharacternew";
    static constexpr const char* kPriceKey = "UpgardePrice";
    static constexpr const char* kCountKey = "UpgardeCount";
    // The speed buttons swap against this, whatever speedPrice says.
    static constexpr int kSpeedButtonsThreshold = 15;
    static constexpr float kSpeedStep = 0.15f;
    static constexpr float kMaxSpeed = 10.f;
    static constexpr int kCheapPriceLevels = 6;  // below this form the factor paces the price
    static constexpr int kPriceStep = 5;

    // Stored values (default 0).
    static int StartGame();
    static void SetStartGame(int value);
    static int UpgradeFactorOfCharacter();
    static void SetUpgradeFactorOfCharacter(int value);
    static int UpgardeCount();
    static void SetUpgardeCount(int value);
    static int UpgardePrice();
    static void SetUpgardePrice(int value);
    // "SpeedLevel" + scene name, "Speed" + scene name.
    static std::string SpeedLevelKey();
    static std::string SpeedKey();

    // Buttons.
    void UpgardeCharcter();
    void UpgardeSpeed();
    // Refreshes both button pairs; call after every coin change.
    void InitialCash();
    // Ad button shown and buy button hidden below the price; the reverse at or above it.
    void CheckCash(int price, GameObject* adButton, GameObject* buyButton);
    void UpGradePrice();
    // The gallery picked form id + 1. Costs nothing.
    void UpDateCaharcterByStore(int id);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<UpgardeManager>& t);

private:
    CharacterController3::CharacterController* Controller();
    void GiveFollowerSpeed(float value);
    // The insect takes the form level: stored, labelled and shown.
    void SetForm(int level);
};
