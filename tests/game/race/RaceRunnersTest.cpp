// The runners: live places from straight-line distances, the finish podium, the player's
// steering and the racer chosen from the track game's form.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/spline/SplinePath.h"
#include "engine/ui/Text.h"
#include "game/race/AIUpdateText.h"
#include "game/race/CheckText.h"
#include "game/race/PathFollower1.h"
#include "game/race/PlayerUpdateText.h"
#include "game/race/RaceInsect.h"
#include "game/race/RacePlayer.h"
#include "game/race/RacePlayerControler.h"
#include "tests/game/race/RaceFixture.h"

namespace {

// Races are assembled in code and steered by hand: Place sets how far a runner is, and the finish
// is reached by calling OnTriggerEnter directly, so no result depends on physics contacts.
class RaceRunnersTest : public RaceFixture {
protected:
    // The root carries the movement, the rigidbody and the player's controls, while the body below
    // it carries the tag, collider and label. The finish is handed the collider of the body but
    // also has to strip components from the root.
    struct Runner {
        GameObject* root = nullptr;
        GameObject* body = nullptr;  // the tagged collider the finish sees
        Collider* collider = nullptr;
        Text* label = nullptr;
        PathFollower1* mover = nullptr;
    };
    // A runner root on a straight path at x, its tagged body below it with a place label.
    static Runner MakeRunner(const char* name, float x, bool player) {
        Runner r;
        r.root = GameObject::Create(name);
        auto* path = GameObject::Create(std::string(name) + "Path")->AddComponent<SplinePath>();
        // The path is 200 long and the finish stands at 100, so a runner can be placed beyond the
        // line without running out of path.
        path->SetPoints({Vector3(x, 0, 0), Vector3(x, 0, 200)});
        r.mover = r.root->AddComponent<PathFollower1>();
        r.mover->path = path;
        // Runners stand still unless a test sets a speed, so the distances given to Place stay
        // exact over the following ticks.
        r.mover->currentSpeed = 0.f;
        // Kinematic, so the path follower positions the root and gravity does not pull it away.
        r.root->AddComponent<Rigidbody>()->isKinematic = true;
        if (player) {
            r.root->AddComponent<RacePlayer>();
            r.root->AddComponent<RacePlayerControler>();
            r.root->AddComponent<ThirdPersonUserControl>();
        }
        r.body = Under(r.root, "Body");
        r.body->tag = "RacePlayer";
        r.collider = r.body->AddComponent<BoxCollider>();
        r.body->AddComponent<Animator>();
        GameObject* label = Under(r.body, "Label");
        // CheckText sits on the parent of the Text object. It is this parent that the finish
        // hides, which is why a later check goes through the label's parent.
        label->AddComponent<CheckText>();
        r.label = Under(label, "Place")->AddComponent<Text>();
        return r;
    }
    // Sets the distance along the path together with the position, because the path follower works
    // from distanceTravelled and would otherwise disagree with where the root has been put. The x
    // of the runner's own lane is kept.
    static void Place(const Runner& r, float z) {
        r.mover->distanceTravelled = z;
        Vector3 p = r.root->transform()->position();
        r.root->transform()->SetPosition(Vector3(p.x, 0.f, z));
    }

