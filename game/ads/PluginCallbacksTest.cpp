/*
 * Connects the ad controller's static events to log lines and to the rate dialog. Awake lets the
 * first instance survive scene loads and marks later ones as duplicates; OnEnable and OnDisable
 * then add and remove the four handlers as a pair, using the stored tokens.
 */
#include "game/ads/PluginCallbacksTest.h"

#include "engine/core/Debug.h"
#include "engine/input/Screen.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"

void PluginCallbacksTest::Describe(TypeBuilder<PluginCallbacksTest>& t) {
    t.Method("promptReviewDialog", &PluginCallbacksTest::promptReviewDialog);
}

void PluginCallbacksTest::Awake() {
    if (instance && instance != this) {
        // The destroy is not immediate, so OnEnable can still run on this copy; the flag keeps it
        // from subscribing and logging everything twice.
        duplicate_ = true;
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void PluginCallbacksTest::OnEnable() {
    // A second subscription would overwrite the tokens, and the first handlers could then no
    // longer be removed.
    if (duplicate_ || subscribed_) return;
    tokens_[0] = AdController::gaveRewardMethod.AddBound(this, [this] { rewardedVideoWatched(); });
    tokens_[1] = AdController::noRewardedVideoMethod.AddBound(this, [this] { noRewardedAd(); });
    tokens_[2] =
        AdController::cancelRewardedAdMethod.AddBound(this, [this] { cancelRewardedAd(); });
    tokens_[3] = AdController::reviewDialogMethod.AddBound(this, [this] { promptReviewDialog(); });
    subscribed_ = true;
}

void PluginCallbacksTest::OnDisable() {
    // A duplicate holds no tokens of its own, so it has nothing to remove.
    if (!subscribed_) return;
    AdController::gaveRewardMethod -= tokens_[0];
    AdController::noRewardedVideoMethod -= tokens_[1];
    AdController::cancelRewardedAdMethod -= tokens_[2];
    AdController::reviewDialogMethod -= tokens_[3];
    subscribed_ = false;
}

void PluginCallbacksTest::OnDestroy() {
    // A duplicate being destroyed must leave the surviving instance in place.
    if (instance == this) instance = nullptr;
}

void PluginCallbacksTest::rewardedVideoWatched() {
    Debug::Log("========== Earned Reward =================");
}

void PluginCallbacksTest::cancelRewardedAd() {
    Debug::Log("========== Cancel Reward =================");
}

void PluginCallbacksTest::noRewardedAd() {
    Debug::Log("========== No Rewards =================");
}

void PluginCallbacksTest::promptReviewDialog() {
    if (!AdConstants::shouldDisplayRateMenu()) return;
    Debug::Log("Rate event called");
    // These strings are resource names, so their spelling has to match the prefabs exactly.
    const char* name =
        Screen::isPortrait() ? "PotraitNativeAndroidRateDialogMenu" : "NativeAndroidRateDialogMenu";
    std::string error;
    Prefab dialog = Resources::Load(name, &error);
    if (dialog) {
        Instantiate(dialog);
    } else {
        Debug::LogError(error);
    }
    // Reached whether or not the dialog loaded; only the early return above skips it.
    if (AdController::instance)
        AdController::instance->DestroyBannerAd(AdController::BannerAdTypes::Mrec);
}
