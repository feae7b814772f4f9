/*
 * Drives a Joystick with fed pointer input and reads back its direction, the knob's offset and
 * where the base is. Make builds the scene and runs a frame, after which a test changes settings,
 * presses and runs another frame before reading. Expected values start from the offset to the base
 * centre divided by the radius of 100 canvas units and cut to length one; axis choice, dead zone
 * and snapping then alter it.
 */
#include "engine/ui/Joystick.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/UiFixture.h"

namespace {
// A full-screen touch area holding the stick; the base ring is 200 × 200 canvas units (radius
// 100) at the screen's centre, the knob a child of it.
class JoystickTest : public UiTest {
protected:
    // The type and both rects are set before the frame, because Start lays the stick out from
    // them. The result is also kept in stick, where the tests and the helpers below read it.
    Joystick* Make(JoystickType type) {
        GameObject* canvas = MakeCanvas();
        GameObject* area = MakeElement(canvas, "Area", {0.f, 0.f}, {720.f, 1280.f});
        GameObject* base = MakeElement(area, "Base", {0.f, 0.f}, {200.f, 200.f}, false);
        GameObject* knob = MakeElement(base, "Knob", {0.f, 0.f}, {80.f, 80.f}, false);
        stick = area->AddComponent<Joystick>();
        stick->joystickType = type;
        stick->background = base->GetComponent<RectTransform>();
        stick->handle = knob->GetComponent<RectTransform>();
        Frames(1);  // Start lays the stick out
        return stick;
    }
    Vector2 BaseCentre() const {
        Vector3 p = stick->background->transform()->position();
        return {p.x, p.y};
    }
    bool BaseShown() const { return stick->background->gameObject()->activeSelf(); }

    // Replaced by each Make. Loops that call Engine::Reset must call Make again before touching
    // it, as the old stick belongs to the scene that was reset.
    Joystick* stick = nullptr;
};

TEST_F(JoystickTest, InputIsTheOffsetInRadiiCappedAtOne) {
    Make(JoystickType::Fixed);
    Vector2 c = FromCentre(0.f, 0.f);
    feed().PointerDown({c.x + 50.f, c.y});
    Frames(1);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.f);
    EXPECT_EQ(stick->handle->anchoredPosition(), Vector2(50.f, 0.f));

    feed().PointerMove({c.x + 300.f, c.y + 400.f});  // 5 radii out, along (3, 4)
    Frames(1);
    // The offset (300, 400) is 500 long, so it becomes (0.6, 0.8). Capping each axis by itself
    // would give (1, 1) and lose the direction.
    EXPECT_NEAR(stick->Horizontal(), 0.6f, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), 0.8f, 1e-5f);
    EXPECT_EQ(BaseCentre(), c);  // a fixed base never moves

    feed().PointerUp({c.x + 300.f, c.y + 400.f});
    Frames(1);
    EXPECT_EQ(stick->Direction(), Vector2(0.f, 0.f));
    EXPECT_EQ(stick->handle->anchoredPosition(), Vector2(0.f, 0.f));
    EXPECT_TRUE(BaseShown());
}

TEST_F(JoystickTest, DeadZoneAndAxisOptions) {
    struct Case {
        float deadZone;
        AxisOptions axes;
        Vector2 offset;  // pixels from the base centre
        Vector2 expected;
    };
    // The dead zone is compared with the length of what the axis choice leaves: in the last case
    // (0.4, 0.9) is 0.98 long, but only 0.4 is kept and that is under 0.5. The offsets are all
    // shorter than the radius, so the cap plays no part.
    const Case cases[] = {
        {0.3f, AxisOptions::Both, {20.f, 20.f}, {0.f, 0.f}},  // |0.28| inside the dead zone
        {0.3f, AxisOptions::Both, {30.f, 0.f}, {0.f, 0.f}},   // at the edge: still zero
        {0.3f, AxisOptions::Both, {40.f, 0.f}, {0.4f, 0.f}},  // outside: not rescaled
        {0.f, AxisOptions::Horizontal, {30.f, 90.f}, {0.3f, 0.f}},
        {0.f, AxisOptions::Vertical, {30.f, -90.f}, {0.f, -0.9f}},
        {0.5f, AxisOptions::Horizontal, {40.f, 90.f}, {0.f, 0.f}},  // only the kept axis counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.y);
        Engine::Reset();
        UiTest::SetUp();
        Make(JoystickType::Fixed);
        stick->deadZone = c.deadZone;
        stick->axisOptions = c.axes;
        Vector2 at = FromCentre(c.offset.x, c.offset.y);
        feed().PointerDown(at);
        Frames(1);
        EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-5f);
        EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-5f);
    }
}

