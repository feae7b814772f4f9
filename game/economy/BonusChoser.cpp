/*
 * Turns the segment under the needle into an offer and pays it after a rewarded ad. Trigger enters
 * set value and curvalue; StopAnimation copies curvalue into CoinsManager::CollectionValue,
 * freezes the needle and asks for the ad; AddCash, the ad's callback, pays and starts the burst.
 * CollectedCoin is read in Start, and each enter multiplies by whatever it holds at that moment.
 * paid_ closes both the claim and the payment once the reward has come.
 */
#include "game/economy/BonusChoser.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/WhileAlive.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdController.h"
#include "game/analytics/FirebaseConnection.h"
#include "game/economy/BonusNeedleTrigger.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/UpgardeManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/player/CharacterController.h"

namespace {
// Takes the 64-bit result of int arithmetic and stops it at the int limits: 3 times 1,000,000,000
// gives 2,147,483,647 rather than a wrapped negative number.
int ClampToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
}  // namespace

void BonusChoser::Awake() {
    if (auto* needle = GetComponent<BonusNeedleTrigger>()) {
        needle->onEnter.Bind(this, &BonusChoser::OnTriggerEnter2D);
        needle->onExit.Bind(this, &BonusChoser::OnTriggerExit2D);
    }
}

void BonusChoser::Start() {
    if (CoinsManager* coins = CoinsManager::Instance.get()) coins->AddCoinOnGamePlay();
    // The wheel wakes with the complete panel, so this is the level's final count.
    CharacterController3::CharacterController* c = nullptr;
    if (ReferenceManager* refs = ReferenceManager::instance.get())
        c = refs->characterController.get();
    // The scene is searched when the reference manager is absent or holds no controller. If that
    // finds none either, CollectedCoin keeps the value it had.
    if (!c) c = FindObjectOfType<CharacterController3::CharacterController>(true);
    if (c) CollectedCoin = c->totallCollection;
}

// Writes out only on success, so a caller's variable survives bad text. " 3 " is trimmed and gives
// 3; "x3", "3x", "2.5" and "+3" are refused, as is a number too large for int.
bool BonusChoser::ParseMultiplier(const std::string& text, int& out) {
    size_t b = text.find_first_not_of(" \t\r\n");
    size_t e = text.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) return false;
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    int parsed = 0;
    auto [end, ec] = std::from_chars(first, last, parsed);
    // A negative multiplier would take coins away for watching an ad.
    if (ec != std::errc() || end != last || parsed < 0) return false;
    out = parsed;
    return true;
}

void BonusChoser::OnTriggerEnter2D(GameObject* segment) {
    if (!segment || !segment->CompareTag(kSegmentTag)) return;
    if (auto* anim = segment->GetComponent<TweenAnimation>()) anim->Restart();
    auto* label = segment->GetComponentInChildren<Text>(true);
    int parsed = 0;
    if (label && ParseMultiplier(label->text, parsed)) {
        value = parsed;
    } else {
        // A bad segment must not end the level screen; the last good multiplier stands.
        Debug::LogWarning("BonusChoser: segment '{}' carries no whole number ('{}'); keeping x{}",
                          segment->name, label ? label->text : std::string(), value);
    }
    // Widened before multiplying, since the product of two ints can overflow int. With value 5 and
    // CollectedCoin 12 the offer is 60. It is recomputed after a bad label too, from the kept
    // multiplier.
    curvalue = ClampToInt(static_cast<int64_t>(value) * CollectedCoin);
    if (bonusText) bonusText->text = std::to_string(curvalue);
}

// Resets only the segment's animation. value and curvalue stay, so a needle stopped in a gap
// between segments still offers the last multiplier it entered.
void BonusChoser::OnTriggerExit2D(GameObject* segment) {
    if (!segment || !segment->CompareTag(kSegmentTag)) return;
    if (auto* anim = segment->GetComponent<TweenAnimation>()) anim->Rewind();
}

