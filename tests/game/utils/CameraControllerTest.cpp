/*
 * Exercises the camera rig: its starting state, the stack of pushed states, timed transitions, the
 * update callback it runs on, and the movement of three real camera states. Most tests use logging
 * states, so the exact order of enter, exit and run calls can be compared as text. MakeRig builds
 * a controller over a list of states, while switches, or direct AnyCamera and DefaultCamera calls,
 * push and pop others on top. Switches reach the rig through two static callbacks on
 * CameraController, which therefore have to be cleared between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/utils/CameraController.h"
#include "game/utils/CameraSwitch.h"
#include "game/utils/FollowAxis.h"
#include "game/utils/LookAtCamera.h"
#include "game/utils/SimpleFollow.h"
#include "tests/engine/scene/EngineTest.h"

namespace {
using ZareVizEvado::CameraController::AxisMask;
using ZareVizEvado::CameraController::CameraController;
using ZareVizEvado::CameraController::CameraState;
using ZareVizEvado::CameraController::CameraSwitch;
using ZareVizEvado::CameraController::FollowAxis;
using ZareVizEvado::CameraController::LookAtCamera;
using ZareVizEvado::CameraController::SimpleFollow;
using ZareVizEvado::CameraController::UpdateType;
using CameraRigLog = std::vector<std::string>;

// A state that writes down when it is entered, left and run.
class CameraRigLoggingState : public CameraState {
public:
    // Has to be set before the state is entered, as the overrides use it unchecked; State() does
    // so.
    CameraRigLog* log = nullptr;
    void Enter() override { log->push_back("enter " + m_StateName); }
    // Runs the base exit as well, so the transition test can see conditions cleared on leaving.
    void Exit() override {
        CameraState::Exit();
        log->push_back("exit " + m_StateName);
    }
    // Only logs, so the camera stays where it is in tests that use this state.
    void UpdateCamera(Transform*, Transform*, Transform*, float) override {
        log->push_back("run " + m_StateName);
    }
};

struct CameraControllerTest : EngineTest {
    CameraRigLog log;
    GameObject* rig = nullptr;
    CameraController* controller = nullptr;
    GameObject *cameraObject = nullptr, *pivot = nullptr, *target = nullptr;

    void TearDown() override {
        EngineTest::TearDown();
        // The callbacks are static and outlive the scene. Emptying them keeps a switch in a later
        // test from calling a rig that is gone.
        CameraController::anyCamera = {};
        CameraController::resetToDefaultCamera = {};
    }

    // Each state gets an object of its own, so a test can destroy one state without touching the
    // others.
    CameraRigLoggingState* State(const std::string& name) {
        GameObject* go = GameObject::Create("State " + name);
        auto* s = go->AddComponent<CameraRigLoggingState>();
        s->m_StateName = name;
        s->log = &log;
        return s;
    }

    // A rig over the given states, run every frame.
    void MakeRig(std::vector<CameraState*> states, UpdateType type = UpdateType::Update) {
        rig = GameObject::Create("Rig");
        // The rig stays inactive until its transforms, states and update type are set, because
        // switching it on already enters the first state.
        rig->SetActive(false);
        controller = rig->AddComponent<CameraController>();
        cameraObject = GameObject::Create("Camera");
        pivot = GameObject::Create("Pivot");
        target = GameObject::Create("Target");
        controller->details.camera = cameraObject->transform();
        controller->details.pivot = pivot->transform();
        controller->details.target = target->transform();
        for (CameraState* s : states)
            controller->cameraStates.push_back(s);
        controller->updateType = type;
        rig->SetActive(true);
    }

    // Returns the switch on an inactive object. Activating that object pushes the state when
    // autoActive is set, and deactivating it pops.
    CameraSwitch* Switch(const std::string& name, CameraState* state, bool autoActive = true) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        auto* sw = go->AddComponent<CameraSwitch>();
        sw->cameraState = state;
        sw->autoActive = autoActive;
        return sw;
    }
};

TEST_F(CameraControllerTest, StartsInTheFirstStateAndRunsItEachFrame) {
    MakeRig({State("Follow"), State("Look")});
    // No frame has run yet: activation alone enters the first state, and only that one.
    EXPECT_EQ(log, (CameraRigLog{"enter Follow"}));
    Frames(2);
    EXPECT_EQ(log, (CameraRigLog{"enter Follow", "run Follow", "run Follow"}));
    EXPECT_EQ(controller->currentStateName, "Follow");
    EXPECT_FLOAT_EQ(controller->details.deltaTime, 1.f / 60.f);
}

TEST_F(CameraControllerTest, NestedSwitchesPushAndPopAnyStates) {
    MakeRig({State("Base")});
    CameraRigLoggingState* a = State("A");
    CameraRigLoggingState* b = State("B");
    CameraSwitch* swA = Switch("SwitchA", a);
    CameraSwitch* swB = Switch("SwitchB", b);
    GameObject* newTarget = GameObject::Create("NewTarget");
    // Only B brings a target of its own. A has none, so popping back to A must restore the rig's
    // default target.
    swB->target = newTarget->transform();
    log.clear();

    swA->gameObject()->SetActive(true);
    swB->gameObject()->SetActive(true);
    EXPECT_EQ(controller->details.target.get(), newTarget->transform());
    Frames(1);
    // Both pushes enter their state at once, before any frame. Covering A with B logs no exit for
    // A, and only the top state runs.
    EXPECT_EQ(log, (CameraRigLog{"enter A", "enter B", "run B"}));
    log.clear();

    swB->gameObject()->SetActive(false);
    EXPECT_EQ(controller->details.target.get(), target->transform()) << "back to the default";
    Frames(1);
    // Popping B enters A a second time, so a state's Enter has to cope with being called again.
    EXPECT_EQ(log, (CameraRigLog{"exit B", "enter A", "run A"}));
    log.clear();

    swA->gameObject()->SetActive(false);
    Frames(1);
    // Unlike the return to A, falling back to the rig's own state logs no "enter Base"; it simply
    // runs again.
    EXPECT_EQ(log, (CameraRigLog{"exit A", "run Base"}));
    EXPECT_EQ(controller->currentAnyState, nullptr);
}

TEST_F(CameraControllerTest, ASwitchThatNeverPushedStillPops) {
    MakeRig({State("Base")});
    CameraRigLoggingState* a = State("A");
    CameraSwitch* pusher = Switch("Pusher", a);
    CameraSwitch* idle = Switch("Idle", State("Unused"), /*autoActive=*/false);
    pusher->gameObject()->SetActive(true);
    idle->gameObject()->SetActive(true);
    log.clear();
    // Idle pushed nothing, yet its deactivation removes the top of the stack, which is Pusher's
    // state A. A pop does not check who pushed.
    idle->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(log, (CameraRigLog{"exit A", "run Base"}));
    // Popping an empty stack does nothing.
    idle->gameObject()->SetActive(true);
    idle->gameObject()->SetActive(false);
    Frames(1);
    // On demand: Active() pushes whether or not autoActive is set.
    idle->Active();
    Frames(1);
    EXPECT_EQ(log.back(), "run Unused");
}

