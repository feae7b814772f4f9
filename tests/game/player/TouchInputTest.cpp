/*
 * Feeds synthetic pointer events through the input system and checks what the three touch readers
 * make of them. InputController is a component, so each press, move or release needs a tick before
 * the "Horizontal" axis shows it. DragInput is a plain object that reads the current frame's input
 * when Calculate is called, so the tests tick first and calculate after. JoyStickInput takes its
 * pointer positions directly and needs no frames.
 */
#include <cmath>

#include "engine/input/Input.h"
#include "game/player/DragInput.h"
#include "game/player/InputController.h"
#include "game/player/JoyStickInput.h"
#include "tests/game/player/PlayerTest.h"

using CharacterController3::DragInput;
using CharacterController3::InputController;
using CharacterController3::JoyStickInput;

namespace {

struct TouchInputTest : PlayerTest {
    // Screen is 720 wide by default: half a screen is 360 pixels.
    InputController* MakeController(bool swerve) {
        auto* c = GameObject::Create("TouchArea")->AddComponent<InputController>();
        c->IsSwerl = swerve;
        // At 60 frames a second a decay rate of 6 takes 6 / 60 = 0.1 of the axis away per frame.
        c->DeScenctivity = 6.f;
        return c;
    }
    // A press that began on the controller's element (the UI reports it).
    void PressOn(InputController* c, Vector2 at) {
        // The flag is set before the tick, so the controller finds it in the same frame as the
        // press. Without it the drag counts as begun elsewhere.
        c->IsInside = true;
        feed().PointerDown(at);
        Frames(1);
    }
    static float Axis() { return Input::GetAxis("Horizontal"); }
};

struct DragCase {
    const char* name;
    float dx;  // pixels
    float expected;
};

TEST_F(TouchInputTest, DragSetsTheAxisInHalfScreenUnitsClampedToOne) {
    // Expected values are pixels over the 720 width: 360 gives 0.5, 1000 gives about 1.39 and is
    // clamped to 1, and 5 gives about 0.007, which falls under the 0.01 snap.
    const DragCase cases[] = {
        {"tap without movement", 0.f, 0.f},
        {"half a screen to the right", 360.f, 0.5f},
        {"half a screen to the left", -360.f, -0.5f},
        {"wider than the screen", 1000.f, 1.f},
        {"below the 0.01 snap", 5.f, 0.f},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new engine and controller so that no drag carries over. The input
        // system has to be added again after the reset, as SetUp does.
        Engine::Reset();
        Engine::Get().AddSystem(&InputSystem::Instance());
        InputController* ctl = MakeController(false);
        Frames(1);
        PressOn(ctl, {100.f, 400.f});
        feed().PointerMove({100.f + c.dx, 400.f});
        Frames(1);
        EXPECT_NEAR(Axis(), c.expected, 1e-5f);
        EXPECT_NEAR(ctl->m_Dir.x, c.expected, 1e-5f);
        feed().PointerUp({100.f + c.dx, 400.f});
        Frames(1);
    }
}

TEST_F(TouchInputTest, ReleasedAxisDecaysGeometricallyAndSnapsToZero) {
    InputController* ctl = MakeController(false);
    Frames(1);
    PressOn(ctl, {100.f, 400.f});
    feed().PointerMove({460.f, 400.f});
    Frames(1);
    ASSERT_NEAR(Axis(), 0.5f, 1e-5f);
    feed().PointerUp({460.f, 400.f});
    ctl->IsInside = false;  // the UI's pointer up
    // k is 0.1, so the axis runs 0.5, 0.45, 0.405 and so on. It drops below 0.01 on the 38th frame
    // and snaps to 0, well inside the loop's limit of 200. The expected value repeats the same
    // steps, snap included, so the two can be compared frame by frame.
    float k = kDt * ctl->DeScenctivity;
    float expected = 0.5f;
    for (int i = 0; i < 200 && expected != 0.f; ++i) {
        Frames(1);
        expected = expected * (1.f - k);
        if (std::fabs(expected) < 0.01f) expected = 0.f;
        ASSERT_NEAR(Axis(), expected, 1e-4f) << "frame " << i;
    }
    EXPECT_EQ(Axis(), 0.f);
}

TEST_F(TouchInputTest, DragThatBeganOutsideTheElementOnlyDecays) {
    InputController* ctl = MakeController(false);
    // A leftover value is needed to tell decay from being ignored: the 600 pixel move below would
    // raise it if the drag were accepted.
    ctl->Dir = {0.4f, 0.f};  // left over from an earlier drag
    Frames(1);
    float before = ctl->Dir.x;
    feed().PointerDown({100.f, 400.f});  // IsInside stays false
    Frames(1);
    feed().PointerMove({700.f, 400.f});
    Frames(1);
    EXPECT_LT(ctl->Dir.x, before);
    EXPECT_GE(ctl->Dir.x, 0.f);
    EXPECT_FALSE(ctl->TouchnHold);
}

TEST_F(TouchInputTest, SwerveModeFadesWhileTheFingerRests) {
    InputController* ctl = MakeController(true);
    ctl->Scenctivity = 8.f;
    Frames(1);
    PressOn(ctl, {100.f, 400.f});
    feed().PointerMove({300.f, 400.f});
    Frames(1);
    float moving = Axis();
    EXPECT_GT(moving, 0.f);
    // Two seconds of frames without movement bring the axis to exactly 0, though the finger is
    // still down.
    Frames(120);  // the finger stays put: the anchor catches up
    EXPECT_EQ(Axis(), 0.f);
}

TEST_F(TouchInputTest, InvertedAxisKeepsItsSignWhileDecaying) {
    InputController* ctl = MakeController(false);
    ctl->InvertX = true;
    Frames(1);
    PressOn(ctl, {100.f, 400.f});
    feed().PointerMove({460.f, 400.f});
    Frames(1);
    EXPECT_NEAR(Axis(), -0.5f, 1e-5f);
    feed().PointerUp({460.f, 400.f});
    ctl->IsInside = false;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        // Inversion must not be applied again to the value kept from the last frame, or the sign
        // would flip as it decays.
        EXPECT_LE(Axis(), 0.f) << "frame " << i;
    }
}

