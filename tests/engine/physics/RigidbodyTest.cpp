/*
 * Steps small scenes and checks how bodies move and what they report: landings, gravity, forces,
 * kinematic motion, frozen axes, teleports, a destroyed body and bad settings. A test builds
 * colliders with the PhysicsTest helpers, attaches a body, changes its fields or calls it,
 * advances time with Steps in 0.02 s steps, then reads the transform, the velocity or a
 * ContactLog. The table-driven tests rebuild the scene for each row, so pointers from one row must
 * not be kept for the next. Expected numbers follow from the step length, the ball radius of 0.5
 * and the slab top at y = 0.5.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsTest.h"
#include "engine/scene/Objects.h"

namespace {

using LinesRigidbody = std::vector<std::string>;

struct RigidbodyTest : PhysicsTest {
    // A 10 × 1 × 10 ground slab whose top is at y = 0.5.
    BoxCollider* Ground() { return Box("Ground", {0, 0, 0}, {10, 1, 10}); }
    // Puts the body on the collider's own game object, so both share one transform. The returned
    // pointer lets a test change settings before the first step.
    static Rigidbody* Dynamic(Component* c) { return c->gameObject()->AddComponent<Rigidbody>(); }
};

TEST_F(RigidbodyTest, AFallingBallReportsItsLandingOnce) {
    struct Landing {
        std::string name;
        bool onDynamicBox;  // else straight onto the static ground
    };
    for (const Landing& l : {Landing{"static box", false}, Landing{"dynamic box", true}}) {
        SCOPED_TRACE(l.name);
        // The fixture is already set up when the body starts, so each row tears down first and
        // sets up again. The calls stay paired, and gtest tears down the last row's scene.
        TearDown();
        SetUp();
        Collider* floor = Ground();
        if (l.onDynamicBox) {
            floor = Box("Crate", {0, 1, 0}, {1, 1, 1});  // resting on the ground
            Dynamic(floor)->mass = 5.f;
        }
        auto* ball = Ball("Ball", {0, 4, 0}, 0.5f);
        Rigidbody* rb = Dynamic(ball);
        ContactLog* ballLog = Log(ball);
        ContactLog* floorLog = Log(floor);
        Steps(150);  // 3 s: lands after about 0.7 s, then rests
        const std::string under = floor->name();
        EXPECT_EQ(ballLog->Count("collide " + under), 1);
        EXPECT_EQ(floorLog->Count("collide Ball"), 1);
        // Resting height is the top of the support plus the radius: 0.5 + 0.5 = 1 on the slab. The
        // crate spans y = 0.5 to 1.5, so on it the ball rests at 2.
        EXPECT_NEAR(ball->transform()->position().y, l.onDynamicBox ? 2.f : 1.f, 0.05f);
        EXPECT_NEAR(rb->velocity().magnitude(), 0.f, 0.05f);

        // Has to be an ASSERT, because the next line indexes the first element.
        ASSERT_EQ(ballLog->collisions.size(), 1u);
        const Collision& hit = ballLog->collisions[0];
        EXPECT_EQ(hit.gameObject.get(), floor->gameObject());
        EXPECT_EQ(hit.collider.get(), floor);
        // The velocity is that of the other collider as seen from the ball, hence positive y for a
        // falling ball.
        EXPECT_GT(hit.relativeVelocity.y, 5.f);  // it came down at about 7 m/s
        ASSERT_GT(hit.contactCount(), 0);
        EXPECT_GT(hit.GetContact(0).normal.y, 0.9f);  // pushes the ball up
        EXPECT_EQ(hit.GetContact(0).thisCollider.get(), ball);

        // The crate also touches the ground, so its log can hold a collision other than the
        // ball's. The entry is looked up by collider instead of by index.
        auto it = std::find_if(floorLog->collisions.begin(), floorLog->collisions.end(),
                               [&](const Collision& c) { return c.collider.get() == ball; });
        ASSERT_NE(it, floorLog->collisions.end());
        // The same landing told from the floor's side: normal and relative velocity have the
        // opposite sign.
        const Collision& felt = *it;
        EXPECT_EQ(felt.rigidbody.get(), rb);
        EXPECT_LT(felt.GetContact(0).normal.y, -0.9f);
        EXPECT_LT(felt.relativeVelocity.y, -5.f);
    }
}

TEST_F(RigidbodyTest, AContactAfterAnEndedOneAlsoReportsOnce) {
    // An ended contact leaves its storage to the next: nothing of the old one may carry over.
    Ground();
    auto* first = Ball("First", {0, 4, 0}, 0.5f);
    Dynamic(first);
    // The fall takes about 0.8 s of these 2 s, so the first ball is in resting contact when it is
    // moved away.
    Steps(100);
    first->transform()->SetPosition({50, 4, 0});  // off the slab: the contact ends
    // The end of the contact has to be processed before the second ball lands, or there would be
    // no ended contact to follow.
    Steps(5);
    auto* second = Ball("Second", {2, 4, 0}, 0.5f);
    Dynamic(second);
    ContactLog* secondLog = Log(second);
    Steps(150);  // lands, then rests in contact
    EXPECT_EQ(secondLog->Count("collide Ground"), 1);
    EXPECT_NEAR(second->transform()->position().y, 1.f, 0.05f);
}

TEST_F(RigidbodyTest, GravityIsPerBodyAndWorldWide) {
    struct Fall {
        std::string name;
        bool useGravity;
        Vector3 gravity;
        float expectedSpeed;  // after 1 s
    };
    const std::vector<Fall> falls = {
        {"default gravity", true, {0, -9.81f, 0}, 9.81f},
        {"gravity off", false, {0, -9.81f, 0}, 0.f},
        {"stronger world gravity", true, {0, -20.f, 0}, 20.f},
    };
    for (const Fall& f : falls) {
        SCOPED_TRACE(f.name);
        TearDown();
        SetUp();
        Physics::gravity = f.gravity;
        auto* ball = Ball("Ball", {0, 100, 0}, 0.5f);
        Dynamic(ball)->useGravity = f.useGravity;
        Steps(50);
        Rigidbody* rb = ball->GetComponent<Rigidbody>();
        // Speed grows by g · 0.02 in each of the 50 steps. Position then moves with the updated
        // speed, so the drop is g · 0.02² · (1 + 2 + … + 50) = g · 0.0004 · 1275 = 0.51 g, where
        // the 0.51 in the next check comes from.
        EXPECT_NEAR(-rb->velocity().y, f.expectedSpeed, 0.01f);
        // Stepped integration lands a little past the exact g·t²/2.
        EXPECT_NEAR(100.f - ball->transform()->position().y, f.expectedSpeed * 0.51f, 0.05f);
    }
}

TEST_F(RigidbodyTest, GravityChangedMidFallActsFromTheNextStep) {
    struct Change {
        std::string name;
        // A plain function pointer, so the lambdas in the table cannot capture anything. Steps
        // must therefore stay callable without a fixture instance.
        void (*apply)(Rigidbody& rb);
        float expectedSpeed;  // 0.5 s falling at 9.81 m/s², the change, then 0.5 s more
    };
    const std::vector<Change> changes = {
        {"nothing", [](Rigidbody&) {}, 9.81f},
        {"gravity off", [](Rigidbody& rb) { rb.useGravity = false; }, 4.905f},
        {"world gravity doubled",
         [](Rigidbody&) {
             // The first 25 steps give 4.905 and the next 25 add 19.62 · 0.5 = 9.81, together
             // 14.715.
             Physics::gravity = {0, -19.62f, 0};
         },
         14.715f},
        {"heavier", [](Rigidbody& rb) { rb.mass = 10.f; }, 9.81f},
        {"kinematic for a step, then falling from rest",
         [](Rigidbody& rb) {
             rb.isKinematic = true;
             // The step between the two assignments lets the simulation run once with the body
             // kinematic. The speed gathered so far is dropped there, so the 25 steps afterwards
             // start from rest and reach 4.905 again.
             Steps(1);
             rb.isKinematic = false;
         },
         4.905f},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        TearDown();
        // The row after the doubled world gravity expects 9.81 again, so rebuilding the scene must
        // also put Physics::gravity back.
        SetUp();
        auto* ball = Ball("Ball", {0, 100, 0}, 0.5f);
        Rigidbody* rb = Dynamic(ball);
        Steps(25);
        c.apply(*rb);
        Steps(25);
        EXPECT_NEAR(-rb->velocity().y, c.expectedSpeed, 0.01f);
    }
}

TEST_F(RigidbodyTest, ForcesAndImpulsesActInTheNextStep) {
    struct Push {
        ForceMode mode;
        float expectedVx;  // mass 2, push of 4 along x, one 0.02 s step
    };
    // Force and Impulse are divided by the mass, the other two are not. Force and Acceleration are
    // also scaled by the step length. That gives 0.04, 0.08, 2 and 4, four different speeds, so a
    // mixed-up mode cannot pass.
    const std::vector<Push> pushes = {
        {ForceMode::Force, 4.f / 2.f * 0.02f},
        {ForceMode::Acceleration, 4.f * 0.02f},
        {ForceMode::Impulse, 4.f / 2.f},
        {ForceMode::VelocityChange, 4.f},
    };
    for (const Push& p : pushes) {
        SCOPED_TRACE(static_cast<int>(p.mode));
        TearDown();
        SetUp();
        auto* ball = Ball("Ball", {0, 0, 0}, 0.5f);
        Rigidbody* rb = Dynamic(ball);
        rb->mass = 2.f;
        rb->useGravity = false;
        Steps(1);
        rb->AddForce({4, 0, 0}, p.mode);
        EXPECT_EQ(rb->velocity().x, 0.f);  // nothing happens before the step
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, p.expectedVx, 1e-4f);
        Steps(1);  // and it is applied once
        // A force kept for a second step would double the speed, for example 0.08 instead of 0.04
        // for Force.
        EXPECT_NEAR(rb->velocity().x, p.expectedVx, 1e-4f);
    }
}

TEST_F(RigidbodyTest, KinematicBodiesGoWhereTheyAreSentAndPushOthers) {
    auto* pusher = Box("Pusher", {-2, 0.5f + 0.5f, 0}, {1, 1, 1});
    Rigidbody* kin = Kinematic(pusher);
    auto* ball = Ball("Ball", {0, 1.f, 0}, 0.5f);
    Dynamic(ball);
    Ground();
    // The box's front face starts at x = -1.5 and the ball's near side is at -0.5, so they meet
    // after about 20 steps. The box ends at x = 0 with its face at 0.5.
    for (int i = 1; i <= 40; ++i) {
        kin->MovePosition({-2.f + 0.05f * static_cast<float>(i), 1.f, 0.f});
        Steps(1);
        // Checked after each step: a kinematic body reaches its target within that step, and
        // touching the ball must not hold it back.
        ASSERT_NEAR(pusher->transform()->position().x, -2.f + 0.05f * static_cast<float>(i), 1e-5f);
    }
    EXPECT_NEAR(pusher->transform()->position().y, 1.f, 1e-5f);  // no gravity on kinematic bodies
    EXPECT_GT(ball->transform()->position().x, 0.4f);            // shoved along by the box
    // Its transform alone also moves it, and MoveRotation turns it.
    pusher->transform()->SetPosition({3, 1, 3});
    // The position is written to the transform and the rotation is requested on the body, both
    // before one step. Neither may undo the other, which the two checks below the step verify.
    kin->MoveRotation(Quaternion::Euler(0, 90, 0));
    Steps(1);
    EXPECT_NEAR(kin->position().x, 3.f, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(pusher->transform()->rotation(), Quaternion::Euler(0, 90, 0)),
                0.f, 0.01f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeTheirAxes) {
    struct Freeze {
        std::string name;
        // A bit mask, so several constraints combine with |.
        int constraints;
    };
    const std::vector<Freeze> freezes = {
        {"position x", RigidbodyConstraints::FreezePositionX},
        {"rotation", RigidbodyConstraints::FreezeRotation},
        {"position x and rotation",
         RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation},
    };
    for (const Freeze& f : freezes) {
        SCOPED_TRACE(f.name);
        TearDown();
        SetUp();
        auto* box = Box("Crate", {1, 10, 0}, {1, 1, 1});
        Rigidbody* rb = Dynamic(box);
        rb->constraints = f.constraints;
        // Motion is requested on frozen axes too. Over 0.5 s a free x goes from 1 to about 2.5, z
        // from 0 to about 1, and y falls by about 1.3 to 8.7, which clears the limits below.
        rb->SetVelocity({3, 0, 2});
        rb->SetAngularVelocity({0, 5, 1});
        Steps(25);
        Vector3 p = box->transform()->position();
        const bool xFrozen = f.constraints & RigidbodyConstraints::FreezePositionX;
        // Asked of the body, not worked out from the mask, so a wrong answer sends the row into
        // the wrong branch and fails it.
        const bool rotFrozen = rb->freezeRotation();
        if (xFrozen) {
            // Compared exactly: a frozen axis must not drift at all.
            EXPECT_EQ(p.x, 1.f);
        } else {
            EXPECT_GT(p.x, 2.f);
        }
        EXPECT_GT(p.z, 0.5f);  // the other axes move freely
        EXPECT_LT(p.y, 9.f);
        if (rotFrozen) {
            // The identity rotation, with w given first.
            EXPECT_EQ(glm::quat(box->transform()->rotation()), glm::quat(1, 0, 0, 0));
        } else {
            EXPECT_GT(Quaternion::Angle(box->transform()->rotation(), Quaternion::identity()),
                      10.f);
        }
    }
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsADynamicBody) {
    auto* ball = Ball("Ball", {0, 50, 0}, 0.5f);
    Rigidbody* rb = Dynamic(ball);
    Steps(10);
    Vector3 v = rb->velocity();
    ball->transform()->SetPosition({20, 50, 0});
    Steps(1);
    EXPECT_NEAR(ball->transform()->position().x, 20.f, 1e-4f);
    // The jump must not reset the speed: about -1.96 after 10 steps, about -2.16 after the
    // eleventh.
    EXPECT_LT(rb->velocity().y, v.y);  // still falling, faster
}

TEST_F(RigidbodyTest, WithoutItsBodyAColliderStandsStill) {
    Ground();
    auto* ball = Ball("Ball", {0, 5, 0}, 0.5f);
    Rigidbody* rb = Dynamic(ball);
    Steps(10);
    Destroy(rb);
    // Gives the removal a step to take effect before the height is sampled. The ball is still in
    // mid-air then, at about y = 4.8.
    Steps(1);
    float y = ball->transform()->position().y;
    Steps(20);
    EXPECT_EQ(ball->transform()->position().y, y);
    // It is a static collider now: another ball lands on it.
    auto* second = Ball("Second", {0, 7, 0}, 0.5f);
    Dynamic(second);
    Steps(100);
    // Dropped on the same vertical line, so it settles on top at a distance of two radii.
    EXPECT_NEAR(second->transform()->position().y, y + 1.f, 0.05f);
}

TEST_F(RigidbodyTest, BadSettingsFallBackSafely) {
    Ground();
    auto* ball = Ball("Ball", {0, 3, 0}, 0.5f);
    Rigidbody* rb = Dynamic(ball);
    rb->mass = -4.f;
    rb->drag = std::nanf("");
    rb->AddForce({std::nanf(""), 0, 0}, ForceMode::Impulse);
    rb->SetVelocity({INFINITY, 0, 0});
    // None of the four bad values may spread into the position: the ball still has to fall and
    // come to rest on the slab.
    Steps(100);
    Vector3 p = ball->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(p.y, 1.f, 0.05f);
    // A collider whose transform goes non-finite is left out, with a warning, and comes back.
    auto* odd = Box("Odd", {0, 0, 0}, {1, 1, 1}, true);
    Kinematic(odd);
    odd->transform()->SetLocalScale({NAN, 1, 1});
    Steps(2);
    EXPECT_TRUE(Logged("non-finite"));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.1f).size() == 1);  // only the ground
    odd->transform()->SetLocalScale({1, 1, 1});
    // No step runs between restoring the scale and this query, so the query itself has to notice
    // the changed transform.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f).size(), 2u);
}

}  // namespace
