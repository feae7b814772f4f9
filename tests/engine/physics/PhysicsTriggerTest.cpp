#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTest.h"
#include "engine/scene/Objects.h"

namespace {

using LinesPhysicsTrigger = std::vector<std::string>;

struct PhysicsTriggerTest : PhysicsTest {
    // A 2 m trigger box at the origin and a kinematic ball of radius 0.5 left of it.
    void SetUp() override {
        PhysicsTest::SetUp();
        zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        ball = Ball("Ball", {-3, 0, 0}, 0.5f);
        Kinematic(ball);
        zoneLog = Log(zone);
        ballLog = Log(ball);
    }
    void MoveBall(float x) { ball->transform()->SetPosition({x, 0, 0}); }

    BoxCollider* zone = nullptr;
    SphereCollider* ball = nullptr;
    ContactLog* zoneLog = nullptr;
    ContactLog* ballLog = nullptr;
};

TEST_F(PhysicsTriggerTest, EntersOncePerVisitAndExitsOnLeaving) {
    // Cross the zone left to right in 0.25 m steps, stay a while, then come back in.
    for (float x = -3.f; x <= 3.f; x += 0.25f) {
        MoveBall(x);
        Steps(1);
        if (x == 0.f) Steps(10);  // sitting inside reports nothing new
    }
    EXPECT_EQ(zoneLog->lines, (LinesPhysicsTrigger{"enter Ball", "exit Ball"}));
    EXPECT_EQ(ballLog->lines, (LinesPhysicsTrigger{"enter Zone", "exit Zone"}));
    MoveBall(0.5f);
    Steps(3);
    EXPECT_EQ(zoneLog->lines, (LinesPhysicsTrigger{"enter Ball", "exit Ball", "enter Ball"}));
}

struct Removal {
    std::string name;
    bool actOnZone;  // else on the ball
    void (*act)(Collider& c);
    bool actedSideHearsExit;  // its object is still in play
};

TEST_F(PhysicsTriggerTest, LeavingThePlayEndsThePairWithOneExit) {
    const std::vector<Removal> removals = {
        {"disable the ball's collider", false, [](Collider& c) { c.SetEnabled(false); }, true},
        {"deactivate the ball", false, [](Collider& c) { c.gameObject()->SetActive(false); },
         false},
        {"destroy the ball", false, [](Collider& c) { Destroy(c.gameObject()); }, false},
        {"destroy the ball's collider", false, [](Collider& c) { Destroy(&c); }, true},
        {"disable the zone", true, [](Collider& c) { c.SetEnabled(false); }, true},
        {"destroy the zone", true, [](Collider& c) { Destroy(c.gameObject()); }, false},
    };
    for (const Removal& r : removals) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        MoveBall(0);
        Steps(1);
        ASSERT_EQ(zoneLog->lines, LinesPhysicsTrigger{"enter Ball"});
        Ref<ContactLog> acted = r.actOnZone ? zoneLog : ballLog;
        Ref<ContactLog> other = r.actOnZone ? ballLog : zoneLog;
        r.act(r.actOnZone ? static_cast<Collider&>(*zone) : *ball);
        Steps(5);  // also proves no stale pair: nothing more arrives
        const std::string otherName = r.actOnZone ? "Zone" : "Ball";
        const std::string actedName = r.actOnZone ? "Ball" : "Zone";
        EXPECT_EQ(other->lines, (LinesPhysicsTrigger{"enter " + otherName, "exit " + otherName}));
        if (acted) {
            LinesPhysicsTrigger expected{"enter " + actedName};
            if (r.actedSideHearsExit) expected.push_back("exit " + actedName);
            EXPECT_EQ(acted->lines, expected);
        }
        EXPECT_EQ(PhysicsSystem::Instance().triggerPairCount(), 0u);
    }
}

TEST_F(PhysicsTriggerTest, ReenablingAColliderStartsAFreshPair) {
    MoveBall(0);
    Steps(1);
    ball->SetEnabled(false);
    Steps(2);
    ball->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(zoneLog->lines, (LinesPhysicsTrigger{"enter Ball", "exit Ball", "enter Ball"}));
}