// A pushed state's object destroyed while the rig runs: the rig drops it rather than calling
// into it, and the state below takes over.
TEST_F(CameraControllerTest, ADestroyedStateIsDroppedNotCalled) {
    MakeRig({State("Base")});
    CameraRigLoggingState* a = State("A");
    CameraRigLoggingState* b = State("B");
    // Pushes straight onto the controller without a switch; the null target means no target is
    // supplied with the state.
    controller->AnyCamera(a, nullptr);
    controller->AnyCamera(b, nullptr);
    Destroy(b->gameObject());
    Frames(1);
    // The frame of the destruction is not compared. The next one must hold a single "run A", with
    // nothing from B.
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (CameraRigLog{"run A"}));
    Destroy(a->gameObject());
    Frames(1);
    log.clear();
    controller->DefaultCamera();  // nothing left to pop
    Frames(1);
    EXPECT_EQ(log, (CameraRigLog{"run Base"}));
}

TEST_F(CameraControllerTest, TransitionsWaitTheirExitTimeAndClearOnExit) {
    CameraRigLoggingState* follow = State("Follow");
    ZareVizEvado::MVVM::CameraTransition t;
    t.m_ToState = "Look";
    // 0.1 s is six frames at 1/60 s. The test runs one frame, then three in which the exit time is
    // still pending, then six more, ten in all, which leaves room for Look to be entered and run.
    t.m_exitTime = 0.1f;
    follow->transitions.push_back(t);
    MakeRig({follow, State("Look")});
    follow->SetTransitionCondition("Look", true);
    follow->SetTransitionCondition("Nowhere", true);  // no such transition: ignored
    log.clear();
    Frames(1);
    // The condition is already true, but the first frame still runs Follow before the wait begins.
    EXPECT_EQ(log, (CameraRigLog{"run Follow"}));
    Frames(3);  // waiting: nothing runs
    EXPECT_EQ(log.size(), 1u);
    Frames(6);
    EXPECT_EQ(log[1], "exit Follow");
    EXPECT_EQ(log[2], "enter Look");
    // Left set, the condition would send the rig straight to Look the next time Follow runs.
    EXPECT_FALSE(follow->transitions[0].condition());
    EXPECT_EQ(log.back(), "run Look");
}

