/*
 * Shows one of two flag objects from the saved caught state. Start asks the parent manager for
 * this flag's index, and UpdateMat builds the save key from that index, so the index must be set
 * first.
 */
#include "game/interaction/FlagID.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "game/interaction/FlagIdManager.h"
#include "game/player/InsectIdManager.h"

namespace InteractSyetem {

void FlagID::Start() {
    auto* manager = GetComponentInParent<FlagIdManager>(true);
    // Stays -1 without a manager, or when the manager's list lacks this flag.
    insectID = manager ? manager->ReturnID(this) : -1;
    UpdateMat();
}

void FlagID::UpdateMat() {
    const bool caught =
        PlayerPrefs::GetInt(CharacterController3::InsectIdManager::SelectedKey(insectID), 0) == 1;
    if (g_object) g_object->SetActive(caught);
    if (r_object) r_object->SetActive(!caught);
    if (!caught) return;
    // Also runs from Start, so a creature caught in an earlier run replays its first tween on
    // load.
    auto anims = GetComponentsInChildren<TweenAnimation>(true);
    if (!anims.empty()) anims.front()->Restart();
}

void FlagID::Describe(TypeBuilder<FlagID>& t) {
    t.Field("insectID", &FlagID::insectID)
        .Field("r_object", &FlagID::r_object)
        .Field("g_object", &FlagID::g_object)
        .Method("UpdateMat", &FlagID::UpdateMat);
}

}  // namespace InteractSyetem
