/*
 * Keeps the coin balance in PlayerPrefs, shows it on the counters and flies pooled images to the
 * counter's icon. Balance changes read the store, add with saturation, write back and refresh the
 * texts, so no copy of the balance is held here. Awake claims Instance, pays the gift and fills
 * the pool. The effect takes images from the front of coinsQueue, and each one returns to the back
 * when its tween completes.
 */
#include "game/economy/CoinsManager.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/ExtendedPrefs.h"
#include "game/flow/GameController.h"

namespace {
// Stops at the int limits instead of wrapping: 2,147,483,640 plus 15 gives 2,147,483,647. b is
// 64-bit so that DecCoins can pass the negation of any int.
int SaturatingAdd(int a, int64_t b) {
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}
}  // namespace

int CoinsManager::Coins() {
    return PlayerPrefs::GetInt(kCoinKey, 0);
}
void CoinsManager::SetCoins(int value) {
    PlayerPrefs::SetInt(kCoinKey, value);
}

void CoinsManager::Awake() {
    // The first live manager keeps the slot; a later one does not replace it, and OnDestroy clears
    // the slot only for its owner.
    if (!Instance) Instance = Ref<CoinsManager>(this);
    targetPosition = CurrentTargetPosition();
    activeRaceSceneIndex = SceneManager::GetActiveScene().buildIndex;

    // The stored flag makes the gift a one-time payment across runs: an empty store ends up with
    // 15 coins, and later starts skip this block.
    if (!ExtendedPrefs::GetBool(kGiftKey)) {
        ExtendedPrefs::SetBool(kGiftKey, true);
        AddCoins(kStartingGift);
    }
    // Needed on starts without a gift, when AddCoins has not refreshed the texts.
    ShowBalance(coinUIText.get());
    ShowBalance(coinUITextHome.get());
    if (isTesting) AddCoins(5000);

    GameController::onGameplay.Bind(this, &CoinsManager::AddCoinOnGamePlay);
    FillPool();
}

void CoinsManager::OnDestroy() {
    if (Instance.get() == this) Instance.Reset();
}

// Makes up to maxCoins hidden images under cashContainer. A maxCoins of 0 or less leaves the pool
// empty without a warning; a failed instantiation ends the loop and keeps those already made.
void CoinsManager::FillPool() {
    if (maxCoins > 0 && !coinPrefab) {
        Debug::LogWarning("CoinsManager '{}': no coin template, the coin effect stays empty",
                          name());
        return;
    }
    Transform* parent = cashContainer ? cashContainer->transform() : nullptr;
    for (int i = 0; i < maxCoins; ++i) {
        GameObject* coin = Instantiate(coinPrefab, parent);
        if (!coin) break;
        coin->transform()->SetLocalPosition(Vector3::zero());
        coin->transform()->SetLocalScale(Vector3::one());
        coin->SetActive(false);
        coinsQueue.emplace_back(coin);
    }
}

void CoinsManager::AddCoins(int amount) {
    SetCoins(SaturatingAdd(Coins(), amount));
    if (skull) TweenAnimation::RestartById(skull.get(), "Rotate");
    RefreshCounters();
}

void CoinsManager::DecCoins(int amount) {
    // Widened before negating, because the lowest int has no positive counterpart in int. A
    // balance of 10 less 15 is stored as -5.
    SetCoins(SaturatingAdd(Coins(), -static_cast<int64_t>(amount)));
    RefreshCounters();
}

bool CoinsManager::CanDoTransaction(int amount) const {
    return Coins() >= amount;
}

