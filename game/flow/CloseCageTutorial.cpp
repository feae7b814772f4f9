/*
 * Ends the lesson for a Player collider by deactivating both trigger objects and the panel that
 * CageTutorial::LessonPanel picks for the current level. References left empty are skipped.
 */
#include "game/flow/CloseCageTutorial.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "game/flow/CageTutorial.h"
#include "game/flow/UIManager.h"

void CloseCageTutorial::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (openCageTrigger) openCageTrigger->SetActive(false);
    if (closeCageTrigger) closeCageTrigger->SetActive(false);
    if (UIManager* ui = UIManager::instance.get()) {
        // Asks the same function that chose the panel on opening, so the mapping from level to
        // panel lives in one place.
        if (GameObject* panel = CageTutorial::LessonPanel(*ui)) panel->SetActive(false);
    }
}

void CloseCageTutorial::Describe(TypeBuilder<CloseCageTutorial>& t) {
    t.Field("openCageTrigger", &CloseCageTutorial::openCageTrigger)
        .Field("closeCageTrigger", &CloseCageTutorial::closeCageTrigger);
}
