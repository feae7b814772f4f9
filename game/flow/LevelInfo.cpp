/*
 * Registers the fields of a level-table entry under fixed strings, so renaming a member in code
 * does not by itself change its registered name.
 */
#include "game/flow/LevelInfo.h"

#include "engine/scene/Registry.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"

void LevelInfo::Describe(TypeBuilder<LevelInfo>& t) {
    t.Field("levelData", &LevelInfo::levelData)
        .Field("path", &LevelInfo::path)
        .Field("rewardedPath", &LevelInfo::rewardedPath)
        .Field("splineFollower", &LevelInfo::splineFollower)
        .Field("fogColor", &LevelInfo::fogColor)
        .Field("skybox", &LevelInfo::skybox);
}
