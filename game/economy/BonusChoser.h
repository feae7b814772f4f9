#pragma once
// The multiplier wheel of the level-complete screen. A needle sweeps over segments that each
// carry a multiplier in their child text; the offer is the skulls collected in the level times
// the multiplier under the needle. The claim button stops the needle and asks for a rewarded
// ad; the reward pays the offer with a short coin burst.
//
// Sits on the needle, beside its looping TweenAnimation and its BonusNeedleTrigger. Segments
// are tagged "bonus" and carry a TweenAnimation (restarted while the needle is on them).
// The offer is paid once per wheel: a second claim after the reward does nothing.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class GameObject;
class Image;
class Text;
class Transform;

class BonusChoser : public Component {
public:
    // Run-time state (visible in the editor).
    int value = 0;          // multiplier under the needle
    int CollectedCoin = 0;  // skulls collected in the level
    int curvalue = 0;       // the offer: value times CollectedCoin

    // Editor fields.
    Ref<Text> bonusText;
    std::vector<Ref<Image>> AnimateCashOnVRewardedVideo;  // the first three fly
    Ref<Transform> target;                                // where the images fly
    Ref<Transform> cashInitialPos;                        // where they return

    static constexpr const char* kSegmentTag = "bonus";
    static constexpr float kBurstDurations[3] = {0.00001f, 0.25f, 0.5f};

    // The claim button.
    void StopAnimation();
    // The rewarded ad's callback.
    void AddCash();

    // The needle's trigger reports.
    void OnTriggerEnter2D(GameObject* segment);
    void OnTriggerExit2D(GameObject* segment);

    // A segment's multiplier text: a plain non-negative decimal integer, surrounding spaces
    // allowed.
    static bool ParseMultiplier(const std::string& text, int& out);

    void Awake() override;
    void Start() override;

    static void Describe(TypeBuilder<BonusChoser>& t);

private:
    void CoinBurst();

    bool paid_ = false;
};
