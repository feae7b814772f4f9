#pragma once
// The home screen's gallery: a character tab with every insect form (picked forms become the
// current one) and a special-item tab with head gear the insect wears; a free-cash button that
// pays a growing amount for a rewarded ad; and the special-item offer the interface shows after
// every third open-world completion.
//
// Tiles are GalaryItem children of the two scroll contents; the catalogues hold one record per
// tile in the same order. Special item 0 is "no item". Unlocks, the worn item and the offer
// counter live in the settings store; the panel itself is rebuilt on every scene load.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "game/economy/GalleryInsectData.h"

class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;

namespace GalarySystem {

class GalaryItem;

class GalaryManager : public Component {
public:
    // The scene's gallery, for the tiles and the flow; the first one created wins.
    static inline Ref<GalaryManager> instance;
    // A form tile was picked: the argument is the form index (form level minus 1). Cleared
    // when the gallery is destroyed.
    static inline Event<int> onCharacterUpdate;
    // The worn special item changed (0: none). Never cleared: its subscribers are bound to
    // their insect and drop out with it.
    static inline Event<int> onSpecialItemUpdate;

    static constexpr const char* kGameStartKey = "GameStart";
    static constexpr const char* kPurchesCashKey = "PurchesCash";
    static constexpr const char* kTotalSpecialItemUnlockKey = "TotalSpecialItemUnlock";
    static constexpr const char* kSpecialItemIdKey = "SpecialItemId";
    static constexpr const char* kSpecialItemUnlockKey = "SpecialItemUnlock";
    static constexpr const char* kGallaryIndecatorKey = "GallaryIndecator";
    static constexpr int kFirstFreeCash = 20;
    static constexpr int kFreeCashStep = 5;
    static constexpr int kHintCoins = 20;
    static constexpr int kCashImages = 10;
    static constexpr float kSnapSeconds = 2.f;
    // Forms beyond the current one the player can see and buy.
    static constexpr int kFormsAhead = 3;

    // Editor fields.
    GalleryInsectData galleryInsectData;
    GalleryInsectData specialInsectData;
    std::vector<Ref<GalaryItem>> characterItems;
    std::vector<Ref<GalaryItem>> specialItems;
    Ref<RectTransform> characterContent;
    Ref<RectTransform> specialItemContent;
    std::string contentOnButtonSprite = "tab_on";  // the tab buttons' pictures
    std::string contentOffButtonSprite = "tab_off";
    Color contentOnButtonColor = Color::white();  // their tints, on and off
    Color contentOffButtonColor = Color::gray();
    Ref<Button> galaryButton;
    Ref<Button> charcaterSelectionButton;
    Ref<Button> specialItemSelectionButton;
    Ref<GameObject> main_galary;
    Ref<ScrollRect> scrollRect;
    Ref<GameObject> gallaryIndecation;
    Ref<Image> selectedCharacter;
    Ref<Text> purchesCashText;
    Ref<Image> specialPopUpItem;
    Ref<GameObject> noThank;
    Ref<GameObject> Equip;
    Ref<GameObject> adButton;
    Ref<GameObject> specialPopUpPanel;  // the offer pop-up; Equip hides it
    Ref<GameObject> unlockPanel;        // kept for the layout; nothing reads it

    // Run-time state.
    bool galaryPanel = false;  // the panel is open
    Ref<GalaryItem> currentGalaryItem;
    Ref<GalaryItem> currentSpecialItem;

    // Stored values (default 0).
    static int GameStart();
    static void SetGameStart(int value);
    static int PurchesCash();
    static void SetPurchesCash(int value);
    static int TotalSpecialItemUnlock();
    static void SetTotalSpecialItemUnlock(int value);
    static int SpecialItemId();
    static void SetSpecialItemId(int value);
    static int SpecialItemUnlock();
    static void SetSpecialItemUnlock(int value);
    static int GallaryIndecator();
    static void SetGallaryIndecator(int value);
    // The stored form level ("LevelOfChara" + scene name).
    static int MaxMergedCharacter();

    // Leaving for another area takes the worn item off: "SpecialItemUnlock" = 0 and item 0,
    // through the scene's gallery when there is one.
    static void ResetSpecialItem();

    void UpGradeChaacter(int id);
    void UpGradeSpecialItem(int id);
    void SelectedCharacter(int index);
    void SelectedSpecialItem(int index);

    // Buttons.
    void OpenGalary();
    void CharacterContent();
    void SpecialItemContent();
    void ShowRewardedVideo();
    void PlayAd();
    // The offer's Equip button: wear the item the offer unlocked, close the pop-up and let the
    // interface go on to its open-world panel.
    void EquipOfferedItem();

    // Reward callbacks.
    void AddCash();
    void UnlockItem();

    void ActivePanel(int index);
    void SnapTo(int index, int count);
    void OnGameStart();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<GalaryManager>& t);

private:
    void Initialise();
    void UnlockSpecialTilesBelowOffer();
    void PriceNextForm();
    void ShowPreview(bool shown);
    void ShowPicture(const std::vector<Ref<GalaryItem>>& tiles, const GalleryInsectData& data,
                     int index);
    void SetTabLook(Button* tab, bool on) const;
    int CurrentFormIndex() const;
};

}  // namespace GalarySystem
