/*
 * Tests how LevelManager turns the stored counter into a built level: it picks a table entry,
 * loads that entry's layout, puts the follower on the layout's track and applies fog, skybox and
 * end point. Make arranges the scene and wakes the manager last, and the tests then read its
 * fields and the shared follower. Completion events from GameController move the stored counter
 * on. The second fixture adds a player rig and a side path to check switching between two paths
 * while the level runs.
 */
#include <set>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerPrefManager.h"
#include "game/flow/ReferenceManager.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/game/player/PlayerRig.h"

namespace {

constexpr int kLevels = 7;  // the fixture's layouts Levels/Level0..Level6

struct LevelManagerTest : FlowTest {
    // Make creates the follower and the end point only while these are null, so a test can supply
    // its own beforehand. After Fresh they point to objects of the old engine and must be set
    // again before Make.
    SplineFollower* follower = nullptr;
    GameObject* endPoint = nullptr;
    // Replaced by each Make, so a test that builds several managers has to destroy the old root
    // itself.
    GameObject* root = nullptr;

    // The game scene's arrangement: a bus, the player's follower, the end point and one root
    // object per level. configure runs before the manager wakes, as editor values would.
    template <class F>
    LevelManager* Make(F&& configure) {
        // One bus serves all managers made in a test; a second Make finds the first one.
        if (!FindObjectOfType<GameController>()) {
            GameObject::Create("Bus")->AddComponent<GameController>();
        }
        if (!follower) follower = GameObject::Create("Track")->AddComponent<SplineFollower>();
        if (!endPoint) endPoint = GameObject::Create("EndPoint");
        root = GameObject::Create("Levels");
        GameObject* go = GameObject::Create("LevelManager");
        // Kept inactive so that adding the component does not wake it before its fields and table
        // are filled.
        go->SetActive(false);
        auto* m = go->AddComponent<LevelManager>();
        m->resourcePath = "Levels/Level";
        m->endPoint = endPoint;
        m->splineFollower = follower;
        for (int i = 0; i < kLevels; ++i) {
            GameObject* data = GameObject::Create("Level" + std::to_string(i));
            data->transform()->SetParent(root->transform(), false);
            data->SetActive(false);
            LevelInfo info;
            info.levelData = data;
            info.splineFollower = follower;
            // The index is coded into the colours, so a test can tell which entry was applied:
            // entry 4 gives a fog red of 0.4 and a sky blue of 0.4.
            info.fogColor = Color(0.1f * static_cast<float>(i), 0.2f, 0.3f);
            info.skybox.top = Color(0.f, 0.f, 0.1f * static_cast<float>(i));
            m->levels.push_back(info);
        }
        configure(*m);
        // Wakes the manager, which chooses and builds its level here; callers may read levelNo and
        // loadlevel without running a frame.
        go->SetActive(true);
        return m;
    }
    LevelManager* Make() {
        return Make([](LevelManager&) {});
    }

