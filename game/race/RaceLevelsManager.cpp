/*
 * Maps the stored counter to a layout, switches that layout on and holds its runners, all from
 * Awake. The later calls depend on raceLevelNo: ActiveLayout reads it, and SetRunnersMoving works
 * on what ActiveLayout returns.
 */
#include "game/race/RaceLevelsManager.h"

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/race/PathFollower1.h"

int RaceLevelsManager::CurrentRaceLevel() {
    return PlayerPrefs::GetInt(_CurrentRaceLevel, 0);
}

void RaceLevelsManager::SetCurrentRaceLevel(int value) {
    PlayerPrefs::SetInt(_CurrentRaceLevel, value);
}

// With four layouts, counter 6 gives 2 and -3 gives 0. Negatives are caught first because % keeps
// the sign, so -3 % 4 would give -3; a layout count of 0 would divide by zero.
int RaceLevelsManager::LayoutFor(int counter, int layoutCount) {
    if (layoutCount <= 0) return -1;
    if (counter < 0) counter = 0;
    return counter % layoutCount;
}

void RaceLevelsManager::Awake() {
    Instance = this;
    ActiveLevel();
}

void RaceLevelsManager::ActiveLevel() {
    const int n = static_cast<int>(levels.size());
    const int index = LayoutFor(CurrentRaceLevel(), n);
    if (index < 0) {
        Debug::LogError("RaceLevelsManager: no race layouts in levels; nothing to race");
        raceLevelNo = 0;
        return;
    }
    // Stored before the null check, so with a missing layout ActiveLayout returns null and
    // SetRunnersMoving does nothing.
    raceLevelNo = index;
    GameObject* layout = levels[static_cast<size_t>(index)].get();
    if (!layout) {
        Debug::LogError("RaceLevelsManager: race layout " + std::to_string(index) + " is missing");
        return;
    }
    // The other layouts are not switched off here, so they must start inactive.
    layout->SetActive(true);
    SetRunnersMoving(false);
}

GameObject* RaceLevelsManager::ActiveLayout() const {
    if (raceLevelNo < 0 || raceLevelNo >= static_cast<int>(levels.size())) return nullptr;
    return levels[static_cast<size_t>(raceLevelNo)].get();
}

void RaceLevelsManager::SetRunnersMoving(bool moving) const {
    GameObject* layout = ActiveLayout();
    if (!layout) return;
    for (PathFollower1* mover : layout->GetComponentsInChildren<PathFollower1>(true))
        mover->SetEnabled(moving);
}

// Reloading the scene runs Awake again, which reads the stored counter. To get a different layout,
// the counter must be changed before this call.
void RaceLevelsManager::LoadNext() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
}

void RaceLevelsManager::Describe(TypeBuilder<RaceLevelsManager>& t) {
    t.Field("levels", &RaceLevelsManager::levels)
        .Field("raceLevelNo", &RaceLevelsManager::raceLevelNo)
        .Method("ActiveLevel", &RaceLevelsManager::ActiveLevel)
        .Method("LoadNext", &RaceLevelsManager::LoadNext);
}