TEST_F(PhysicsTriggerTest, NeedsARigidBodyOnOneSide) {
    // Two static triggers and a static solid, all overlapping: nobody hears anything...
    auto* a = Box("A", {10, 0, 0}, {2, 2, 2}, true);
    auto* b = Ball("B", {10.5f, 0, 0}, 1.f, true);
    auto* solid = Box("Solid", {10, 0.5f, 0}, {1, 1, 1});
    ContactLog* logs[] = {Log(a), Log(b), Log(solid)};
    Steps(3);
    for (ContactLog* l : logs)
        EXPECT_TRUE(l->lines.empty());
    // ...until one of them gets a body, while the scene runs.
    Kinematic(b);
    Steps(1);
    EXPECT_EQ(logs[0]->lines, LinesPhysicsTrigger{"enter B"});
    EXPECT_EQ(logs[1]->Count("enter A") + logs[1]->Count("enter Solid"), 2);
    EXPECT_EQ(logs[2]->lines, LinesPhysicsTrigger{"enter B"});
    // Taking the body away again ends both pairs.
    Destroy(b->GetComponent<Rigidbody>());
    Steps(2);
    EXPECT_EQ(logs[0]->Count("exit B"), 1);
    EXPECT_EQ(logs[2]->Count("exit B"), 1);
}

// Asking a collider for its new body before the step must not keep the step from pairing it
// as a body's collider.
TEST_F(PhysicsTriggerTest, ABodyLookedUpBeforeTheStepStillPairs) {
    auto* a = Box("A", {10, 0, 0}, {2, 2, 2}, true);
    auto* b = Ball("B", {10.5f, 0, 0}, 1.f, true);
    ContactLog* log = Log(a);
    Steps(3);
    Rigidbody* rb = Kinematic(b);
    EXPECT_EQ(b->attachedRigidbody(), rb);
    b->transform()->SetPosition({10.6f, 0, 0});  // it moves on as well
    Steps(1);
    EXPECT_EQ(log->lines, LinesPhysicsTrigger{"enter B"});
}

