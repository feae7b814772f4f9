/*
 * Drives a NavMeshAgent round a wall frame by frame and checks where it goes, when it counts as
 * arrived and what interrupts it. SetDestination says at once whether the target is accepted, but
 * the path is planned on the next update; from then on the agent moves its own transform as frames
 * run. MakeWorld has to come before an agent is given a destination, since without a mesh every
 * request is refused.
 */
#include "engine/nav/NavMeshAgent.h"

#include <cmath>

#include "engine/nav/NavTypes.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"
#include "tests/engine/nav/NavWorld.h"

namespace {

// A fixed step makes the distance per frame predictable: at speed 2 it is at most 2 / 60, about
// 0.033.
constexpr float kDt = 1.f / 60.f;

class NavMeshAgentTest : public NavWorldTest {
protected:
    // The default start lies across the wall from the usual goal at x = 5, so the direct line is
    // blocked. The position is set before the component is added, so the agent begins its life
    // where it should stand.
    NavMeshAgent* MakeAgent(Vector3 at = {-5.f, 0.f, 0.f}) {
        GameObject* go = GameObject::Create("Walker");
        go->transform()->SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    // The wall's footprint, 1 wide and 12 long around the origin. Height is ignored, and points
    // exactly on a face count as outside.
    static bool InsideWall(const Vector3& p) {
        return std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6.f;
    }
};

TEST_F(NavMeshAgentTest, PathIsPendingUntilTheNextUpdate) {
    MakeWorld();
    NavMeshAgent* agent = MakeAgent();
    ASSERT_TRUE(agent->SetDestination({5.f, 0.f, 0.f}));
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    // Nothing may read "arrived" from a path not planned yet.
    EXPECT_GT(agent->remainingDistance(), agent->stoppingDistance);
    Frames(1);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    // The straight line is 10 long. Going past an end of the wall at z = 6 takes about 7.5 + 1 +
    // 7.5 = 16, so these two bounds tell the routes apart.
    EXPECT_GT(agent->remainingDistance(), 12.f);  // round the wall, not through it
    EXPECT_LT(agent->remainingDistance(), 20.f);
}

struct ArrivalCase {
    const char* what;
    float stoppingDistance;
    // Zero means no ramp: the agent takes its full speed at once.
    float acceleration;
    bool autoBraking;
};

TEST_F(NavMeshAgentTest, WalksRoundTheWallAndStopsWithinStoppingDistance) {
    const ArrivalCase cases[] = {
        {"to the point", 0.f, 8.f, true},
        {"short of it", 1.5f, 8.f, true},
        {"instant speed", 0.5f, 0.f, true},
        {"no braking", 1.f, 8.f, false},
    };
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        // Each case gets a fresh engine so that no agent or mesh is carried over, and the
        // navigation system has to join it again before frames can plan or move anything.
        Engine::Get().AddSystem(&NavSystem::Instance());
        MakeWorld();
        NavMeshAgent* agent = MakeAgent();
        agent->stoppingDistance = c.stoppingDistance;
        agent->acceleration = c.acceleration;
        agent->autoBraking = c.autoBraking;
        const Vector3 goal{5.f, 0.f, 0.f};
        ASSERT_TRUE(agent->SetDestination(goal));
        bool crossedWall = false;
        // Fifteen seconds of game time. The wall is checked after each step, because the end
        // position alone could not show a shortcut through it.
        for (int i = 0; i < 60 * 15; ++i) {
            Frames(1, kDt);
            crossedWall = crossedWall || InsideWall(agent->transform()->position());
        }
        EXPECT_FALSE(crossedWall);
        EXPECT_FALSE(agent->pathPending());
        EXPECT_LE(agent->remainingDistance(), c.stoppingDistance + 1e-3f);
        // The mesh lies up to a voxel above the floor: measure to the snapped destination.
        EXPECT_NEAR(Vector3::Distance(agent->destination(), goal), 0.f, 0.15f);
        const float toGoal =
            Vector3::Distance(agent->transform()->position(), agent->destination());
        EXPECT_LE(toGoal, c.stoppingDistance + 0.05f);
        // The lower bound catches an agent that ignores the distance and walks on to the point:
        // with 1.5 it must end between 1.2 and 1.55 away. With 0 there is nothing to stop short
        // of.
        if (c.stoppingDistance > 0.f) {
            EXPECT_GT(toGoal, c.stoppingDistance - 0.3f);
        }
        // Stopped: a further frame moves nothing.
        const Vector3 before = agent->transform()->position();
        Frames(1, kDt);
        EXPECT_NEAR(Vector3::Distance(before, agent->transform()->position()), 0.f, 1e-5f);
        EXPECT_NEAR(agent->velocity().magnitude(), 0.f, 1e-5f);
    }
}

TEST_F(NavMeshAgentTest, NeverOutrunsItsSpeedAndFacesItsMotion) {
    MakeWorld();
    NavMeshAgent* agent = MakeAgent();
    agent->speed = 2.f;
    agent->angularSpeed = 720.f;
    ASSERT_TRUE(agent->SetDestination({5.f, 0.f, 0.f}));
    float fastest = 0.f;
    bool faced = false;
    Vector3 last = agent->transform()->position();
    for (int i = 0; i < 60 * 4; ++i) {
        Frames(1, kDt);
        const Vector3 now = agent->transform()->position();
        // The straight line between two positions is never longer than the way walked, so the
        // limit also holds on a frame that turns a corner.
        const float step = Vector3::Distance(last, now);
        EXPECT_LE(step, agent->speed * kDt + 1e-4f) << "frame " << i;
        fastest = std::fmax(fastest, step);
        const Vector3 dir = Vector3(agent->velocity().x, 0.f, agent->velocity().z).normalized();
        // The first second is left out so the agent can turn from its starting direction. A dot
        // product above 0.9 allows it to lag by about 25 degrees in a bend.
        if (i > 60 && dir.sqrMagnitude() > 0.f) {
            faced = true;
            EXPECT_GT(Vector3::Dot(agent->transform()->forward(), dir), 0.9f) << "frame " << i;
        }
        last = now;
    }
    EXPECT_GT(fastest, 0.95f * agent->speed * kDt);  // it does reach full pace
    // Without this the facing check could pass by never having run, for instance if the agent
    // stood still.
    EXPECT_TRUE(faced);
}

TEST_F(NavMeshAgentTest, WithoutAMeshNothingWalksAndTheWarningComesOnce) {
    MakeWorld(/*build=*/false);
    NavMeshAgent* agent = MakeAgent();
    EXPECT_FALSE(agent->SetDestination({5.f, 0.f, 0.f}));
    EXPECT_FALSE(agent->SetDestination({5.f, 0.f, 0.f}));
    EXPECT_FALSE(agent->Warp({1.f, 0.f, 1.f}));
    Frames(5);
    // Three refused calls, through two different methods, and five idle frames must share a single
    // warning.
    int warnings = 0;
    for (const std::string& line : Debug::Recorded()) {
        if (line.find("no navigation mesh") != std::string::npos) ++warnings;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->transform()->position(), Vector3(-5.f, 0.f, 0.f));
}

TEST_F(NavMeshAgentTest, LosingTheMeshMidWalkStopsTheAgent) {
    MakeWorld();
    NavMeshAgent* agent = MakeAgent();
    ASSERT_TRUE(agent->SetDestination({5.f, 0.f, 0.f}));
    Frames(10);
    // Removes the mesh while the agent is on its way. The two frames that follow leave time for
    // the destruction to take effect and for the agent to notice.
    Destroy(surface->gameObject());
    Frames(2);
    EXPECT_FALSE(agent->hasPath());
    const Vector3 here = agent->transform()->position();
    Frames(10);
    EXPECT_EQ(agent->transform()->position(), here);
    EXPECT_FALSE(agent->SetDestination({5.f, 0.f, 0.f}));
}

TEST_F(NavMeshAgentTest, StoppedAgentKeepsItsPathAndResumes) {
    MakeWorld();
    NavMeshAgent* agent = MakeAgent();
    ASSERT_TRUE(agent->SetDestination({5.f, 0.f, 0.f}));
    Frames(30);
    agent->isStopped = true;
    // The place is recorded only after a frame with the flag set, so whatever that frame still
    // does is not counted as walking.
    Frames(1);
    const Vector3 here = agent->transform()->position();
    const float left = agent->remainingDistance();
    Frames(30);
    EXPECT_EQ(agent->transform()->position(), here);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FLOAT_EQ(agent->remainingDistance(), left);
    // Clearing the flag is enough; the kept path is walked on without another SetDestination.
    agent->isStopped = false;
    Frames(30);
    EXPECT_LT(agent->remainingDistance(), left - 0.5f);
}

TEST_F(NavMeshAgentTest, ResetPathAndWarpDropTheWalk) {
    MakeWorld();
    NavMeshAgent* agent = MakeAgent();
    ASSERT_TRUE(agent->SetDestination({5.f, 0.f, 0.f}));
    Frames(20);
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    // With no path the distance reads 0, so 0 alone does not prove that the agent has reached its
    // goal.
    EXPECT_EQ(agent->remainingDistance(), 0.f);
    const Vector3 here = agent->transform()->position();
    Frames(10);
    EXPECT_EQ(agent->transform()->position(), here);

    ASSERT_TRUE(agent->SetDestination({5.f, 0.f, 0.f}));
    // No frame has run since the request, so it is still pending, and the warp has to drop that as
    // well as a path already planned.
    EXPECT_TRUE(agent->Warp({4.f, 0.7f, -3.f}));  // lands on the floor, not in the air
    EXPECT_FALSE(agent->pathPending());
    EXPECT_NEAR(agent->transform()->position().x, 4.f, 1e-3f);
    EXPECT_NEAR(agent->transform()->position().y, 0.f, 0.15f);
    EXPECT_FALSE(agent->Warp({60.f, 0.f, 0.f}));
    EXPECT_NEAR(agent->transform()->position().x, 4.f, 1e-3f);  // a failed warp moves nothing
}

TEST_F(NavMeshAgentTest, MovedTransformIsWalkedOnFrom) {
    MakeWorld();
    NavMeshAgent* agent = MakeAgent();
    ASSERT_TRUE(agent->SetDestination({5.f, 0.f, 0.f}));
    Frames(5);
    agent->transform()->SetPosition({7.f, 0.f, 3.f});  // a script teleports it past the wall
    Frames(1);
    // From (7, 3) to (5, 0) is the root of 4 + 9, about 3.6. A value under 4 shows the path now
    // starts from the new place; the old route round the wall would be far longer.
    EXPECT_LT(agent->remainingDistance(), 4.f);
    Frames(60 * 5);
    EXPECT_LE(agent->remainingDistance(), 1e-3f);
    EXPECT_NEAR(Vector3::Distance(agent->transform()->position(), agent->destination()), 0.f,
                0.05f);
}

TEST_F(NavMeshAgentTest, DisabledOrOffMeshAgentRefusesDestinations) {
    MakeWorld();
    NavMeshAgent* agent = MakeAgent();
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->SetDestination({5.f, 0.f, 0.f}));
    agent->SetEnabled(true);
    agent->transform()->SetPosition({50.f, 0.f, 50.f});
    // Enabled again, but now standing where no mesh is near, so the request is refused for another
    // reason, and this one is logged.
    EXPECT_FALSE(agent->SetDestination({5.f, 0.f, 0.f}));
    EXPECT_TRUE(Logged("not close enough"));
    EXPECT_FALSE(agent->SetDestination({5.f, 0.f, 0.f}));
}