TEST_F(TouchInputTest, DisablingPublishesZero) {
    InputController* ctl = MakeController(false);
    Frames(1);
    PressOn(ctl, {100.f, 400.f});
    feed().PointerMove({460.f, 400.f});
    Frames(1);
    // No tick follows: the zero has to be published by the disabling itself, since a disabled
    // controller gets no further update to do it.
    ctl->SetEnabled(false);
    EXPECT_EQ(Axis(), 0.f);
}

TEST_F(TouchInputTest, DragInputReportsThisFramesMovementAndZeroOnTheDownFrame) {
    DragInput drag(2.f);
    feed().PointerDown({100.f, 100.f});
    Frames(1);
    drag.Calculate();
    EXPECT_EQ(drag.Horizontal(), 0.f);
    feed().PointerMove({136.f, 164.f});
    Frames(1);
    drag.Calculate();
    // The movement is scaled by the sensitivity of 2 over half the screen: 36 * 2 / 360 = 0.2
    // across and 64 * 2 / 640 = 0.2 up.
    EXPECT_NEAR(drag.Horizontal(), 36.f * 2.f / 360.f, 1e-6f);
    EXPECT_NEAR(drag.Vertical(), 64.f * 2.f / 640.f, 1e-6f);
    Frames(1);  // no movement since: this frame's movement is 0
    drag.Calculate();
    EXPECT_EQ(drag.Horizontal(), 0.f);
    feed().PointerMove({200.f, 164.f});
    Frames(1);
    drag.Calculate();
    // The release frame must read 0 even though the frame before it reported a movement of 64
    // pixels.
    feed().PointerUp({200.f, 164.f});
    Frames(1);
    drag.Calculate();
    EXPECT_EQ(drag.Horizontal(), 0.f);
    EXPECT_EQ(drag.Vertical(), 0.f);
}