// With 20 idle images and a count of 30, 20 fly and the other 10 are dropped. The balance is not
// touched.
void CoinsManager::AddCoins(Vector3 canvasPoint, int count) {
    // The icon sits in a panel that is still asleep when this wakes, and the layout follows the
    // window, so the capture made then may be far from where the counter shows now.
    targetPosition = CurrentTargetPosition();
    for (int i = 0; i < count; ++i) {
        // Images of a reloaded pool may be gone; drop them rather than fly nothing.
        while (!coinsQueue.empty() && !coinsQueue.front())
            coinsQueue.pop_front();
        if (coinsQueue.empty()) return;  // no new image is made for the rest
        GameObject* coin = coinsQueue.front().get();
        coinsQueue.pop_front();
        coin->SetActive(true);
        float r = Random::Range(-spread, spread);
        // The start is a local position under the image's parent, shifted sideways only, while the
        // tween's end is a world position.
        coin->transform()->SetLocalPosition({canvasPoint.x + r, canvasPoint.y, canvasPoint.z});
        float duration = Random::Range(minAnimDuration, maxAnimDuration);
        Ref<GameObject> handle(coin);
        Tweens::DOMove(coin->transform(), targetPosition, duration)
            .SetEase(easeType)
            .OnComplete(this, [this, handle] {
                // An image rejoins the queue only after landing, so one in flight cannot be taken
                // by another effect. One destroyed on the way is not queued, and the pool shrinks
                // by it.
                if (GameObject* c = handle.get()) {
                    c->SetActive(false);
                    coinsQueue.push_back(handle);
                }
                ShowBalance(coinUIText.get());
            });
    }
}

namespace {
// Recurses to the root before syncing anything, so on the way back each parent's rectangle is
// settled before its child's is computed from it.
void CoinsSyncOutermostFirst(Transform* t) {
    if (!t) return;
    CoinsSyncOutermostFirst(t->parent());
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) rt->Sync();
}
}  // namespace

Vector3 CoinsManager::CurrentTargetPosition() const {
    Transform* t = target.get();
    // With no target the last stored position is returned, which is the zero vector when Awake
    // asks first.
    if (!t) return targetPosition;
    // Outermost first: each element places itself inside its parent's rectangle. A hidden
    // element is left alone, as the interface leaves it: placing it now would fix its anchored
    // position against a screen size that may change before it first shows.
    if (!t->gameObject()->activeInHierarchy()) return t->position();
    CoinsSyncOutermostFirst(t);
    return t->position();
}

void CoinsManager::AddCoinOnGamePlay() {
    RefreshCounters();
}

// Scales the viewport point by the canvas size and moves the origin to the centre. On a 1080 by
// 1920 canvas, viewport (0.75, 0.5) becomes (810 - 540, 960 - 960) = (270, 0). Depth is discarded.
Vector3 CoinsManager::WordPointToCanvasPoint(const Camera* camera, const RectTransform* canvasRect,
                                             const Vector3& worldPoint) {
    if (!camera || !canvasRect) {
        Debug::LogWarning("CoinsManager: no camera or canvas to place a coin; using the centre");
        return Vector3::zero();
    }
    Vector3 viewport = camera->WorldToViewportPoint(worldPoint);
    Vector2 size = canvasRect->sizeDelta;
    return {viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f, 0.f};
}

void CoinsManager::ShowBalance(Text* text) const {
    if (text) text->text = std::to_string(Coins());
}

// Rereads the store for each text, and ShowBalance skips absent ones, so this works in scenes that
// have only some of the counters.
void CoinsManager::RefreshCounters() const {
    ShowBalance(coinUIText.get());
    ShowBalance(coinUITextHome.get());
    ShowBalance(coinCompleteTextHome.get());
}

// The queue, the captured target position and the scene index are left out: they are run-time
// state rebuilt by Awake.
void CoinsManager::Describe(TypeBuilder<CoinsManager>& t) {
    t.Field("coinUIText", &CoinsManager::coinUIText)
        .Field("coinUITextHome", &CoinsManager::coinUITextHome)
        .Field("coinCompleteTextHome", &CoinsManager::coinCompleteTextHome)
        .Field("coinPrefab", &CoinsManager::coinPrefab)
        .Field("target", &CoinsManager::target)
        .Field("canvasRect", &CoinsManager::canvasRect)
        .Field("cashContainer", &CoinsManager::cashContainer)
        .Field("mainCam", &CoinsManager::mainCam)
        .Field("skull", &CoinsManager::skull)
        .Field("maxCoins", &CoinsManager::maxCoins)
        .Field("minAnimDuration", &CoinsManager::minAnimDuration)
        .Field("maxAnimDuration", &CoinsManager::maxAnimDuration)
        .Field("easeType", &CoinsManager::easeType)
        .Field("spread", &CoinsManager::spread)
        .Field("CollectionValue", &CoinsManager::CollectionValue)
        .Field("isTesting", &CoinsManager::isTesting)
        .Method("AddCoinOnGamePlay", &CoinsManager::AddCoinOnGamePlay);
}
