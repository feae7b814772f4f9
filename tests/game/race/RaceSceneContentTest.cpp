// The shipped race scene: its three layouts are different and fair, and every panel's buttons
// race again or leave as they say.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplinePath.h"
#include "engine/ui/Button.h"
#include "game/GameBoot.h"
#include "game/race/AIUpdateText.h"
#include "game/race/PathFollower1.h"
#include "game/race/PlayerUpdateText.h"
#include "game/race/RaceBooster.h"
#include "game/race/RaceGameController.h"
#include "game/race/RaceHurdle.h"
#include "game/race/RaceLevelsManager.h"
#include "game/race/RacePlayer.h"
#include "tests/game/ShippedContentTest.h"

namespace {

// Loads the shipped race scene and measures it as a player would meet it. A test picks the layout
// by storing a number of won races before the load, then runs frames by hand and reads the live
// objects. Hurdles are projected onto the player's spline and grouped into rows, and each row is
// scanned for the room left to steer through. The button tests drive the race into a state, press
// a button by its path and check the scene, counter and layout that follow. Tests that cover
// several cases rebuild the whole fixture between them.
class RaceSceneContentTest : public ShippedContentTest {
protected:
    void SetUp() override {
        ShippedContentTest::SetUp();
        GameBoot::InstallServices();
    }
    // Rounds to the nearest whole frame at 60 per second, so 0.5 s gives 30.5, cut to 30 frames.
    // Without the added half, a product just under a whole number would lose a frame.
    static void Tick(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.f + 0.5f); i < n; ++i)
            Engine::Get().Tick(1.f / 60.f);
    }
    // The race scene as a player who won `won` races finds it.
    static void LoadRace(int won) {
        // With zero wins nothing is stored, so the manager has to find the first layout from a
        // missing key, as for a new player.
        if (won) PlayerPrefs::SetInt(RaceLevelsManager::_CurrentRaceLevel, won);
        // A failed assertion returns from this helper only and the calling test carries on. The
        // half second after the load lets the scene's objects start before a test reads them.
        ASSERT_TRUE(SceneManager::LoadSceneNow("RaceScene"));
        Tick(0.5f);
    }
    // Calls the button's press directly, without a pointer event, so where the button sits on the
    // screen plays no part. The path is printed on failure because one test presses several
    // buttons.
    static void Press(const char* path) {
        GameObject* go = GameObject::FindByPath(path);
        ASSERT_NE(go, nullptr) << path;
        auto* button = go->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << path;
        button->Press();
    }

    // One line of hurdles at about the same distance along the path. The intervals are in path
    // units left and right of the centre line, unsorted, and may overlap.
    struct Row {
        float along;
        std::vector<std::pair<float, float>> blocked;  // lateral intervals
    };
    // The hurdles of the active layout as rows across the player's path.
    static std::vector<Row> Rows(const SplinePath& path) {
        std::vector<Row> rows;
        for (RaceHurdle* h : FindObjectsOfType<RaceHurdle>()) {
            auto* box = h->gameObject()->GetComponent<BoxCollider>();
            if (!box) continue;
            // The box centre is used rather than the object's origin, as a collider may be offset
            // from its hurdle.
            const Vector3 c = h->transform()->TransformPoint(box->center);
            const float along = path.GetClosestDistanceAlongPath(c);
            const Vector3 p = path.GetPointAtDistance(along);
            const Vector3 right = path.GetRotationAtDistance(along) * Vector3(1, 0, 0);
            // Projects the offset from the path onto the path's right direction, on the ground
            // plane only, so the height of a hurdle does not shift it sideways.
            const float lateral = (c.x - p.x) * right.x + (c.z - p.z) * right.z;
            // The width is taken along the hurdle's own x axis. The absolute value keeps the
            // interval in low-to-high order when a parent mirrors the hurdle with a negative
            // scale.
            const float half = 0.5f * box->size.x * std::fabs(h->transform()->lossyScale().x);
            // A hurdle joins a row when it lies within 2 units of the hurdle that opened the row.
            // With a row opened at 100, one at 101.5 joins it and one at 103 opens the next.
            auto row = std::find_if(rows.begin(), rows.end(),
                                    [&](const Row& r) { return std::fabs(r.along - along) < 2.f; });
            if (row == rows.end()) {
                rows.push_back({along, {}});
                // Adding to the vector may move its storage, so the iterator is taken again before
                // use.
                row = rows.end() - 1;
            }
            row->blocked.emplace_back(lateral - half, lateral + half);
        }
        std::sort(rows.begin(), rows.end(),
                  [](const Row& a, const Row& b) { return a.along < b.along; });
        // Sorted by distance, because the spacing check compares each row with the one before it.
        return rows;
    }
    // The widest stretch of the racer's reach (the model's centre within six either side) that
    // a racer of the given half-width passes without touching a block.
    static float WidestGap(const Row& row, float racerHalf) {
        // Slides the racer's centre across in steps of 0.05 and sums the steps of the longest free
        // run. For a block from -2 to 2 and a half-width of 0.63, centres between -2.63 and 2.63
        // are hit, which leaves about 3.4 on either side. The result is room for the centre, so
        // the opening itself is wider by the racer's full width.
        float best = 0.f, run = 0.f;
        // The bound is slightly above 6 so that rounding built up over the steps does not drop the
        // last position.
        for (float x = -6.f; x <= 6.001f; x += 0.05f) {
            bool hit = false;
            for (auto [lo, hi] : row.blocked)
                hit |= x + racerHalf > lo && x - racerHalf < hi;
            run = hit ? 0.f : run + 0.05f;
            best = std::max(best, run);
        }
        return best;
    }
};