TEST_F(JoystickTest, SnappingPicksOneOfEightDirections) {
    struct Case {
        AxisOptions axes;
        Vector2 offset;
        Vector2 expected;
    };
    // 17° off the axis still counts as left while 31° is a diagonal; eight equal sectors would
    // meet at 22.5°. A diagonal is (1, 1), so its length is above one.
    const Case cases[] = {
        {AxisOptions::Both, {60.f, 10.f}, {1.f, 0.f}},      // 9.5° off the x axis
        {AxisOptions::Both, {40.f, 40.f}, {1.f, 1.f}},      // diagonal
        {AxisOptions::Both, {-10.f, 60.f}, {0.f, 1.f}},     // near straight up
        {AxisOptions::Both, {-50.f, -30.f}, {-1.f, -1.f}},  // 31° below the left axis
        {AxisOptions::Both, {-50.f, -15.f}, {-1.f, 0.f}},   // 17° below it
        {AxisOptions::Horizontal, {5.f, 0.f}, {1.f, 0.f}},  // one axis: just the sign
        {AxisOptions::Vertical, {0.f, -5.f}, {0.f, -1.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.y);
        Engine::Reset();
        UiTest::SetUp();
        Make(JoystickType::Fixed);
        stick->snapX = stick->snapY = true;
        stick->axisOptions = c.axes;
        feed().PointerDown(FromCentre(c.offset.x, c.offset.y));
        Frames(1);
        EXPECT_EQ(stick->Direction(), c.expected);
    }
    // Snapping one axis leaves the other analogue.
    stick->snapY = false;
    stick->axisOptions = AxisOptions::Both;
    // The finger of the last case is still down, so a move is enough. 50 snaps to 1, while 20 of
    // 100 stays 0.2.
    feed().PointerMove(FromCentre(50.f, 20.f));
    Frames(1);
    EXPECT_EQ(stick->Horizontal(), 1.f);
    EXPECT_NEAR(stick->Vertical(), 0.2f, 1e-5f);
}

TEST_F(JoystickTest, FloatingBaseAppearsUnderTheFingerAndHidesOnRelease) {
    Make(JoystickType::Floating);
    EXPECT_FALSE(BaseShown());
    Vector2 at = FromCentre(-200.f, -300.f);
    feed().PointerDown(at);
    Frames(1);
    EXPECT_TRUE(BaseShown());
    EXPECT_EQ(BaseCentre(), at);
    // The base was centred on the finger, so the press alone gives no input.
    EXPECT_EQ(stick->Direction(), Vector2(0.f, 0.f));
    feed().PointerMove({at.x, at.y + 250.f});
    Frames(1);
    EXPECT_EQ(stick->Direction(), Vector2(0.f, 1.f));
    EXPECT_EQ(BaseCentre(), at);  // floating: placed once, then still
    feed().PointerUp({at.x, at.y + 250.f});
    Frames(1);
    EXPECT_FALSE(BaseShown());
    EXPECT_EQ(stick->Direction(), Vector2(0.f, 0.f));
}

TEST_F(JoystickTest, DynamicBaseFollowsTheFingerPastTheThreshold) {
    Make(JoystickType::Dynamic);
    Vector2 at = FromCentre(0.f, 0.f);
    feed().PointerDown(at);
    Frames(1);
    feed().PointerMove({at.x + 200.f, at.y});  // twice the radius
    Frames(1);
    // The finger is 200 away and the base follows by what exceeds the radius, 200 - 100 = 100.
    // That leaves an offset of exactly one radius.
    EXPECT_EQ(BaseCentre(), Vector2(at.x + 100.f, at.y));  // one radius towards the finger
    EXPECT_EQ(stick->Direction(), Vector2(1.f, 0.f));
    feed().PointerMove({at.x + 150.f, at.y});  // back inside the rim
    Frames(1);
    // The base does not go back: the finger at 150 is 50 from the base at 100, which gives 0.5.
    EXPECT_EQ(BaseCentre(), Vector2(at.x + 100.f, at.y));
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
}

TEST_F(JoystickTest, RadiusScalesWithTheCanvas) {
    // Set before Make, so the canvas is built at this size. The radius of 100 units is 200 pixels
    // here, and 100 pixels are half of it.
    Screen::SetSize(1440, 2560);  // scale factor 2
    Make(JoystickType::Fixed);
    feed().PointerDown(FromCentre(100.f, 0.f));
    Frames(1);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
}

TEST_F(JoystickTest, HidingTheStickUnderAFingerReleasesIt) {
    auto* s = Make(JoystickType::Floating);
    feed().PointerDown(FromCentre(0.f, 0.f));
    Frames(1);
    feed().PointerMove(FromCentre(90.f, 0.f));
    Frames(1);
    // A zero after hiding proves something only if the stick was pushed before.
    ASSERT_GT(s->Horizontal(), 0.f);
    s->gameObject()->SetActive(false);
    // No frame has run since SetActive, so the reset has to happen in the deactivation itself.
    EXPECT_EQ(s->Direction(), Vector2(0.f, 0.f));
    EXPECT_FALSE(s->isPressed());
    s->gameObject()->SetActive(true);
    feed().PointerMove(FromCentre(-90.f, 0.f));
    Frames(1);
    EXPECT_EQ(s->Direction(), Vector2(0.f, 0.f));  // the old finger does not steer it again
}

TEST_F(JoystickTest, FloatingJoystickStartsFloatingAndIsRegistered) {
    // No frame is run and no rects are set, so the type has to be in place once AddComponent
    // returns.
    auto* f = GameObject::Create("stick")->AddComponent<FloatingJoystick>();
    EXPECT_EQ(f->joystickType, JoystickType::Floating);
    const TypeInfo* t = Registry::Get().Find("FloatingJoystick");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsA("Joystick"));
    // snapX is a member of Joystick, so finding it here shows that the lookup covers inherited
    // fields.
    EXPECT_NE(t->FindField("snapX"), nullptr);
}
}  // namespace
