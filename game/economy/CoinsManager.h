#pragma once
// The coin balance of the game scene ("Coin" in the settings store), the three counters that
// show it, the one-time starting gift, and the flying-coins effect: pooled coin images fly from
// where coins were earned to the counter's icon.
//
// Paying coins with an effect takes both overloads: AddCoins(n) changes the balance,
// AddCoins(point, n) only plays n images. DecCoins does not check the balance; spenders call
// CanDoTransaction first.

#include <deque>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Registry.h"
#include "engine/tween/Ease.h"

class Camera;
class RectTransform;
class Text;
class Transform;

class CoinsManager : public Component {
public:
    static inline Ref<CoinsManager> Instance;

    // Editor fields.
    Ref<Text> coinUIText;            // during play; any of the three may be absent
    Ref<Text> coinUITextHome;        // home screen
    Ref<Text> coinCompleteTextHome;  // level-complete screen
    Prefab coinPrefab;               // one flying coin image
    Ref<Transform> target;           // where coins fly: the counter's icon
    Ref<RectTransform> canvasRect;
    Ref<RectTransform> cashContainer;  // parent of the pooled images
    Ref<Camera> mainCam;
    Ref<GameObject> skull;  // the currency icon; spins with its "Rotate" tween on every gain
    int maxCoins = 20;
    float minAnimDuration = 0.5f;
    float maxAnimDuration = 1.f;
    Ease easeType = Ease::InOutQuad;
    float spread = 50.f;
    int CollectionValue = 0;  // parked here by the bonus chooser before it pays out
    bool isTesting = false;   // adds 5000 coins on every creation

    // Run-time state.
    std::deque<Ref<GameObject>> coinsQueue;  // idle coin images; images in flight are not here
    // Taken on creation and taken again for every effect: the counter's icon is laid out later.
    Vector3 targetPosition{0.f, 0.f, 0.f};
    int activeRaceSceneIndex = -1;

    static constexpr const char* kCoinKey = "Coin";
    static constexpr const char* kGiftKey = "CashStartTime1";
    static constexpr int kStartingGift = 15;

    // The stored balance. Not clamped at 0; sums stop at the int limits instead of wrapping.
    static int Coins();
    static void SetCoins(int value);

    void AddCoins(int amount);
    void DecCoins(int amount);
    bool CanDoTransaction(int amount) const;
    // The effect only: count images from canvasPoint, as many as the pool holds.
    void AddCoins(Vector3 canvasPoint, int count);
    void AddCoinOnGamePlay();
    // A world point as a point of the canvas rectangle, origin at its centre.
    static Vector3 WordPointToCanvasPoint(const Camera* camera, const RectTransform* canvasRect,
                                          const Vector3& worldPoint);

    void Awake() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<CoinsManager>& t);

private:
    void ShowBalance(Text* text) const;
    void RefreshCounters() const;
    void FillPool();
    // Where the counter's icon is now; a shown icon's layout is brought up to date first.
    Vector3 CurrentTargetPosition() const;
};