void BonusChoser::StopAnimation() {
    // paid_ is set by the reward, not by the claim, so a claim whose ad brought no reward can be
    // made again; the needle is still stopped and the offer unchanged.
    if (paid_) return;
    if (CoinsManager* coins = CoinsManager::Instance.get()) coins->CollectionValue = curvalue;
    // The trigger is disabled before the ad is requested, so no later enter can change curvalue
    // while the reward is pending.
    if (auto* needle = GetComponent<BonusNeedleTrigger>()) needle->SetEnabled(false);
    if (auto* sweep = GetComponent<TweenAnimation>()) sweep->Pause();
    if (AdController* ads = AdController::instance) {
        // The reward may come after a scene change; a wheel that is gone pays nothing.
        ads->ShowRewarded(WhileAlive(this, &BonusChoser::AddCash));
    }
}

void BonusChoser::AddCash() {
    if (paid_) return;
    // Set before any payment step, so a repeated callback returns at the check above and cannot
    // pay twice.
    paid_ = true;
    if (FirebaseConnection* analytics = FirebaseConnection::instance.get()) {
        analytics->Check_RewardedAdsOnBonusChoser();
    }
    CoinBurst();
    if (CoinsManager* coins = CoinsManager::Instance.get()) {
        coins->AddCoins(coins->CollectionValue);
        coins->AddCoinOnGamePlay();
    } else {
        // Without a manager the offer comes from curvalue and goes straight to the stored balance;
        // the 64-bit sum is clamped just as AddCoins would do.
        CoinsManager::SetCoins(ClampToInt(static_cast<int64_t>(CoinsManager::Coins()) + curvalue));
    }
    if (UpgardeManager* upgrades = UpgardeManager::instace.get()) upgrades->InitialCash();
}

// Purely visual: with no target nothing is shown, and the payment in AddCash goes ahead
// regardless.
void BonusChoser::CoinBurst() {
    if (!target) return;
    const Vector3 to = target->position();
    // Every image shown flies: the first three at their set times, any more a quarter second
    // after the one before, so none is left standing on the screen.
    for (size_t i = 0; i < AnimateCashOnVRewardedVideo.size(); ++i) {
        Image* image = AnimateCashOnVRewardedVideo[i].get();
        if (!image) continue;
        image->gameObject()->SetActive(true);
        Ref<Image> handle(image);
        // Past the table the last duration grows by 0.25 s per index: index 3 gives 0.5 + 0.25 * 1
        // = 0.75, index 4 gives 1.0. An empty slot still uses up its index.
        const float duration = i < std::size(kBurstDurations)
                                   ? kBurstDurations[i]
                                   : kBurstDurations[std::size(kBurstDurations) - 1] +
                                         0.25f * float(i + 1 - std::size(kBurstDurations));
        Tweens::DOMove(image->transform(), to, duration)
            .SetEase(Ease::OutBounce)
            .OnComplete(this, [this, handle] {
                // The image may be destroyed during its flight, so it is looked up again through
                // the handle instead of keeping the raw pointer.
                Image* img = handle.get();
                if (!img) return;
                img->gameObject()->SetActive(false);
                if (cashInitialPos) img->transform()->SetPosition(cashInitialPos->position());
            });
    }
}

void BonusChoser::Describe(TypeBuilder<BonusChoser>& t) {
    t.Field("value", &BonusChoser::value)
        .Field("CollectedCoin", &BonusChoser::CollectedCoin)
        .Field("curvalue", &BonusChoser::curvalue)
        .Field("bonusText", &BonusChoser::bonusText)
        .Field("AnimateCashOnVRewardedVideo", &BonusChoser::AnimateCashOnVRewardedVideo)
        .Field("target", &BonusChoser::target)
        .Field("cashInitialPos", &BonusChoser::cashInitialPos)
        .Method("StopAnimation", &BonusChoser::StopAnimation)
        .Method("AddCash", &BonusChoser::AddCash);
}
