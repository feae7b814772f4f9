/*
 * Drives a CameraBrain and checks where it leaves the real camera. The fixture builds a tagged
 * camera with a brain and registers the CameraSystem. Tests then add shots with Shot, step the
 * engine with Run and read the outcome through at() or the camera's own lens and rotation. Changes
 * to a shot show up in the camera only after a tick, so checks on the camera come after a Run. The
 * scenarios cover choosing a shot, blending, following with damping, switching by animator state
 * and shaking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraShake.h"
#include "engine/camera/CameraStateDriver.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/CameraTypes.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Registry.h"
#include "support/EngineFixture.h"

namespace {
// The expected values for blending and damping below are worked out from this step, so changing it
// means recalculating them.
constexpr float kFrameCameraBrain = 0.1f;

void ExpectNearCameraBrain(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct CameraBrainTest : public EngineFixture {
    Camera* cam = nullptr;
    CameraBrain* brain = nullptr;

    // The types are registered and the system added before the camera object is built.
    // FollowOffsetIsAppliedInTheChosenSpace calls this again for each case, so cam and brain must
    // be assigned afresh here.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterAnimTypes(Registry::Get());
        RegisterCameraTypes(Registry::Get());
        Engine::Get().AddSystem(&CameraSystem::Instance());
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        cam = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
        // Shots cut at once unless a test sets its own blend time, which lets most tests check the
        // result after a single tick.
        brain->defaultBlend = 0.f;
    }
    void TearDown() override { EngineFixture::TearDown(); }

    // Follow, damping and similar settings can be filled in on the returned shot, as long as that
    // happens before the next Run.
    static VirtualCamera* Shot(const char* name, int priority, const Vector3& at,
                               float fov = 60.f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->fieldOfView = fov;
        return v;
    }
    // The small slack absorbs rounding in the summed float time, which could otherwise add a tick.
    // Run(0.2f) ticks at t = 0 and 0.1, then stops because 0.2 is not below 0.1999.
    static void Run(float seconds) {
        for (float t = 0.f; t < seconds - 1e-4f; t += kFrameCameraBrain)
            Engine::Get().Tick(kFrameCameraBrain);
    }
    Vector3 at() const { return cam->transform()->position(); }
};

TEST_F(CameraBrainTest, LiveShotIsTheEnabledOneWithTheHighestPriority) {
    // Holds the incoming and outgoing shot of each change, in order, for the checks at the end.
    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> activations;
    brain->onCameraActivated +=
        [&](VirtualCamera* in, VirtualCamera* out) { activations.emplace_back(in, out); };
    VirtualCamera* low = Shot("Low", 10, {1, 0, 0});
    VirtualCamera* high = Shot("High", 20, {2, 0, 0});
    Run(kFrameCameraBrain);
    EXPECT_EQ(brain->activeVirtualCamera(), high);
    ExpectNearCameraBrain(at(), {2, 0, 0});

    struct Step {
        const char* label;
        void (*change)(VirtualCamera* low, VirtualCamera* high, VirtualCamera* tie);
        int expected;  // 0 low, 1 high, 2 tie, -1 none
    };
    VirtualCamera* tie = Shot("Tie", 10, {3, 0, 0});
    // Switched off before any tick sees it, so it never goes live here and adds no activation.
    tie->SetEnabled(false);
    // The steps build on each other: each starts from the state the previous one left. For
    // example, the tie shot is still at priority 11 when its object goes inactive, so low takes
    // over at 10, and switching high back on at 20 beats low.
    const Step steps[] = {
        {"disabled component", [](auto*, auto* h, auto*) { h->SetEnabled(false); }, 0},
        {"newest of equal priority", [](auto*, auto*, auto* t) { t->SetEnabled(true); }, 2},
        {"re-enabled becomes newest",
         [](auto* l, auto*, auto*) {
             // Off and on with no tick between is enough to move the shot ahead of others with
             // equal priority.
             l->SetEnabled(false);
             l->SetEnabled(true);
         },
         0},
        {"priority raised at run time", [](auto*, auto*, auto* t) { t->priority = 11; }, 2},
        {"inactive object", [](auto*, auto*, auto* t) { t->gameObject()->SetActive(false); }, 0},
        {"back on", [](auto*, auto* h, auto*) { h->SetEnabled(true); }, 1},
        {"all off",
         [](auto* l, auto* h, auto*) {
             l->SetEnabled(false);
             h->SetEnabled(false);
         },
         -1},
    };
    VirtualCamera* shots[] = {low, high, tie};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        s.change(low, high, tie);
        Run(kFrameCameraBrain);
        EXPECT_EQ(brain->activeVirtualCamera(), s.expected < 0 ? nullptr : shots[s.expected]);
    }
    // With nothing live the camera stays where the last shot put it.
    ExpectNearCameraBrain(at(), {2, 0, 0});
    // Stops the test here if there are too few entries, since the next lines index the first two.
    ASSERT_GE(activations.size(), 2u);
    EXPECT_EQ(activations[0], std::make_pair(high, static_cast<VirtualCamera*>(nullptr)));
    EXPECT_EQ(activations[1], std::make_pair(low, high));
    // Each of the seven steps changes the live shot, and the first activation of high makes eight.
    // The last step counts too, so going from a shot to none also raises the event.
    EXPECT_EQ(activations.size(), std::size(steps) + 1);
}

TEST_F(CameraBrainTest, ZeroBlendCutsInTheFrameTheShotChanges) {
    Shot("A", 10, {0, 0, 0}, 40.f);
    Run(0.5f);
    VirtualCamera* b = Shot("B", 20, {10, 0, 0}, 70.f);
    // A yaw of 90 turns forward from +Z to +X, which the forward check below relies on.
    b->transform()->SetEulerAngles({0, 90, 0});
    Run(kFrameCameraBrain);
    ExpectNearCameraBrain(at(), {10, 0, 0});
    ExpectNearCameraBrain(cam->transform()->forward(), {1, 0, 0});
    EXPECT_FLOAT_EQ(cam->fieldOfView, 70.f);
    EXPECT_FALSE(brain->isBlending());
}

TEST_F(CameraBrainTest, BlendEasesPositionRotationAndLensOverTheBlendTime) {
    Shot("A", 10, {0, 0, 0}, 40.f);
    Run(kFrameCameraBrain);
    // Set once A is already live, so the only blend under test is the one from A to B.
    brain->defaultBlend = 1.f;
    VirtualCamera* b = Shot("B", 20, {10, 0, 0}, 80.f);
    b->transform()->SetEulerAngles({0, 90, 0});

    Run(0.2f);  // eased: a fifth of the time covers much less than a fifth of the way
    EXPECT_TRUE(brain->isBlending());
    // The easing is 3t² - 2t³. At t = 0.2 that is 0.12 - 0.016 = 0.104, so x is 1.04 rather than
    // the 2 a linear blend would give.
    EXPECT_NEAR(at().x, 10.f * (3 * 0.04f - 2 * 0.008f), 1e-3f);
    Run(0.3f);  // halfway in time is halfway in space
    ExpectNearCameraBrain(at(), {5, 0, 0});
    EXPECT_NEAR(cam->fieldOfView, 60.f, 1e-3f);
    EXPECT_NEAR(cam->transform()->eulerAngles().y, 45.f, 1e-2f);
    Run(0.5f);
    ExpectNearCameraBrain(at(), {10, 0, 0});
    EXPECT_FALSE(brain->isBlending());

    // A change in the middle of a blend starts from the mixed pose, not from either shot.
    b->SetEnabled(false);
    // Halfway back from B to A, the camera is at x = 5 when B is switched on again.
    Run(0.5f);
    b->SetEnabled(true);
    Run(kFrameCameraBrain);
    float mid = at().x;
    // One tick into the new blend the easing is 0.028, so x is about 5 + 5 * 0.028 = 5.14.
    // Starting from A would give 0.28 and starting from B would give 10, so the two bounds rule
    // out both.
    EXPECT_GT(mid, 5.f);
    EXPECT_LT(mid, 10.f);
}

TEST_F(CameraBrainTest, FollowOffsetIsAppliedInTheChosenSpace) {
    struct Case {
        FollowSpace space;
        Vector3 targetEuler;
        Vector3 expected;
    };
    // The last case adds a pitch of 30 but expects the same place as yaw alone, because TargetYaw
    // ignores the target's pitch.
    const Case cases[] = {
        {FollowSpace::World, {0, 90, 0}, {4, 3, 0}},    // (4,1,5) + (0,2,-5)
        {FollowSpace::Target, {0, 90, 0}, {-1, 3, 5}},  // behind a target facing +X
        {FollowSpace::Target, {90, 0, 0}, {4, 6, 7}},   // a target facing down tips the offset
        {FollowSpace::TargetYaw, {30, 90, 0}, {-1, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.space));
        SetUp();
        GameObject* target = GameObject::Create("Insect");
        target->transform()->SetPosition({4, 1, 5});
        target->transform()->SetEulerAngles(c.targetEuler);
        VirtualCamera* v = Shot("Track", 10, {0, 0, 0});
        v->follow = target->transform();
        v->lookAt = target->transform();
        v->followOffset = {0, 2, -5};
        v->followSpace = c.space;
        Run(kFrameCameraBrain);
        ExpectNearCameraBrain(at(), c.expected);
        // The shot looks at the object it follows, so forward must point from the camera's
        // expected place to the target at (4,1,5).
        ExpectNearCameraBrain(cam->transform()->forward(),
                              Vector3(Vector3(4, 1, 5) - c.expected).normalized());
    }
}

TEST_F(CameraBrainTest, DampingClosesMostOfTheGapInItsTime) {
    GameObject* target = GameObject::Create("Insect");
    VirtualCamera* v = Shot("Track", 10, {0, 0, 0});
    v->follow = target->transform();
    v->followOffset = {0, 0, 0};
    v->damping = 1.f;
    Run(kFrameCameraBrain);
    ExpectNearCameraBrain(at(), {0, 0, 0});  // the first frame sits on the goal

    target->transform()->SetPosition({10, 0, 0});
    Run(kFrameCameraBrain);
    // The constant is ln 100, so a damping of 1 leaves 1% of the gap after one second. After 0.1 s
    // the factor left is exp(-0.46) = 0.63, which puts x near 3.69; after the full second it is
    // 9.9.
    EXPECT_NEAR(at().x, 10.f * (1.f - std::exp(-4.6051702f * 0.1f)), 1e-3f);
    Run(0.9f);
    EXPECT_NEAR(at().x, 9.9f, 1e-2f);

    // Switching a shot off and on again skips the damping once.
    target->transform()->SetPosition({-20, 0, 0});
    v->SetEnabled(false);
    v->SetEnabled(true);
    Run(kFrameCameraBrain);
    ExpectNearCameraBrain(at(), {-20, 0, 0});
}

TEST_F(CameraBrainTest, RigAnimatorStatesChooseTheShot) {
    GameObject* rig = GameObject::Create("CameraRig");
    auto* anim = rig->AddComponent<Animator>();
    AnimatorControllerParameter trigger;
    trigger.name = "End";
    trigger.type = AnimatorControllerParameterType::Trigger;
    anim->controller.parameters = {trigger};
    for (const char* name : {"Track", "End", "Spin"}) {
        anim->controller.states.emplace_back().name = name;
    }
    AnimatorStateTransition toEnd;
    toEnd.from = kAnyState;
    toEnd.to = "End";
    toEnd.conditions.emplace_back().parameter = "End";
    anim->controller.transitions = {toEnd};
    VirtualCamera* track = Shot("TrackCam", 10, {0, 5, -10});
    // Both shots share priority 10, so the outcome depends on which one the driver enables, not on
    // priority.
    VirtualCamera* end = Shot("EndCam", 10, {0, 2, 8});
    track->transform()->SetParent(rig->transform());
    end->transform()->SetParent(rig->transform());
    auto* driver = rig->AddComponent<CameraStateDriver>();
    driver->instructions = {{"Track", track}, {"End", end}};
    Run(kFrameCameraBrain);
    EXPECT_TRUE(track->enabled());
    EXPECT_FALSE(end->enabled());
    EXPECT_EQ(brain->activeVirtualCamera(), track);

    // Game code switching the live shot off is left alone while the state holds.
    track->SetEnabled(false);
    // Several ticks, to show that the driver does not switch the shot back on in a later frame.
    Run(0.3f);
    EXPECT_FALSE(track->enabled());
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
    ExpectNearCameraBrain(at(), {0, 5, -10});

    anim->SetTrigger("End");
    // One tick has to carry the whole chain: the animator enters End, the driver enables its shot
    // and the brain moves the camera. That holds only if they update in this order within a frame.
    Run(kFrameCameraBrain);
    EXPECT_EQ(anim->currentState(), "End");
    EXPECT_TRUE(end->enabled());
    EXPECT_EQ(brain->activeVirtualCamera(), end);
    ExpectNearCameraBrain(at(), {0, 2, 8});
    // Spin is a state without an instruction, so it has no shot.
    EXPECT_EQ(driver->CameraFor("Spin"), nullptr);
}
}  // namespace

// A shake moves the camera off its shot only while it lasts, sideways and up in the camera's own
// frame, never past its cap, and leaves the shot where it was.
TEST_F(CameraBrainTest, ShakeRidesOnTheShotAndDiesOut) {
    auto* shake = cam->gameObject()->AddComponent<CameraShake>();
    shake->maxAmplitude = 0.3f;
    VirtualCamera* shot = Shot("A", 10, {1, 2, 3});
    shot->transform()->SetEulerAngles({0, 90, 0});  // looking along +X: right is -Z
    Run(0.2f);
    ExpectNearCameraBrain(at(), {1, 2, 3});

    shake->Shake(5.f, 0.5f);  // asks for more than the cap
    float farthest = 0.f;
    bool moved = false;
    // Four ticks cover 0.4 s of the 0.5 s shake, so each sample is taken while it still runs. The
    // Run(0.2f) further down passes its end.
    for (int i = 0; i < 4; ++i) {
        Run(kFrameCameraBrain);
        const Vector3 off = at() - Vector3(1, 2, 3);
        EXPECT_NEAR(off.x, 0.f, 1e-4f) << "no push along the view";
        farthest = std::max(farthest, off.magnitude());
        // Without this, a shake that did nothing would also pass the cap check.
        moved = moved || off.magnitude() > 0.01f;
    }
    EXPECT_TRUE(moved);
    EXPECT_LE(farthest, 0.3f + 1e-4f);
    // The offset goes onto the camera only; the shot's own state must not pick it up.
    ExpectNearCameraBrain(shot->state().position, {1, 2, 3});
    Run(0.2f);
    EXPECT_FALSE(shake->isShaking());
    ExpectNearCameraBrain(at(), {1, 2, 3});

    // A weaker shake over a running one changes nothing; bad values are ignored.
    shake->Shake(0.2f, 1.f);
    Run(kFrameCameraBrain);
    shake->Shake(0.01f, 0.1f);
    shake->Shake(std::nanf(""), 1.f);
    shake->Shake(0.2f, -1.f);
    EXPECT_TRUE(shake->isShaking());
    // With the tick above this makes 1.1 s, past the one second of the first shake.
    Run(1.f);
    EXPECT_FALSE(shake->isShaking());
}