    // The level counter is stored under the bare scene name, and the player's speed under the same
    // name with "Speed" in front.
    static std::string Key() { return PlayerPrefManager::GetSceneName(); }
};

TEST_F(LevelManagerTest, BuildsTheLevelOfTheStoredCounterAndPlacesTheEndPoint) {
    struct Case {
        const char* what;
        int stored;  // -1: nothing stored
        bool testing;
        int lvl;
        int expectedLevel;
        bool endPointShown;
        bool endPointMoved;
    };
    const Case cases[] = {
        {"fresh install", -1, false, 0, 0, false, false},
        {"last hidden index", 4, false, 0, 4, false, false},
        {"first shown index, layout names a target", 5, false, 0, 5, true, true},
        {"shown, layout names no target", 6, false, 0, 6, true, false},
        {"test switch wins over the store", 5, true, 2, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Cleared so that Make creates a follower in the fresh engine. The end point is made here
        // instead, at (9, 9, 9), a position that shows whether the layout moved it.
        follower = nullptr;
        endPoint = GameObject::Create("EndPoint");
        endPoint->transform()->SetPosition({9.f, 9.f, 9.f});
        if (c.stored >= 0) PlayerPrefs::SetInt(Key(), c.stored);
        LevelManager* m = Make([&](LevelManager& lm) {
            lm.isTesting = c.testing;
            lm.lvl = c.lvl;
        });
        Frames(1);

        EXPECT_EQ(m->levelNo, c.expectedLevel);
        ASSERT_TRUE(m->loadlevel);
        EXPECT_EQ(m->loadlevel->name, "Layout" + std::to_string(c.expectedLevel));
        EXPECT_TRUE(m->currentLevel.levelData->activeSelf());
        EXPECT_EQ(m->loadlevel->transform()->parent(), m->currentLevel.levelData->transform());
        auto* track = m->loadlevel->GetComponentInChildren<SplinePath>();
        EXPECT_EQ(follower->path.get(), track);
        EXPECT_EQ(m->levels[static_cast<size_t>(c.expectedLevel)].path.get(), track);
        // Visibility follows the level that was built, not the counter: with 5 stored but test
        // level 2 chosen, the end point stays hidden.
        EXPECT_EQ(endPoint->activeSelf(), c.endPointShown);
        // The end point is placed while the level is built, before the manager hides it.
        Vector3 expected = c.endPointMoved ? Vector3(3.f, 0.f, 105.f) : Vector3(9.f, 9.f, 9.f);
        EXPECT_LT(Vector3::Distance(endPoint->transform()->position(), expected), 1e-4f);
        EXPECT_FLOAT_EQ(RenderSettings::fogColor.r, 0.1f * static_cast<float>(c.expectedLevel));
        EXPECT_FLOAT_EQ(RenderSettings::skybox.top.b, 0.1f * static_cast<float>(c.expectedLevel));
        // Only completion writes the counter.
        EXPECT_EQ(PlayerPrefs::HasKey(Key()), c.stored >= 0);
    }
}

TEST_F(LevelManagerTest, PastTheTablePicksFromFourthToSecondLastWithoutStoringThePick) {
    PlayerPrefs::SetInt(Key(), 40);
    std::set<int> picked;
    // Counter 40 lies beyond the seven entries, so the manager draws an index from 3 to 5. With 80
    // seeds and three possible results, each one is practically certain to turn up, and the fixed
    // seeds make the run repeatable.
    for (uint64_t seed = 1; seed <= 80; ++seed) {
        // Must come before Make, because the draw happens while the manager wakes.
        Random::InitState(seed);
        LevelManager* m = Make();
        picked.insert(m->levelNo);
        EXPECT_EQ(m->loadlevel->name, "Layout" + std::to_string(m->levelNo));
        // Removed at once, without waiting for a frame, so that the next pass does not run beside
        // the old manager and its level objects.
        DestroyImmediate(m->gameObject());
        DestroyImmediate(root);
    }
    EXPECT_EQ(picked, (std::set<int>{3, 4, 5}));  // never 0..2, never the last entry (6)
    EXPECT_EQ(PlayerPrefs::GetInt(Key()), 40);
}

TEST_F(LevelManagerTest, EachCompletionAddsOneToTheStoredCounter) {
    PlayerPrefs::SetInt(Key(), 2);
    Make();
    Frames(1);
    // Repeated completions are not merged: two in a row take the counter from 2 to 4, and the
    // failure afterwards leaves it at 4.
    GameController::changeGameState(GameState::Complete);
    GameController::changeGameState(GameState::Complete);
    EXPECT_EQ(PlayerPrefs::GetInt(Key()), 4);
    GameController::changeGameState(GameState::Fail);
    EXPECT_EQ(PlayerPrefs::GetInt(Key()), 4);
}

TEST_F(LevelManagerTest, AMissingLayoutLogsAndLeavesTheFollowerOnItsPath) {
    auto* own = GameObject::Create("OwnPath")->AddComponent<SplinePath>();
    own->SetPoints({{0, 0, 0}, {0, 0, 10}});
    // Set before Make, which keeps an existing follower, so the test can see whether its path
    // survives the failed load.
    follower = GameObject::Create("Track")->AddComponent<SplineFollower>();
    follower->SetPath(own);
    LevelManager* m = Make([](LevelManager& lm) { lm.resourcePath = "Levels/Nope"; });
    Frames(2);
    EXPECT_FALSE(m->loadlevel);
    EXPECT_EQ(follower->path.get(), own);
    // The layout's name is the resource path with the level index appended, here index 0 of an
    // empty store.
    EXPECT_TRUE(Logged("Levels/Nope0"));
}

TEST_F(LevelManagerTest, AnEmptyOrShortTableNeverCrashes) {
    LevelManager* empty = Make([](LevelManager& lm) { lm.levels.clear(); });
    Frames(1);
    EXPECT_FALSE(empty->loadlevel);
    DestroyImmediate(empty->gameObject());

    PlayerPrefs::SetInt(Key(), 9);
    // With two entries, counter 9 is past the table, but the usual draw from the fourth to the
    // second last entry has nothing to choose from. Level 0 is the expected result.
    LevelManager* shortTable = Make([](LevelManager& lm) { lm.levels.resize(2); });
    Frames(1);
    EXPECT_EQ(shortTable->levelNo, 0);
}

// Uses the follower of a full player rig in place of the plain one, so that a path switch can also
// be checked on the swerve limits and the follow speed.
struct RewardedPathTest : LevelManagerTest {
    PlayerRig rig;
    SplinePath* rewarded = nullptr;

    LevelManager* MakeWithPlayer(bool withRewardedPath) {
        rig = PlayerRig::Build();
        follower = rig.follower;
        if (withRewardedPath) {
            GameObject* side = GameObject::Create("SidePath");
            // Nothing hands this path to the manager; the tag marks the object so that it can be
            // found in the scene.
            side->tag = "RewardedPath";
            rewarded = side->AddComponent<SplinePath>();
            rewarded->SetPoints({{2, 0, 0}, {2, 0, 100}});
        }
        // Created before Make, so the controller can already be reached when the manager wakes.
        GameObject::Create("References")->AddComponent<ReferenceManager>()->characterController =
            rig.controller;
        // This stored speed is the base for the rewarded path: 6 plus 2 gives the 8 checked below.
        PlayerPrefs::SetFloat("Speed" + Key(), 6.f);
        LevelManager* m = Make();
        Frames(1);
        return m;
    }
};

TEST_F(RewardedPathTest, SwitchesOntoTheRewardedPathAndBack) {
    LevelManager* m = MakeWithPlayer(true);
    SplinePath* track = m->loadlevel->GetComponentInChildren<SplinePath>();
    ASSERT_EQ(follower->path.get(), track);
    EXPECT_EQ(m->levels[0].rewardedPath.get(), rewarded);

    // Setting the flag changes nothing by itself. The manager acts on it during the next frame and
    // keeps the applied value in lastPathState.
    m->useRewardedPath = true;
    Frames(1);
    EXPECT_EQ(follower->path.get(), rewarded);
    EXPECT_TRUE(m->lastPathState);
    EXPECT_FLOAT_EQ(rig.swerve->clampValueMax, 0.5f);
    EXPECT_FLOAT_EQ(rig.swerve->clampValueMin, -0.5f);
    EXPECT_FLOAT_EQ(follower->followSpeed, 8.f);  // the upgrade speed plus 2

    m->useRewardedPath = false;
    Frames(1);
    EXPECT_EQ(follower->path.get(), track);
    EXPECT_FALSE(m->lastPathState);
}

TEST_F(RewardedPathTest, WithoutARewardedPathThePlayerStaysOnTheTrack) {
    LevelManager* m = MakeWithPlayer(false);
    SplinePath* track = m->loadlevel->GetComponentInChildren<SplinePath>();
    // Read before the request, to show that the switch is refused as a whole and the swerve range
    // is not changed while the path stays.
    const float clamp = rig.swerve->clampValueMax;
    m->useRewardedPath = true;
    Frames(2);
    EXPECT_EQ(follower->path.get(), track);
    EXPECT_FLOAT_EQ(rig.swerve->clampValueMax, clamp);
}

}  // namespace
