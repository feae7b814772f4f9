/*
 * Gathers the InsectID components below it into a shared static list; a component's position there
 * is its number and picks its PlayerPrefs key. ReturnID turns a component into that number.
 * SetNumber goes the other way, from the character's current level to a number and on to the
 * arrow's target. Both need Awake to have filled the list.
 */
#include "game/player/InsectIdManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "game/player/ArrowDetector.h"
#include "game/player/CharacterController.h"
#include "game/player/InsectID.h"

namespace CharacterController3 {

std::string InsectIdManager::SelectedKey(int n) {
    return "Insect_" + std::to_string(n) + "_Selected";
}

void InsectIdManager::Awake() {
    instance = this;
    // Adding, removing or reordering creatures in the hierarchy shifts these positions, and with
    // them which saved entry belongs to which creature.
    insectIds = GetComponentsInChildren<InsectID>(true);
}

void InsectIdManager::OnDestroy() {
    // The list points into this scene's objects; the next scene numbers its own.
    if (instance == this) {
        // Skipped when a newer manager has already replaced this one, whose list must survive.
        instance = nullptr;
        insectIds.clear();
    }
}

int InsectIdManager::ReturnID(const InsectID* insectID) {
    id = -1;
    for (size_t i = 0; i < insectIds.size(); ++i) {
        if (insectIds[i] == insectID) id = static_cast<int>(i);
    }
    return id;
}

void InsectIdManager::SetNumber() {
    auto* controller = FindObjectOfType<CharacterController>();
    int stage = controller ? controller->currentLevel : 0;
    for (size_t i = 0; i < HaveTheseNumbers.size(); ++i) {
        // With HaveTheseNumbers {1, 3, 5}, stage 3 gives reqNumber 1; if a stage is listed twice,
        // the later entry wins.
        if (HaveTheseNumbers[i] == stage) reqNumber = static_cast<int>(i);
    }
    ArrowDetector* arrow = ArrowDetector::instance;
    bool eaten = reqNumber >= 0 && PlayerPrefs::GetInt(SelectedKey(reqNumber), 0) == 1;
    // An index past the creatures there are has nothing to point at either.
    bool missing = reqNumber < 0 || reqNumber >= static_cast<int>(insectIds.size());
    if (eaten || missing) {
        if (arrow) arrow->gameObject()->SetActive(false);
        return;
    }
    if (arrow) arrow->target = insectIds[static_cast<size_t>(reqNumber)]->transform();
}

void InsectIdManager::Describe(TypeBuilder<InsectIdManager>& t) {
    t.Field("HaveTheseNumbers", &InsectIdManager::HaveTheseNumbers)
        .Field("reqNumber", &InsectIdManager::reqNumber)
        .Field("id", &InsectIdManager::id)
        .Method("SetNumber", &InsectIdManager::SetNumber);
}

}  // namespace CharacterController3