TEST_F(NavMeshAgentTest, TimeScaleZeroHoldsTheAgent) {
    MakeWorld();
    NavMeshAgent* agent = MakeAgent();
    ASSERT_TRUE(agent->SetDestination({5.f, 0.f, 0.f}));
    Frames(5);
    const Vector3 here = agent->transform()->position();
    Time::timeScale = 0.f;
    Frames(10);
    // The time scale is static and shared, so it is put back before anything else runs with it.
    Time::timeScale = 1.f;
    EXPECT_EQ(agent->transform()->position(), here);
    EXPECT_TRUE(agent->hasPath());
}

TEST_F(NavMeshAgentTest, RegisteredFieldsSurviveACopy) {
    // The types are registered before anything is copied, because the copy is expected to carry
    // the registered fields over.
    RegisterNavTypes(Registry::Get());
    MakeWorld();
    NavMeshAgent* agent = MakeAgent();
    // A field the copy missed would come back with its default, so values set here only prove
    // something if they differ from the defaults.
    agent->speed = 7.f;
    agent->stoppingDistance = 2.5f;
    agent->autoBraking = false;
    wall->kind = NavMeshSourceKind::Walkable;
    wall->center = {1.f, 2.f, 3.f};
    GameObject* agentCopy = ContentLoader::Instantiate(*agent->gameObject());
    GameObject* wallCopy = ContentLoader::Instantiate(*wall->gameObject());
    auto* a = agentCopy->GetComponent<NavMeshAgent>();
    auto* w = wallCopy->GetComponent<NavMeshSource>();
    ASSERT_TRUE(a && w);
    EXPECT_EQ(a->speed, 7.f);
    EXPECT_EQ(a->stoppingDistance, 2.5f);
    EXPECT_FALSE(a->autoBraking);
    EXPECT_EQ(w->kind, NavMeshSourceKind::Walkable);
    EXPECT_EQ(w->center, Vector3(1.f, 2.f, 3.f));
    EXPECT_EQ(w->size, wall->size);
}

}  // namespace
