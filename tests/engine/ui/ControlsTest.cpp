/*
 * Checks UI controls by their visible results: the shape of a filled image, the value of a slider,
 * the state of toggles and the position of a scrolled list. Some tests call setters directly;
 * others feed pointer events and then step a frame so that the control reacts to them. Change
 * events are collected in vectors, which shows both their order and that none came where nothing
 * changed. Positions passed to FromCentre are offsets from the centre, where the tested elements
 * are placed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace {
using ControlsTest = UiTest;
// Compares false with any number, so a clamp made of plain comparisons can let it through; the
// cases below use it to test for that.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Covers values below, inside and above the range, and NaN, which has to come out as 0.
TEST_F(ControlsTest, FillAmountStaysWithinZeroAndOne) {
    auto* image =
        MakeElement(MakeCanvas(), "Bar", {0.f, 0.f}, {100.f, 10.f})->GetComponent<Image>();
    struct Case {
        float in, out;
    };
    for (const Case c : {Case{-1.f, 0.f}, Case{0.25f, 0.25f}, Case{1.7f, 1.f}, Case{kNaN, 0.f}}) {
        image->SetFillAmount(c.in);
        EXPECT_EQ(image->fillAmount(), c.out) << c.in;
    }
    // Stepping down by 0.1 from 1 ends at exactly 0, never below.
    image->SetFillAmount(1.f);
    // Twelve steps, two more than needed: 0.1 is not exact in binary, so ten subtractions need not
    // land on 0, and the clamp has to settle the rest.
    for (int i = 0; i < 12; ++i)
        image->SetFillAmount(image->fillAmount() - 0.1f);
    EXPECT_EQ(image->fillAmount(), 0.f);
}

// The element is 200 by 100 around its centre, so its corners lie at x = ±100 and y = ±50.
TEST_F(ControlsTest, FilledShapeFollowsMethodAndOrigin) {
    auto* image =
        MakeElement(MakeCanvas(), "Fill", {0.f, 0.f}, {200.f, 100.f})->GetComponent<Image>();
    image->type = ImageType::Filled;
    using V = std::vector<Vector2>;
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        V expected;
    };
    // The points are worked out from the rectangle. A quarter from the right is 50 of 200 wide, so
    // it starts at x = 50. An eighth of a full turn is 45 degrees, which from the top meets the
    // upper edge as far sideways as the half height, at x = -50.
    const Case cases[] = {
        {"horizontal from the right",
         FillMethod::Horizontal,
         1,
         true,
         0.25f,
         {{50.f, -50.f}, {50.f, 50.f}, {100.f, 50.f}, {100.f, -50.f}}},
        {"vertical from the bottom",
         FillMethod::Vertical,
         0,
         true,
         0.5f,
         {{-100.f, -50.f}, {-100.f, 0.f}, {100.f, 0.f}, {100.f, -50.f}}},
        {"radial 360 from the bottom, clockwise, a quarter",
         FillMethod::Radial360,
         0,
         true,
         0.25f,
         {{0.f, 0.f}, {0.f, -50.f}, {-100.f, -50.f}, {-100.f, 0.f}}},
        {"radial 360 from the top, counter-clockwise, an eighth",
         FillMethod::Radial360,
         2,
         false,
         0.125f,
         {{0.f, 0.f}, {0.f, 50.f}, {-50.f, 50.f}}},
        {"radial 90 from the bottom left, half",
         FillMethod::Radial90,
         0,
         true,
         0.5f,
         {{-100.f, -50.f}, {-100.f, 50.f}, {0.f, 50.f}}},
        {"radial 180 from the bottom, half",
         FillMethod::Radial180,
         0,
         true,
         0.5f,
         {{0.f, -50.f}, {-100.f, -50.f}, {-100.f, 50.f}, {0.f, 50.f}}},
        {"empty", FillMethod::Radial360, 0, true, 0.f, {}},
        {"origin out of range reads as 0",
         FillMethod::Horizontal,
         7,
         true,
         0.5f,
         {{-100.f, -50.f}, {-100.f, 50.f}, {0.f, 50.f}, {0.f, -50.f}}},
    };
    for (const auto& c : cases) {
        // All rows share one image, so each row sets the method, origin, direction and amount
        // anew.
        SCOPED_TRACE(c.name);
        image->fillMethod = c.method;
        image->SetFillOrigin(c.origin);
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        V got = image->VisibleShape();
        // Stops before the loop if the sizes differ, which keeps the index within both lists. The
        // points are compared in order, so the first corner and the direction round the shape
        // count too.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-3f) << i;
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-3f) << i;
        }
    }
    image->type = ImageType::Simple;
    image->SetFillAmount(0.f);
    EXPECT_EQ(image->VisibleShape().size(), 4u);  // fill only matters for Filled images
}

// The range holds for reversed limits and for rounding as well as for plain values.
TEST_F(ControlsTest, SliderKeepsItsValueInRange) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. In the last row 0.5 would
    // round to 0, which lies below the minimum, so the result is 1.
    const Case cases[] = {
        {0.f, 1.f, false, 1.5f, 1.f},  {0.f, 1.f, false, -2.f, 0.f},
        {0.f, 10.f, true, 2.5f, 2.f},  {0.f, 10.f, true, 3.5f, 4.f},
        {0.f, 10.f, true, 9.7f, 10.f}, {5.f, 1.f, false, 3.f, 3.f},  // reversed range
        {5.f, 1.f, false, 9.f, 5.f},   {0.f, 1.f, false, kNaN, 0.f},
        {0.5f, 2.5f, true, 0.5f, 1.f},  // rounding must not leave the range
    };
    auto* slider = GameObject::Create("Slider")->AddComponent<Slider>();
    // The slider is reused, so the limits and the rounding mode are set before the value that they
    // are to restrict.
    for (const auto& c : cases) {
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST_F(ControlsTest, SliderReportsChangesOnlyAndShrinkingTheRangeReClamps) {
    auto* slider = GameObject::Create("Slider")->AddComponent<Slider>();
    std::vector<float> seen;
    slider->onValueChanged += [&](float v) { seen.push_back(v); };
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValueWithoutNotify(0.8f);
    slider->SetMaxValue(0.6f);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.6f}));
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.f);
}

TEST_F(ControlsTest, SliderFilledByGrowingStepsReachesExactlyOne) {
    // The loading cover adds 0.001, 0.002, … and stops when the value is exactly 1.
    auto* slider = GameObject::Create("Loading")->AddComponent<Slider>();
    float step = 0.f;
    int steps = 0;
    // The step limit ends the loop if the value never equals 1. The steps add up to 0.001 × n(n +
    // 1) / 2: 0.99 after 44 and 1.035 after 45, which the clamp turns into exactly 1.
    while (slider->value() != 1.f && steps < 1000) {
        step += 0.001f;
        slider->SetValue(slider->value() + step);
        ++steps;
    }
    EXPECT_EQ(steps, 45);
}

// The slider is 400 wide, so an offset of 100 from the centre is (200 + 100) / 400 = 0.75 along
// it.
TEST_F(ControlsTest, SliderFollowsAFingerAndMovesItsFill) {
    GameObject* go = MakeElement(MakeCanvas(), "Slider", {0.f, 0.f}, {400.f, 40.f});
    auto* slider = go->AddComponent<Slider>();
    GameObject* area = MakeElement(go, "Fill Area", {0.f, 0.f}, {400.f, 40.f}, false);
    // Has no size of its own; the slider shows its value by moving the fill's right anchor.
    auto* fill = MakeElement(area, "Fill", {0.f, 0.f}, {0.f, 0.f})->GetComponent<RectTransform>();
    slider->fillRect = fill;
    feed().PointerDown(FromCentre(100.f, 0.f));  // three quarters along
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.75f);
    feed().PointerMove(FromCentre(-300.f, 0.f));  // past the start
    Frames(1);
    EXPECT_EQ(slider->value(), 0.f);
    // Switched off while the finger is still down. The move to the centre would otherwise set 0.5.
    slider->interactable = false;
    feed().PointerMove(FromCentre(0.f, 0.f));
    Frames(1);
    EXPECT_EQ(slider->value(), 0.f);
}

// A new toggle is on, so two taps give off and then on. The steps after that must add nothing to
// the list.
TEST_F(ControlsTest, ToggleFlipsOnClickAndReportsChanges) {
    auto* toggle =
        MakeElement(MakeCanvas(), "Sound", {0.f, 0.f}, {100.f, 100.f})->AddComponent<Toggle>();
    std::vector<bool> seen;
    toggle->onValueChanged += [&](bool on) { seen.push_back(on); };
    EXPECT_TRUE(toggle->isOn());
    Tap(FromCentre(0.f, 0.f));
    Tap(FromCentre(0.f, 0.f));
    toggle->SetIsOn(true);  // no change, no event
    toggle->SetIsOnWithoutNotify(false);
    toggle->interactable = false;
    Tap(FromCentre(0.f, 0.f));
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(toggle->isOn());
}

// A group without allowSwitchOff keeps one toggle on, first by choosing one at the start and later
// by refusing to let the last one go off.
TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    auto* group = GameObject::Create("Tabs")->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("T" + std::to_string(i));
        auto* toggle = go->AddComponent<Toggle>();
        // Silent, and done before the toggle joins, so the group finds nothing on when it starts.
        toggle->SetIsOnWithoutNotify(false);
        toggle->group = group;
        toggle->OnEnable();  // joins the group now that it is set
        toggle->onValueChanged +=
            [&seen, i](bool on) { seen.push_back(std::to_string(i) + (on ? "+" : "-")); };
        t.push_back(toggle);
    }
    Frames(1);  // the group starts: with nothing on, the first goes on
    EXPECT_TRUE(t[0]->isOn());
    // Turns the first toggle off as well, and the log shows that its "0-" comes before "2+".
    t[2]->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{t[2]});
    t[2]->SetIsOn(false);  // the last one on stays on
    EXPECT_TRUE(t[2]->isOn());
    group->allowSwitchOff = true;
    t[2]->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    // The refused switch-off leaves no trace here: "2-" appears once, from the call after
    // switching off was allowed.
    EXPECT_EQ(seen, (std::vector<std::string>{"0+", "0-", "2+", "2-"}));
}

// A 200-high viewport over a 1000-high list anchored at its top.
class ScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* view = MakeElement(MakeCanvas(), "View", {0.f, 0.f}, {300.f, 200.f});
        scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        GameObject* c = MakeElement(view, "Content", {0.f, 0.f}, {300.f, 1000.f}, false);
        content = c->GetComponent<RectTransform>();
        // Anchor and pivot both sit at the top middle, so an anchored position of zero lines up
        // the top of the list with the top of the view.
        content->anchorMin = content->anchorMax = {0.5f, 1.f};
        content->pivot = {0.5f, 1.f};
        content->SetAnchoredPosition({0.f, 0.f});
        scroll->content = content;
    }
    // World height of the list's upper edge, which rises as the list scrolls towards its end.
    float ContentTop() const { return content->worldRect().yMax(); }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollTest, NormalisedPositionMovesTheContent) {
    const float viewTop = 640.f + 100.f;
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);  // at the top
    scroll->SetVerticalNormalizedPosition(0.f);
    EXPECT_FLOAT_EQ(ContentTop(), viewTop + 800.f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(ContentTop(), viewTop + 400.f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
    scroll->SetVerticalNormalizedPosition(3.f);  // clamped movement stops at the end
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);
}

// Dragging up by 200 of the 800 takes the position from 1 down to 0.75; dragging far the other way
// stops at 1.
TEST_F(ScrollTest, DraggingScrollsWithinTheEnds) {
    std::vector<Vector2> seen;
    scroll->onValueChanged += [&](Vector2 p) { seen.push_back(p); };
    Frames(1);
    feed().PointerDown(FromCentre(0.f, 0.f));
    Frames(1);
    feed().PointerMove(FromCentre(0.f, 200.f));  // drag the list up by 200
    Frames(1);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.75f);
    feed().PointerMove(FromCentre(0.f, -500.f));  // far past the top
    Frames(1);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);
    feed().PointerUp(FromCentre(0.f, -500.f));
    Frames(1);
    EXPECT_FALSE(scroll->isDragging());
    // Just the two moves report a change; pressing and releasing do not.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0].y, 0.75f);
    EXPECT_FLOAT_EQ(seen[1].y, 1.f);
}

// Changes must pass both ways between the bar and the view.
TEST_F(ScrollTest, ScrollbarAndViewStayInStep) {
    auto* bar = GameObject::Create("Bar")->AddComponent<Scrollbar>();
    bar->direction = ScrollbarDirection::BottomToTop;
    scroll->verticalScrollbar = bar;
    scroll->OnDisable();
    scroll->OnEnable();  // picks up the bar
    bar->SetValue(0.25f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.25f);
    scroll->SetVerticalNormalizedPosition(0.6f);
    // The view follows the bar at once, but the bar is checked after a frame has been stepped.
    Frames(1);
    EXPECT_FLOAT_EQ(bar->value(), 0.6f);
    // The handle shows how much of the list is visible: 200 / 1000.
    EXPECT_FLOAT_EQ(bar->size(), 0.2f);
}
}  // namespace
