#include "game/flow/LevelManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelObjectsPlacer.h"
#include "game/flow/PlayerPrefManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/player/CharacterController.h"

void LevelManager::Awake() {
    BuildLevel();
    GameController::onLevelComplete.Bind(this, &LevelManager::OnLevelComplete);
}

LevelInfo* LevelManager::chosen() {
    if (levelNo < 0 || levelNo >= static_cast<int>(levels.size())) return nullptr;
    return &levels[static_cast<size_t>(levelNo)];
}

void LevelManager::BuildLevel() {
    levelNo = PlayerPrefManager::GetLevelNumber(PlayerPrefManager::GetSceneName());
    if (isTesting) levelNo = lvl;
    const int count = static_cast<int>(levels.size());
    if (count == 0) {
        Debug::LogError("LevelManager {}: the level table is empty; no level built", name());
        return;
    }
    if (levelNo > count - 1) {
        // Past the table: a random layout from the fourth on, never the last one. The pick is
        // not stored, so each reload picks again while the counter keeps growing.
        const int last = count - 2;
        if (last >= kFirstRepeatLevel) {
            levelNo = Random::Range(kFirstRepeatLevel, last + 1);
        } else {
            Debug::LogWarning(
                "LevelManager {}: {} levels leave no range to repeat from; "
                "replaying index {}",
                name(), count, std::max(0, last));
            levelNo = std::max(0, last);
        }
    }
    if (levelNo < 0) levelNo = 0;  // a counter written negative by hand plays the first level

    LevelInfo& level = levels[static_cast<size_t>(levelNo)];
    currentLevel = level;
    if (currentLevel.levelData) currentLevel.levelData->SetActive(true);

    const std::string layoutName = resourcePath + std::to_string(levelNo);
    std::string error;
    Prefab layout = Resources::Load(layoutName, &error);
    if (!layout) {
        Debug::LogError("LevelManager: no layout \"{}\": {}", layoutName, error);
    } else {
        loadlevel = Instantiate(layout);
    }

    if (loadlevel) {
        if (auto* path = loadlevel->GetComponentInChildren<SplinePath>(true)) level.path = path;
    }
    if (GameObject* tagged = GameObject::FindWithTag("RewardedPath")) {
        if (auto* path = tagged->GetComponent<SplinePath>()) level.rewardedPath = path;
    }
    // The copy was taken before the paths were found; the path steps below read the copy.
    currentLevel.path = level.path;
    currentLevel.rewardedPath = level.rewardedPath;

    if (loadlevel && currentLevel.levelData) {
        loadlevel->transform()->SetParent(currentLevel.levelData->transform(), true);
    }
    ApplyPath();

    if (levelNo > 4 && loadlevel && endPoint) {
        auto* placer = loadlevel->GetComponent<LevelObjectsPlacer>();
        if (placer && placer->endPointAttachedTarget) {
            endPoint->transform()->SetPosition(placer->endPointAttachedTarget->position());
        }
    }
    // The first five levels end without the shared end point. Switched here, before any Start,
    // so the distance bar finds the one finish marker that is in play.
    if (endPoint) endPoint->SetActive(levelNo > 4);
    RenderSettings::fogColor = level.fogColor;
    RenderSettings::skybox = level.skybox;
}

void LevelManager::Start() {
    lastPathState = useRewardedPath;
    ApplyPath();
}

void LevelManager::Update() {
    if (useRewardedPath != lastPathState) {
        lastPathState = useRewardedPath;
        ApplyPath();
    }
}

void LevelManager::ApplyPath() {
    LevelInfo* level = chosen();
    if (!level) return;
    if (useRewardedPath) {
        if (level->rewardedPath) SwitchToRewardedPath();
        return;
    }
    SplineFollower* follower = currentLevel.splineFollower.get();
    if (level->path && follower && follower->path.get() != level->path.get()) {
        // Before the run the follower starts at the path's start; mid-run it keeps its place.
        follower->SetPath(level->path.get(), !follower->isFollowing());
    }
}

void LevelManager::SwitchToRewardedPath() {
    LevelInfo* level = chosen();
    if (!splineFollower || !level || !level->rewardedPath) return;
    CharacterController3::CharacterController* controller = nullptr;
    if (ReferenceManager::instance) controller = ReferenceManager::instance->characterController;
    // Without a registry, the insect that rides this follower (it sits on or below it).
    using CharacterController3::CharacterController;
    if (!controller) controller = splineFollower->GetComponentInChildren<CharacterController>(true);
    if (!controller) controller = splineFollower->GetComponentInParent<CharacterController>(true);
    if (controller) controller->StartOnRewardedPathClampBehaviours();
    splineFollower->SetPath(level->rewardedPath.get(), false);
}

void LevelManager::OnLevelComplete() {
    PlayerPrefManager::SetLevelNumber(PlayerPrefManager::GetSceneName());
}

void LevelManager::Describe(TypeBuilder<LevelManager>& t) {
    t.Field("resourcePath", &LevelManager::resourcePath)
        .Field("levels", &LevelManager::levels)
        .Field("lvl", &LevelManager::lvl)
        .Field("isTesting", &LevelManager::isTesting)
        .Field("endPoint", &LevelManager::endPoint)
        .Field("useRewardedPath", &LevelManager::useRewardedPath)
        .Field("splineFollower", &LevelManager::splineFollower)
        .Field("currentLevel", &LevelManager::currentLevel)
        .Field("levelNo", &LevelManager::levelNo)
        .Field("loadlevel", &LevelManager::loadlevel)
        .Field("lastPathState", &LevelManager::lastPathState);
}
