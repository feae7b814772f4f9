/*
 * Gets this creature's number from the manager above it, hides the creature at start if that
 * number's PlayerPrefs entry is 1, and sets the entry and hides it when SelectInsect runs.
 */
#include "game/player/InsectID.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Registry.h"
#include "game/player/InsectIdManager.h"

namespace CharacterController3 {

void InsectID::Start() {
    auto* manager = GetComponentInParent<InsectIdManager>(true);
    // ReturnID searches the list the manager's Awake fills, so that must have run already.
    insectID = manager ? manager->ReturnID(this) : -1;
    if (PlayerPrefs::GetInt(InsectIdManager::SelectedKey(insectID), 0) == 1) {
        gameObject()->SetActive(false);
    }
}

void InsectID::SelectInsect() {
    PlayerPrefs::SetInt(InsectIdManager::SelectedKey(insectID), 1);
    PlayerPrefs::Save();
    gameObject()->SetActive(false);
}

void InsectID::Describe(TypeBuilder<InsectID>& t) {
    t.Field("insectID", &InsectID::insectID).Method("SelectInsect", &InsectID::SelectInsect);
}

}  // namespace CharacterController3
