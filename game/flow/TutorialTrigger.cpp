/*
 * Filters contacts down to the insect's, disarms the spot, then hands the manager the lesson type
 * and the pointer position.
 */
#include "game/flow/TutorialTrigger.h"

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"
#include "game/flow/ReferenceManager.h"
#include "game/flow/TutorialManager.h"
#include "game/player/CharacterController.h"

void TutorialTrigger::OnTriggerEnter(Collider& other) {
    if (fired_) return;
    // The parent lookup accepts a hit from a collider on a child object of the insect.
    if (!other.GetComponentInParent<CharacterController3::CharacterController>()) return;
    // Set before the request, so a scene without a manager warns once per spot.
    fired_ = true;
    if (auto* own = GetComponent<Collider>()) own->SetEnabled(false);
    PerfomAction();
}

void TutorialTrigger::PerfomAction() {
    ReferenceManager* refs = ReferenceManager::instance.get();
    TutorialManager* tutorial = refs ? refs->tutorialManager.get() : nullptr;
    if (!tutorial) {
        Debug::LogWarning("TutorialTrigger '{}': the scene has no tutorial manager", name());
        return;
    }
    tutorial->InvokTutorial(true, tutorialType, PointerTarget());
}

void TutorialTrigger::Describe(TypeBuilder<TutorialTrigger>& t) {
    t.Base<TutorialBase>();
}