TEST_F(CameraControllerTest, TheRigRunsOnTheCallbackItIsSetTo) {
    for (UpdateType type : {UpdateType::FixedUpdate, UpdateType::LateUpdate}) {
        // Drops the previous pass's rig, so only the new one can write to the log.
        Engine::Reset();
        log.clear();
        MakeRig({State("Base")}, type);
        // A frame exactly one fixed step long lets both callbacks be held to the same deltaTime.
        Frames(1, Time::fixedDeltaTime);
        EXPECT_EQ(log.back(), "run Base");
        EXPECT_FLOAT_EQ(controller->details.deltaTime, Time::fixedDeltaTime);
    }
    // Destroyed: the switches find nobody.
    Destroy(rig);
    Frames(1);
    EXPECT_FALSE(CameraController::anyCamera);
    EXPECT_FALSE(CameraController::resetToDefaultCamera);
    // With both callbacks empty, activating a switch must do nothing rather than call through
    // them.
    Switch("Late", State("Late"))->gameObject()->SetActive(true);
}

TEST_F(CameraControllerTest, CameraStatesMoveAndTurnTheCamera) {
    // A follow speed of 10 at a 0.2 s step snaps; the Y mask moves only vertically.
    auto* axis = GameObject::Create("AxisState")->AddComponent<FollowAxis>();
    axis->m_StateName = "Axis";
    axis->followSpeed = 10.f;
    axis->lookSpeed = 10.f;
    // The camera starts at (1, 1, 1) and the target is at (7, 8, 9), so only y is taken over,
    // giving (1, 8, 1). The position offset goes to the pivot's local position and is not added to
    // the camera's.
    axis->axis = AxisMask::Y;
    axis->posOffset = Vector3(0, 2, -4);
    axis->lookOffset = Vector3(30, 0, 0);
    MakeRig({axis});
    cameraObject->transform()->SetPosition({1, 1, 1});
    target->transform()->SetPosition({7, 8, 9});
    Frames(1, 0.2f);
    EXPECT_EQ(cameraObject->transform()->position(), Vector3(1, 8, 1));
    EXPECT_EQ(pivot->transform()->localPosition(), Vector3(0, 2, -4));
    EXPECT_NEAR(
        Quaternion::Angle(cameraObject->transform()->rotation(), Quaternion::Euler(30, 0, 0)), 0.f,
        0.1f);

    // The simple follow closes to one unit short of the target.
    auto* follow = GameObject::Create("FollowState")->AddComponent<SimpleFollow>();
    follow->m_StateName = "Follow";
    follow->followSpeed = 10.f;
    controller->AnyCamera(follow, nullptr);
    cameraObject->transform()->SetPosition({0, 0, 0});
    target->transform()->SetPosition({0, 0, 5});
    // Speed 10 times 0.2 s is 2, enough to cover the whole way in one step: the target is at z =
    // 5, so the camera ends at 4.
    Frames(1, 0.2f);
    EXPECT_NEAR(cameraObject->transform()->position().z, 4.f, 1e-4f);
    EXPECT_NEAR(follow->dir.z, 1.f, 1e-5f);
    // Puts the target exactly on the camera, where normalising the zero offset would divide by
    // zero.
    target->transform()->SetPosition(cameraObject->transform()->position());
    Frames(1, 0.2f);  // on the target: no direction, no NaN
    EXPECT_EQ(follow->dir, Vector3::zero());

    // The look-at state only turns.
    auto* look = GameObject::Create("LookState")->AddComponent<LookAtCamera>();
    look->lookOffset = Vector3(0, 90, 0);
    look->lookSpeed = 100.f;
    controller->AnyCamera(look, nullptr);
    const Vector3 before = cameraObject->transform()->position();
    target->transform()->SetPosition({50, 50, 50});
    // Speed 100 times 0.2 s is 20, so the turn also completes in one frame. The expected yaw is
    // lookOffset's 90 degrees, not a heading worked out from the target's position.
    Frames(1, 0.2f);
    EXPECT_EQ(cameraObject->transform()->position(), before);
    EXPECT_NEAR(
        Quaternion::Angle(cameraObject->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.f,
        0.1f);
}

}  // namespace