TEST_F(RaceSceneContentTest, TheSceneAndItsPrefabsAreValid) {
    std::vector<std::string> errors;
    EXPECT_TRUE(
        ContentLoader::ValidateScene(Resources::ContentRoot() / "scenes/RaceScene.json", errors));
    for (const char* prefab :
         {"Race/RaceLayout0", "Race/RaceLayout1", "Race/RaceLayout2", "Race/RaceHurdle",
          "Race/RaceWaveHurdle", "Race/RaceBooster", "Race/RaceSkull", "Race/RacePowerUp",
          "Race/RaceFinishLine", "Race/RaceStartLine"})
        EXPECT_TRUE(ContentLoader::ValidatePrefab(prefab, errors)) << prefab;
    // The messages of the scene and all the prefabs gather in one list and are reported together,
    // so one run shows every problem found.
    for (const std::string& e : errors)
        ADD_FAILURE() << e;
}

TEST_F(RaceSceneContentTest, TheLayoutsDifferAndEachIsFairAndWinnable) {
    // Each round adds one value to each set, so a final size of three means that no two layouts
    // share it.
    std::set<size_t> runnerCounts, rowCounts;
    std::set<int> lengths;
    for (int won = 0; won < 3; ++won) {
        SCOPED_TRACE(won);
        // The framework has already run SetUp once and will run TearDown at the end, so tearing
        // down first keeps the calls paired.
        TearDown();
        SetUp();
        LoadRace(won);
        RaceLevelsManager* levels = RaceLevelsManager::Instance.get();
        ASSERT_NE(levels, nullptr);
        ASSERT_EQ(levels->levels.size(), 3u);
        EXPECT_EQ(levels->raceLevelNo, won);
        AIUpdateText* tracker = AIUpdateText::Instance.get();
        ASSERT_NE(tracker, nullptr);
        GameObject* player = tracker->racePlayer.get();
        ASSERT_NE(player, nullptr);
        EXPECT_NE(RacePlayer::Above(player), nullptr);
        SplinePath* path = player->GetComponent<PathFollower1>()->path.get();
        ASSERT_NE(path, nullptr);
        runnerCounts.insert(tracker->ai.size());
        // Lengths are compared in steps of ten units: 412 and 418 both become 41 and would count
        // as the same.
        lengths.insert(static_cast<int>(path->length() / 10.f));

        // Every computer runner can reach the podium and none carries the player's marker.
        for (const Ref<GameObject>& ai : tracker->ai) {
            ASSERT_TRUE(ai);
            EXPECT_EQ(RacePlayer::Above(ai.get()), nullptr);
            auto* body = ai->GetComponentInChildren<Collider>();
            ASSERT_NE(body, nullptr);
            // Computer runners carry the same tag as the player's racer, so the marker checked
            // above is what tells them apart.
            EXPECT_TRUE(body->CompareTag("RacePlayer"));
            EXPECT_NE(ai->GetComponent<PathFollower1>()->path.get(), path) << "its own path";
        }
        auto* podium = FindObjectOfType<PlayerUpdateText>();
        ASSERT_NE(podium, nullptr);
        EXPECT_EQ(podium->targetPositions.size(), 3u);
        EXPECT_EQ(podium->endingFlag.size(), 3u);
        EXPECT_GE(tracker->ai.size(), 3u) << "three landings need three runners besides the player";

        std::vector<Row> rows = Rows(*path);
        rowCounts.insert(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            // The centre of a racer 1.26 wide needs 1.5 of free travel, so a passing opening is
            // about 2.76 wide.
            EXPECT_GE(WidestGap(rows[i], 0.63f), 1.5f) << "row at " << rows[i].along;
            if (i) {
                EXPECT_GE(rows[i].along - rows[i - 1].along, 20.f) << "row at " << rows[i].along;
            }
        }
        // The speed pads lie within the racer's reach.
        for (RaceBooster* b : FindObjectsOfType<RaceBooster>()) {
            const Vector3 c = b->transform()->position();
            const float along = path->GetClosestDistanceAlongPath(c);
            // The limit stays inside the reach of 6 used for the gaps. The distance is measured in
            // all three axes, so height above the path counts as well.
            EXPECT_LT(Vector3::Distance(c, path->GetPointAtDistance(along)), 5.5f);
        }
    }
    EXPECT_EQ(runnerCounts.size(), 3u) << "runner counts differ";
    EXPECT_EQ(rowCounts.size(), 3u) << "hurdle densities differ";
    EXPECT_EQ(lengths.size(), 3u) << "lengths differ";
}

