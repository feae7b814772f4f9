#pragma once
// One entry of the level table. The paths are filled when the level is built; the rest is
// level-design data.

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/RenderSettings.h"

class GameObject;
class SplineFollower;
class SplinePath;
template <class T>
class TypeBuilder;

struct LevelInfo {
    Ref<GameObject> levelData;     // the level's root in the scene; the layout goes under it
    Ref<SplinePath> path;          // from the loaded layout
    Ref<SplinePath> rewardedPath;  // the side path after a rewarded offer, when the scene has one
    Ref<SplineFollower> splineFollower;  // the player's follower for this level
    Color fogColor = Color(0.8f, 0.88f, 0.95f);
    Skybox skybox;

    static void Describe(TypeBuilder<LevelInfo>& t);
};