// The finger goes down at (100, 100) and then moves to `finger`; `direction` and `base` are the
// expected results after that move.
struct StickCase {
    const char* name;
    bool isStatic;
    Vector2 finger;
    Vector2 direction;
    Vector2 base;
};

TEST_F(TouchInputTest, JoystickCapsTheDirectionAndADynamicBaseFollows) {
    const float r = 120.f;
    // With a radius of 120, a finger 60 away gives 60 / 120 = 0.5. At 240 away the direction is
    // capped at 1, and a dynamic base is dragged along to 340 - 120 = 220, while a static one
    // stays at 100.
    const StickCase cases[] = {
        {"inside the rim", false, {160.f, 100.f}, {0.5f, 0.f}, {100.f, 100.f}},
        {"dynamic at twice the radius", false, {340.f, 100.f}, {1.f, 0.f}, {220.f, 100.f}},
        {"static at twice the radius", true, {340.f, 100.f}, {1.f, 0.f}, {100.f, 100.f}},
        {"static, diagonal", true, {100.f, 400.f}, {0.f, 1.f}, {100.f, 100.f}},
    };
    for (const StickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The stick lives for one pass of the loop. Its constructor claims `instance` and its
        // destructor gives it up, which the check after the loop relies on.
        JoyStickInput stick(r, c.isStatic, true);
        EXPECT_EQ(JoyStickInput::instance, &stick);
        stick.PointerDown({100.f, 100.f, 0.f});
        stick.PointerUpdate({c.finger.x, c.finger.y, 0.f});
        EXPECT_NEAR(stick.JoystickDirection().x, c.direction.x, 1e-5f);
        EXPECT_NEAR(stick.JoystickDirection().y, c.direction.y, 1e-5f);
        EXPECT_LE(stick.JoystickDirection().magnitude(), 1.f + 1e-5f);
        EXPECT_NEAR(stick.JoystickPosition().x, c.base.x, 1e-4f);
        EXPECT_NEAR(stick.JoystickPosition().y, c.base.y, 1e-4f);
        // The handle position is relative to the base, so it is direction times radius, for
        // example 0.5 * 120 = 60.
        EXPECT_NEAR(stick.JoystickHandlePosition().x, c.direction.x * r, 1e-3f);
        stick.PointerUp({0.f, 0.f, 0.f});
        EXPECT_EQ(stick.JoystickDirection(), Vector2(0.f, 0.f));
    }
    EXPECT_EQ(JoyStickInput::instance, nullptr);
}

TEST_F(TouchInputTest, JoystickTouchStartsAtTheFingerOrKeepsTheLastDirection) {
    JoyStickInput reset(100.f, false, true);
    reset.m_JoystickDirection = {0.6f, 0.8f};
    reset.PointerDown({300.f, 300.f, 0.f});
    // With the reset on, (0.6, 0.8) keeps its heading but shrinks to length 0.05, which is (0.03,
    // 0.04). The base then lies 0.03 to the left of the finger.
    EXPECT_NEAR(reset.JoystickDirection().magnitude(), 0.05f, 1e-6f);
    EXPECT_NEAR(reset.JoystickPosition().x, 300.f - 0.03f, 1e-4f);

    JoyStickInput keep(100.f, false, false);
    keep.m_JoystickDirection = {1.f, 0.f};
    keep.PointerDown({300.f, 300.f, 0.f});
    // Without the reset the base is placed one full radius behind the finger, 300 - 1 * 100 = 200,
    // so the next update at the same point gives the old direction again.
    EXPECT_NEAR(keep.JoystickPosition().x, 200.f, 1e-4f);
    keep.PointerUpdate({300.f, 300.f, 0.f});  // same poll: direction kept
    EXPECT_NEAR(keep.JoystickDirection().x, 1.f, 1e-5f);
}

}  // namespace