TEST_F(PhysicsTriggerTest, ReachesBothObjectsAndTheBodyAboveAChildCollider) {
    // A body made of a parent with the Rigidbody and a child segment carrying the collider.
    GameObject* bug = Make("Bug", {5, 0, 0});
    Kinematic(bug->transform())->useGravity = false;
    auto* segment = Ball("Segment", {5, 0, 0}, 0.5f, false, bug->transform());
    ContactLog* bugLog = Log(bug->transform());
    ContactLog* segmentLog = Log(segment);
    bug->transform()->SetPosition({0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(zoneLog->lines,
              (LinesPhysicsTrigger{"enter Segment"}));  // the collider that touched, not its body
    EXPECT_EQ(segmentLog->lines, (LinesPhysicsTrigger{"enter Zone"}));
    EXPECT_EQ(bugLog->lines, (LinesPhysicsTrigger{"enter Zone"}));
    EXPECT_EQ(segment->attachedRigidbody(), bug->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTriggerTest, IgnoredLayersNeverTrigger) {
    ball->gameObject()->layer = 8;
    zone->gameObject()->layer = 11;
    Physics::IgnoreLayerCollision(8, 11);
    MoveBall(0);
    Steps(2);
    EXPECT_TRUE(zoneLog->lines.empty());
    Physics::IgnoreLayerCollision(11, 8, false);
    Steps(1);
    EXPECT_EQ(zoneLog->lines, LinesPhysicsTrigger{"enter Ball"});
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 11));
}

TEST_F(PhysicsTriggerTest, ACallbackMayDestroyWhatTheNextOneWouldTouch) {
    // The ball enters two zones in one step; the first zone to hear of it destroys the ball.
    auto* second = Box("Second", {0.4f, 0, 0}, {2, 2, 2}, true);
    ContactLog* secondLog = Log(second);
    int destroyed = 0;
    auto kill = [&](Collider& other) {
        ++destroyed;
        DestroyImmediate(other.gameObject());
    };
    zoneLog->onEnter = kill;
    secondLog->onEnter = kill;
    MoveBall(0);
    Steps(3);
    EXPECT_EQ(destroyed, 1);
    // Whoever went first hears the exit at once; the other pair was never announced.
    const ContactLog* first = zoneLog->lines.empty() ? secondLog : zoneLog;
    const ContactLog* later = first == zoneLog ? secondLog : zoneLog;
    EXPECT_EQ(first->lines, (LinesPhysicsTrigger{"enter Ball", "exit Ball"}));
    EXPECT_TRUE(later->lines.empty());
    EXPECT_EQ(PhysicsSystem::Instance().triggerPairCount(), 0u);
}

TEST_F(PhysicsTriggerTest, OnlyThoseToldOfAnEntryHearItsExit) {
    // The side told first (the lower id) switches the ball's collider off in its enter
    // callback: the pair ends there. That listener hears the exit; the zone's second listener
    // and the other side heard nothing of the entry, so they hear nothing at all.
    ContactLog* second = Log(zone);
    const bool zoneFirst = zone->id().Packed() < ball->id().Packed();
    ContactLog* first = zoneFirst ? zoneLog : ballLog;
    ContactLog* later = zoneFirst ? ballLog : zoneLog;
    first->onEnter = [this](Collider&) { ball->SetEnabled(false); };
    MoveBall(0);
    Steps(3);
    EXPECT_EQ(first->lines, zoneFirst ? (LinesPhysicsTrigger{"enter Ball", "exit Ball"})
                                      : (LinesPhysicsTrigger{"enter Zone", "exit Zone"}));
    EXPECT_TRUE(second->lines.empty());
    EXPECT_TRUE(later->lines.empty());
    // Back on, it enters afresh and everyone hears it.
    first->onEnter = nullptr;
    ball->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(second->lines, LinesPhysicsTrigger{"enter Ball"});
    EXPECT_EQ(later->lines.size(), 1u);
    EXPECT_EQ(first->lines.size(), 3u);
}

TEST_F(PhysicsTriggerTest, APairsExitGoesOnlyToItsOwnListenersWhenPairsComeAndGo) {
    // Ended pairs leave their storage to the next ones: nothing of an old pair may remain.
    BoxCollider* far = Box("Far", {10, 0, 0}, {2, 2, 2}, true);
    ContactLog* farLog = Log(far);
    for (float x : {0.f, 5.f, 10.f, 15.f}) {
        MoveBall(x);
        Steps(1);
    }
    EXPECT_EQ(zoneLog->lines, (LinesPhysicsTrigger{"enter Ball", "exit Ball"}));
    EXPECT_EQ(farLog->lines, (LinesPhysicsTrigger{"enter Ball", "exit Ball"}));
    EXPECT_EQ(ballLog->lines,
              (LinesPhysicsTrigger{"enter Zone", "exit Zone", "enter Far", "exit Far"}));
}

TEST_F(PhysicsTriggerTest, TheBodyStillInPlayHearsWhenItsPartGoes) {
    GameObject* bug = Make("Bug", {0.5f, 0, 0});
    Kinematic(bug->transform());
    auto* segment = Ball("Segment", {0.5f, 0, 0}, 0.5f, false, bug->transform());
    ContactLog* bugLog = Log(bug->transform());
    ContactLog* segmentLog = Log(segment);
    Steps(1);
    segment->gameObject()->SetActive(false);
    EXPECT_EQ(bugLog->lines, (LinesPhysicsTrigger{"enter Zone", "exit Zone"}));
    EXPECT_EQ(segmentLog->lines,
              LinesPhysicsTrigger{"enter Zone"});  // inactive now, told nothing more
    EXPECT_EQ(zoneLog->lines, (LinesPhysicsTrigger{"enter Segment", "exit Segment"}));
}

struct Growth {
    std::string name;
    void (*grow)(SphereCollider& ball, Transform& holder, float factor);
};

TEST_F(PhysicsTriggerTest, AColliderThatGrowsReachesWhatItDidNot) {
    const std::vector<Growth> growths = {
        {"own scale",
         [](SphereCollider& b, Transform&, float f) {
             b.transform()->SetLocalScale({f, f, f});
         }},
        {"parent's scale",
         [](SphereCollider&, Transform& h, float f) {
             h.SetLocalScale({f, f, f});
         }},
        {"radius", [](SphereCollider& b, Transform&, float f) { b.radius = 0.5f * f; }},
    };
    for (const Growth& g : growths) {
        SCOPED_TRACE(g.name);
        TearDown();
        SetUp();
        GameObject* holder = Make("Holder", {-1.8f, 0, 0});
        ball->transform()->SetParent(holder->transform(), false);
        ball->transform()->SetLocalPosition({0, 0, 0});
        Steps(2);
        ASSERT_TRUE(zoneLog->lines.empty());  // its edge stops 0.3 m short
        g.grow(*ball, *holder->transform(), 2.f);
        Steps(1);
        EXPECT_EQ(zoneLog->lines, LinesPhysicsTrigger{"enter Ball"});
        g.grow(*ball, *holder->transform(), 1.f);
        Steps(1);
        EXPECT_EQ(zoneLog->lines, (LinesPhysicsTrigger{"enter Ball", "exit Ball"}));
    }
}

TEST_F(PhysicsTriggerTest, TriggersDoNotStopBodies) {
    auto* falling = Ball("Falling", {0, 3, 0}, 0.5f);
    falling->gameObject()->AddComponent<Rigidbody>();
    Box("Floor", {0, 0, 0}, {4, 0.2f, 4}, true);
    Steps(60);
    EXPECT_LT(falling->transform()->position().y, -1.f);
}

}  // namespace