TEST_F(RaceSceneContentTest, EveryPanelRacesAgainOrLeavesAsItsButtonsSay) {
    struct Case {
        const char* name;
        GameStateRace open;  // the state that opens the panel (HomeRace: the start screen)
        const char* button;
        const char* scene;
        int counter;  // stored races won afterwards
        int layout;   // the layout raced next, in the race scene
        bool cover;   // the loading cover shows while the scene loads
    };
    const Case cases[] = {
        {"leave before racing", GameStateRace::HomeRace, "/RaceCanvas/HomeRacePanel/LeaveButton",
         "InsectScene", 0, -1, true},
        {"try again", GameStateRace::FailRace, "/RaceCanvas/RaceFailPanel/RetryButton", "RaceScene",
         0, 0, true},
        {"leave a lost race", GameStateRace::FailRace, "/RaceCanvas/RaceFailPanel/LeaveButton",
         "InsectScene", 0, -1, true},
        {"next race", GameStateRace::CompleteRace, "/RaceCanvas/RaceCompletePanel/NextRaceButton",
         "RaceScene", 1, 1, false},
        {"leave a won race", GameStateRace::CompleteRace,
         "/RaceCanvas/RaceCompletePanel/LeaveButton", "InsectScene", 1, -1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        LoadRace(0);
        // The start screen is already up after loading. The end panels are reached through a
        // running race, followed by four seconds before the press.
        if (k.open != GameStateRace::HomeRace) {
            RaceGameController::changeGameStateRace(GameStateRace::GameplayRace);
            RaceGameController::changeGameStateRace(k.open);
            Tick(4.f);
        }
        Press(k.button);
        // Checked before any further tick, while the scene that owns the pressed button is still
        // loaded.
        EXPECT_EQ(GameObject::FindByPath("/RaceCanvas/Loading")->activeSelf(), k.cover);
        Tick(1.f);
        EXPECT_EQ(SceneManager::GetActiveScene().name, k.scene);
        EXPECT_EQ(RaceLevelsManager::CurrentRaceLevel(), k.counter);
        // A layout of -1 marks the buttons that leave for another scene, where there is no race to
        // inspect. The others must come back to the start screen, not straight into a race.
        if (k.layout >= 0) {
            ASSERT_TRUE(RaceLevelsManager::Instance);
            EXPECT_EQ(RaceLevelsManager::Instance->raceLevelNo, k.layout);
            EXPECT_TRUE(GameObject::FindByPath("/RaceCanvas/HomeRacePanel")->activeInHierarchy());
        }
    }
}

TEST_F(RaceSceneContentTest, TheStartButtonStartsEveryRunner) {
    LoadRace(0);
    std::vector<PathFollower1*> movers =
        RaceLevelsManager::Instance->ActiveLayout()->GetComponentsInChildren<PathFollower1>();
    // The player plus the three computer runners that the podium needs.
    ASSERT_GE(movers.size(), 4u);
    for (PathFollower1* m : movers)
        EXPECT_FALSE(m->enabled());
    Press("/RaceCanvas/HomeRacePanel/StartButton");
    Tick(0.5f);
    EXPECT_EQ(RaceGameController::gameStateRace, GameStateRace::GameplayRace);
    // The same pointers are used after the press, since starting a race enables the existing
    // runners and loads nothing.
    for (PathFollower1* m : movers) {
        EXPECT_TRUE(m->enabled());
        EXPECT_GT(m->distanceTravelled, 0.f);
    }
    EXPECT_FALSE(GameObject::FindByPath("/RaceCanvas/HomeRacePanel")->activeSelf());
}

}  // namespace
