#pragma once
// Builds the one track level the game scene holds: reads the stored count of levels completed
// in this scene, loads that level's layout (resourcePath + index), hands its path to the
// player's follower, places the shared end point and sets the level's look. Completing a level
// only raises the stored counter; the next level is built by the scene reload that follows.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/flow/LevelInfo.h"

class GameObject;
class SplineFollower;
template <class T>
class TypeBuilder;

class LevelManager : public Component {
public:
    // Editor fields.
    std::string resourcePath = "Levels/Level";
    std::vector<LevelInfo> levels;
    int lvl = 0;  // with isTesting, replaces the stored counter
    bool isTesting = false;
    Ref<GameObject> endPoint;      // the scene's shared end point
    bool useRewardedPath = false;  // written by track objects to move onto the side path and back
    Ref<SplineFollower> splineFollower;  // receives the rewarded path

    // Run-time state.
    LevelInfo currentLevel;     // copy of the chosen entry
    int levelNo = 0;            // index of the level being played
    Ref<GameObject> loadlevel;  // the instantiated layout
    bool lastPathState = false;

    // The first index a pick past the end of the table may choose.
    static constexpr int kFirstRepeatLevel = 3;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnLevelComplete();

    static void Describe(TypeBuilder<LevelManager>& t);

private:
    void BuildLevel();
    void ApplyPath();
    void SwitchToRewardedPath();
    LevelInfo* chosen();  // levels[levelNo], or null when the table is empty
};
