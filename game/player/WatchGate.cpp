/*
 * Switches its collider off at the first insect, then shows a rewarded ad whose action displays
 * the next form.
 */
#include "game/player/WatchGate.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/ads/AdController.h"
#include "game/interaction/LevelFeedback.h"
#include "game/player/CharacterController.h"

namespace CharacterController3 {

void WatchGate::OnTriggerEnter(Collider& other) {
    // Looks for the controller on the entering object itself, not by tag or among its parents.
    if (!other.gameObject()->GetComponent<CharacterController>()) return;
    if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    AdController* ads = AdController::instance;
    if (!ads) return;
    Ref<WatchGate> self(this);
    // Set before ShowAd so the reward is in place when the ad runs; the Ref lets it do nothing if
    // the gate is gone.
    ads->action = [self] {
        if (WatchGate* gate = self.get()) gate->UpGrade();
    };
    ads->ShowAd(AdController::AdType::REWARDED);
}

// With currentLevel 2 the form shown is 3; at kMaxStage the same form is applied again.
void WatchGate::UpGrade() {
    CharacterController* c = InteractSyetem::LevelFeedback::Player();
    if (!c) return;
    // Past the last form there is no model to show.
    c->UpgardeLevelOfCharacter(std::min(c->currentLevel + 1, CharacterController::kMaxStage));
}

void WatchGate::Describe(TypeBuilder<WatchGate>& t) {
    t.Method("UpGrade", &WatchGate::UpGrade);
}

}  // namespace CharacterController3