struct BodyMovedByTheStep {
    std::string name;
    // Sets up a body whose collider the step itself carries into the zone (or not yet).
    Collider* (*make)(PhysicsTriggerTest& t);
    void (*move)(Collider& c);  // asked of the body before each step
};

TEST_F(PhysicsTriggerTest, ABodyTheStepMovesPairsInTheStepThatMovedIt) {
    // The step moves these bodies itself, after it first read the colliders: the pair must come
    // from where the step left them, in that same step.
    const std::vector<BodyMovedByTheStep> cases = {
        {"kinematic, by MovePosition", [](PhysicsTriggerTest& t) -> Collider* { return t.ball; },
         [](Collider& c) {
             Vector3 p = c.transform()->position();
             c.attachedRigidbody()->MovePosition({p.x + 0.25f, p.y, p.z});
         }},
        {"kinematic, by MoveRotation, its collider on a child",
         [](PhysicsTriggerTest&) -> Collider* {
             GameObject* arm = Make("Arm", {3, 0, 0});
             arm->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
             Kinematic(arm->transform());
             return Ball("Hand", {6, 0, 0}, 0.5f, false, arm->transform());  // 3 m out
         },
         [](Collider& c) {
             Rigidbody* rb = c.attachedRigidbody();
             rb->MoveRotation(rb->transform()->rotation() * Quaternion::Euler(0, 10, 0));
         }},
        {"dynamic, falling",
         [](PhysicsTriggerTest&) -> Collider* {
             SphereCollider* drop = Ball("Drop", {0, 4, 0}, 0.5f);
             drop->gameObject()->AddComponent<Rigidbody>();
             return drop;
         },
         [](Collider&) {}},
    };
    for (const BodyMovedByTheStep& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        Collider* mover = k.make(*this);
        const Bounds zoneBox = zone->bounds();
        bool entered = false;
        for (int step = 0; step < 200 && !entered; ++step) {
            k.move(*mover);
            Steps(1);
            // A ball meets the zone's face before any corner on these paths: boxes tell.
            const Bounds b = mover->bounds();
            const bool inside = b.min().x <= zoneBox.max().x && zoneBox.min().x <= b.max().x &&
                                b.min().y <= zoneBox.max().y && zoneBox.min().y <= b.max().y &&
                                b.min().z <= zoneBox.max().z && zoneBox.min().z <= b.max().z;
            bool enterEvent = false;
            for (const auto& e : PhysicsSystem::Instance().stepEvents())
                enterEvent |= e.kind == PhysicsSystem::StepEvent::Kind::TriggerEnter;
            ASSERT_EQ(enterEvent, inside) << "step " << step;
            entered = inside;
        }
        EXPECT_TRUE(entered);
        EXPECT_EQ(zoneLog->Count("enter " + mover->gameObject()->name), 1);
    }
}