    struct Race {
        AIUpdateText* tracker = nullptr;
        PlayerUpdateText* podium = nullptr;
        Runner player;
        std::vector<Runner> ai;
        GameObject* playerCam = nullptr;
        GameObject* stageCam = nullptr;
        std::vector<GameObject*> flags;
        ParticleSystem* confetti = nullptr;
    };
    // Builds the tracker and the podium around the given number of computer runners. A runner's
    // index in ai is also its index in the tracker's ai and aiText lists, and the tests rely on
    // that match.
    Race Build(int computers, int spots = 3) {
        Race r;
        Bus();
        r.player = MakeRunner("Player", 0.f, true);
        for (int i = 0; i < computers; ++i)
            r.ai.push_back(MakeRunner(("Ai" + std::to_string(i)).c_str(), 3.f * (i + 1), false));
        GameObject* finish = GameObject::Create("Finish");
        finish->transform()->SetPosition(Vector3(0, 0, 100));
        GameObject* tracking = GameObject::Create("Tracker");
        // Inactive until the lists, labels and cameras are assigned, so the tracker never wakes
        // half filled.
        tracking->SetActive(false);
        r.tracker = tracking->AddComponent<AIUpdateText>();
        r.tracker->endPoint = finish;
        r.tracker->racePlayer = r.player.root;
        r.tracker->playerText = r.player.label;
        for (const Runner& a : r.ai) {
            r.tracker->ai.emplace_back(a.root);
            r.tracker->aiText.emplace_back(a.label);
        }
        r.playerCam = Under(nullptr, "PlayerCam");
        // The stage camera starts off and the player's starts on. The player's arrival swaps the
        // two.
        r.stageCam = Under(nullptr, "StageCam", false);
        r.tracker->playerCamera = r.playerCam;
        r.tracker->stageCamera = r.stageCam;
        tracking->SetActive(true);

        GameObject* stage = GameObject::Create("Podium");
        r.podium = stage->AddComponent<PlayerUpdateText>();
        // Spots stand at x 0, 3 and 6, at height 2 and z 110, which is 10 beyond the finish, so a
        // runner moved onto one is easy to tell from one left on its path.
        for (int i = 0; i < spots; ++i) {
            GameObject* spot = Under(stage, "Spot");
            spot->transform()->SetPosition(Vector3(3.f * i, 2.f, 110.f));
            r.podium->targetPositions.emplace_back(spot->transform());
        }
        for (int i = 0; i < 3; ++i) {
            GameObject* flag = Under(stage, "Flag");
            // Flags hang at local height 6 and come down to 0. A height in between means that the
            // flag is still falling.
            flag->transform()->SetLocalPosition(Vector3(i, 6.f, 0.f));
            r.flags.push_back(flag);
            r.podium->endingFlag.emplace_back(flag->transform());
        }
        r.confetti = Under(stage, "Confetti")->AddComponent<ParticleSystem>();
        // Switched off so that a playing effect in the flag test comes from an arrival and not
        // from the scene starting.
        r.confetti->playOnAwake = false;
        r.podium->raceCompleteParticle = r.confetti;
        Tick(1.f / 60.f);
        return r;
    }
    // The player's place comes first, followed by the computer runners in the order in which they
    // were built.
    static std::vector<std::string> Labels(const Race& r) {
        std::vector<std::string> out{r.player.label->text};
        for (const Runner& a : r.ai)
            out.push_back(a.label->text);
        return out;
    }
    static float FlagHeight(GameObject* flag) { return flag->transform()->localPosition().y; }
};

TEST_F(RaceRunnersTest, PlacesRankByDistanceToTheFinishAndEqualDistancesShareAPlace) {
    struct Case {
        std::vector<float> distances;
        std::vector<int> places;
    };
    // A place is one more than the number of strictly shorter distances. In 40, 25, 25 the two at
    // 25 share first and the other is third, as two runners are ahead of it; in 10, 25, 25 the tie
    // is for second.
    const Case cases[] = {
        {{40, 25, 25}, {3, 1, 1}},
        {{10, 25, 25}, {1, 2, 2}},
        {{5, 5, 5, 5}, {1, 1, 1, 1}},
        {{30, 20, 10, 0}, {4, 3, 2, 1}},
        {{7}, {1}},
    };
    for (const Case& k : cases) {
        std::vector<int> places;
        AIUpdateText::Rank(k.distances, places);
        EXPECT_EQ(places, k.places);
    }
}

TEST_F(RaceRunnersTest, AnOvertakenRunnerIsReRankedInTheSameFrame) {
    Race r = Build(2);
    // The finish is at z 100, so the distances left are 50, 70 and 40 and the places 2, 3 and 1.
    // The lane offsets of 3 and 6 only stretch 70 and 40 to about 70.1 and 40.4, which leaves the
    // order alone.
    Place(r.player, 50.f);  // 50 to go
    Place(r.ai[0], 30.f);   // 70
    Place(r.ai[1], 60.f);   // 40
    Tick(1.f / 60.f);
    EXPECT_EQ(Labels(r), (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_FLOAT_EQ(r.tracker->playerDistance, 50.f);
    // Now 35 to go against 40, so the player takes first place and the former leader drops to
    // second.
    Place(r.player, 65.f);  // past the leader
    Tick(1.f / 60.f);
    EXPECT_EQ(Labels(r), (std::vector<std::string>{"1", "3", "2"}));
}

TEST_F(RaceRunnersTest, AnEmptySlotCountsAsOnTheFinishLine) {
    Race r = Build(2);
    Place(r.player, 50.f);
    Place(r.ai[1], 40.f);
    // The label hangs below the root, so the text slot of this runner becomes empty along with the
    // runner slot.
    DestroyImmediate(r.ai[0].root);
    Tick(1.f / 60.f);
    // The slot stays in the list, which keeps the later runners lined up with their labels. Its
    // distance of 0 takes first place, so the player with 50 to go is second and the runner with
    // 60 to go is third.
    ASSERT_EQ(r.tracker->aiDistance.size(), 2u);
    EXPECT_FLOAT_EQ(r.tracker->aiDistance[0], 0.f);
    EXPECT_EQ(r.player.label->text, "2");
    EXPECT_EQ(r.ai[1].label->text, "3");
}

TEST_F(RaceRunnersTest, TheThirdLandingWinsTheRaceOnceWhicheverRunnerItIs) {
    Race r = Build(3);
    Time::timeScale = 1.45f;
    r.podium->OnTriggerEnter(*r.ai[0].collider);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f) << "the power-up's speed-up ends at the finish";
    EXPECT_TRUE(r.playerCam->activeSelf()) << "a computer runner does not move the camera";
    r.podium->OnTriggerEnter(*r.ai[1].collider);
    // A landing comes 1 second after the arrival, so 1.1 seconds lets both runners settle on their
    // spots.
    Tick(1.1f);
    EXPECT_EQ(r.podium->updateCompleteCount, 2);
    EXPECT_EQ(Count(GameStateRace::CompleteRace, states), 0) << "two landings are not a win";
    EXPECT_NEAR(r.ai[0].body->transform()->position().z, 110.f, 0.01f) << "on the first spot";
    EXPECT_EQ(r.ai[0].root->GetComponent<PathFollower1>(), nullptr) << "out of the race";
    EXPECT_EQ(r.ai[0].root->GetComponent<Rigidbody>(), nullptr);
    EXPECT_FALSE(r.ai[0].label->gameObject()->parent()->activeSelf()) << "label hidden";

    r.podium->OnTriggerEnter(*r.ai[2].collider);
    // The repeat must not take a spot or count as another landing. The later total of 4 triggered
    // objects, three computer runners and the player, confirms that it was not recorded twice.
    r.podium->OnTriggerEnter(*r.ai[2].collider);  // the same runner again
    // The third runner landed 0.1 seconds ago, so the landing is counted but the win, due 1.5
    // seconds after it, is still to come.
    Tick(1.1f);
    EXPECT_EQ(r.podium->updateCompleteCount, 3);
    EXPECT_EQ(Count(GameStateRace::CompleteRace, states), 0);
    // Now 2.6 seconds after the third arrival, just past the 1 second landing plus the 1.5 second
    // wait.
    Tick(1.5f);
    EXPECT_EQ(Count(GameStateRace::CompleteRace, states), 1) << "1.5 s after the third landing";

    r.podium->OnTriggerEnter(*r.player.collider);  // a fourth arrival
    // Taken after the trigger, so it shows whether the player drifts during the next 3 seconds,
    // well over the time a landing takes.
    const Vector3 before = r.player.body->transform()->position();
    Tick(3.f);
    // All three spots were given out before the player arrived, so the arrival is recorded and
    // moves the camera but takes no spot and adds no landing.
    EXPECT_EQ(r.podium->updateSetCount, 3);
    EXPECT_EQ(r.podium->updateCompleteCount, 3);
    EXPECT_EQ(r.podium->triggeredObjects.size(), 4u);
    EXPECT_EQ(r.player.body->transform()->position(), before) << "no spot left: not moved";
    EXPECT_EQ(Count(GameStateRace::CompleteRace, states), 1) << "won once";
    EXPECT_FALSE(r.playerCam->activeSelf()) << "the player's arrival frames the podium";
    EXPECT_TRUE(r.stageCam->activeSelf());
}

TEST_F(RaceRunnersTest, TheFlagsDropInOrderAndEveryArrivalBeforeTheFirstLandingCelebrates) {
    Race r = Build(3);
    // Arrivals are at 0 and 0.3 seconds and landings at 1 and 1.3. The checks fall at 0.9, 1.1 and
    // 1.9, which shows the flags coming down in the order first, third, second.
    r.podium->OnTriggerEnter(*r.ai[0].collider);
    Tick(0.3f);
    r.podium->OnTriggerEnter(*r.player.collider);  // still before the first landing
    Tick(0.6f);
    EXPECT_FLOAT_EQ(FlagHeight(r.flags[0]), 0.f);
    EXPECT_FLOAT_EQ(FlagHeight(r.flags[1]), 6.f);
    EXPECT_TRUE(r.confetti->isPlaying());
    Tick(0.2f);  // the first landed at 1 s: the third flag drops, the second waits
    EXPECT_LT(FlagHeight(r.flags[2]), 6.f);
    EXPECT_FLOAT_EQ(FlagHeight(r.flags[1]), 6.f);
    Tick(0.8f);  // the player landed at 1.3 s, with one landing before it
    EXPECT_FLOAT_EQ(FlagHeight(r.flags[2]), 0.f);
    EXPECT_FLOAT_EQ(FlagHeight(r.flags[1]), 0.f);
    EXPECT_EQ(r.podium->updateCompleteCount, 2);
    // Both control components are gone from the root, so the input can no longer slide the player
    // off the podium.
    EXPECT_EQ(r.player.root->GetComponent<RacePlayerControler>(), nullptr);
    EXPECT_EQ(r.player.root->GetComponent<ThirdPersonUserControl>(), nullptr);
}

TEST_F(RaceRunnersTest, OnlyTaggedObjectsCountAtTheFinish) {
    Race r = Build(1);
    GameObject* stray = GameObject::Create("Stray");
    Collider* c = stray->AddComponent<BoxCollider>();
    // The collider has no RacePlayer tag, so it must be turned away before it is recorded or given
    // one of the spots.
    r.podium->OnTriggerEnter(*c);
    EXPECT_TRUE(r.podium->triggeredObjects.empty());
    EXPECT_EQ(r.podium->updateSetCount, 0);
}

TEST_F(RaceRunnersTest, SteeringSlidesTheModelWithinSixUnitsAndStraightensIt) {
    Race r = Build(0);
    auto* steering = r.player.root->GetComponent<RacePlayerControler>();
    // Steering moves this child sideways and leaves the root to the path follower, so the checks
    // below read the local x of the body.
    steering->Child = r.player.body->transform();
    // Turned by 40 degrees first, so that the angle of less than 1 degree further down proves the
    // model was straightened.
    r.player.body->transform()->SetLocalRotation(Quaternion::Euler(Vector3(0, 40, 0)));
    VirtualAxes::Set("Horizontal", 1.f);
    Tick(1.f / 60.f);
    // One frame at 220 units per second is about 3.67 units, still inside the limit, so this
    // checks the speed before the clamp hides it.
    EXPECT_NEAR(r.player.body->transform()->localPosition().x, 220.f / 60.f, 0.01f);
    // A further second would carry the model far beyond the limit, so it has to stop at exactly 6.
    Tick(1.f);
    EXPECT_FLOAT_EQ(r.player.body->transform()->localPosition().x, 6.f);
    EXPECT_LT(
        Quaternion::Angle(r.player.body->transform()->localRotation(), Quaternion::identity()),
        1.f);
    VirtualAxes::Set("Horizontal", -0.5f);
    // Going from 6 to -6 is 12 units, which half input covers well within the second, so the model
    // rests on the opposite limit.
    Tick(1.f);
    EXPECT_FLOAT_EQ(r.player.body->transform()->localPosition().x, -6.f);

    // Held: the input component switched off, everyone sent to the middle, or walking on rails.
    auto* input = r.player.root->GetComponent<ThirdPersonUserControl>();
    // Three switches are tried in turn, with the previous one released before the next is set.
    // Full right input for 0.2 seconds would cover 44 units and reach 6, so an x that stays at -6
    // shows that the switch held the model.
    input->IsControlerActive = false;
    VirtualAxes::Set("Horizontal", 1.f);
    Tick(0.2f);
    EXPECT_FLOAT_EQ(r.player.body->transform()->localPosition().x, -6.f);
    input->IsControlerActive = true;
    // Here the flag only blocks steering: the model stays at -6 and is not brought to the middle
    // by this component.
    ThirdPersonUserControl::MoveToCenter = true;
    Tick(0.2f);
    EXPECT_FLOAT_EQ(r.player.body->transform()->localPosition().x, -6.f);
    ThirdPersonUserControl::MoveToCenter = false;
    steering->WalkOnRode = true;
    Tick(0.2f);
    EXPECT_FLOAT_EQ(r.player.body->transform()->localPosition().x, -6.f);
}

TEST_F(RaceRunnersTest, TheRacerMatchesTheTrackFormAndMovesOntoThePlayersRunner) {
    struct Case {
        bool stored;
        int stage, form;
        const char* label;
    };
    // The form is the stored stage limited to 1 through 4, so 12 becomes 4 and both 0 and -3
    // become 1. The label is the form with a leading zero.
    const Case cases[] = {
        {true, 1, 1, "01"},  {true, 3, 3, "03"},  {true, 4, 4, "04"},
        {false, 0, 1, "01"},  // never played the track game: the first form, not no racer
        {true, 0, 1, "01"},  {true, 12, 4, "04"}, {true, -3, 1, "01"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stage);
        Again();
        if (k.stored) PlayerPrefs::SetInt(RaceInsect::kTrackStageKey, k.stage);
        Race r = Build(0);
        GameObject* placeholder = Under(r.player.root, "Placeholder");
        GameObject* canvas = Under(r.player.root, "Canvas");
        // The tracker holds the placeholder model and the canvas. Once the real racer is in place
        // the placeholder is hidden and the canvas moves onto the racer.
        r.tracker->raceinsectMesh = placeholder;
        r.tracker->raceinsectCanvas = canvas;

        GameObject* holder = GameObject::Create("RaceInsects");
        // Inactive until the four models and the badge are assigned, because the form is read and
        // its model switched on as the component wakes.
        holder->SetActive(false);
        auto* racer = holder->AddComponent<RaceInsect>();
        std::vector<GameObject*> models;
        for (int i = 0; i < 4; ++i) {
            GameObject* m = Under(holder, "Racer", false);
            m->AddComponent<Animator>();
            models.push_back(m);
            racer->raceInsects.emplace_back(m);
        }
        GameObject* badge = Under(nullptr, "Badge");
        racer->canvasRacePlayer = badge;
        racer->canvasRacePlayerText = Under(badge, "Number")->AddComponent<Text>();
        holder->SetActive(true);
        EXPECT_EQ(racer->raceInsectCount, k.form);
        EXPECT_EQ(racer->canvasRacePlayerText->text, k.label);
        EXPECT_FALSE(badge->activeSelf());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(models[i]->activeSelf(), i == k.form - 1) << i;
        // The choice of model is already visible after waking, but the move onto the player's
        // runner is checked one frame later.
        Tick(1.f / 60.f);
        // Forms count from 1 and the list from 0, so form 4 is the model at index 3.
        GameObject* model = models[k.form - 1];
        EXPECT_EQ(model->parent(), r.player.root);
        // Steering has to point at the new model, or the input would go on sliding something other
        // than the racer on screen.
        EXPECT_EQ(RacePlayerControler::instance->Child.get(), model->transform());
        EXPECT_EQ(canvas->parent(), model);
        EXPECT_EQ(canvas->transform()->localPosition(), Vector3(0.5f, 1.25f, 0.f));
        EXPECT_FALSE(placeholder->activeSelf());
    }
}

TEST_F(RaceRunnersTest, RunnersFollowTheirOwnPathsAtTheirOwnSpeeds) {
    Race r = Build(1);
    r.player.mover->currentSpeed = 10.f;
    r.ai[0].mover->currentSpeed = 5.f;
    Tick(2.f);
    // Two seconds at 10 and at 5 give 20 and 10 units. The tolerances of 0.4 and 0.2 both stand
    // for 0.04 seconds of running, a little over two frames.
    EXPECT_NEAR(r.player.root->transform()->position().z, 20.f, 0.4f);
    EXPECT_NEAR(r.ai[0].root->transform()->position().z, 10.f, 0.2f);
    // The computer runner's path lies at x 3, so an unchanged x shows that it follows its own path
    // and not the player's.
    EXPECT_FLOAT_EQ(r.ai[0].root->transform()->position().x, 3.f);
}

}  // namespace
