/*
 * Checks where rects land on screen from anchors, pivot, size and offset, and how canvas scale and
 * the layout pass react when the screen or the set of elements changes. The numbers assume a
 * screen of 720 × 1280 at scale 1 with its origin at the bottom left, unless a test sets another
 * size. After a resize a frame is run so that the elements are placed again.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/Objects.h"
#include "engine/ui/CanvasUtility.h"
#include "engine/ui/EventSystem.h"

namespace {
using RectTransformTest = UiTest;

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectOnScreen) {
    GameObject* canvas = MakeCanvas();
    struct Case {
        const char* name;
        // sizeDelta is added to the span between the anchors: where they coincide it is the size
        // itself, while the stretched case gets 720 - 40 = 680.
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        // Left, bottom, width, height. For the top-right case: 720 - 10 - 100 = 610 and 1280 - 20
        // - 50 = 1210.
        Rect expected;  // screen pixels
    };
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100.f, 50.f},
         {0.f, 0.f},
         {310.f, 615.f, 100.f, 50.f}},
        {"top-right corner, pivot at its corner",
         {1.f, 1.f},
         {1.f, 1.f},
         {1.f, 1.f},
         {100.f, 50.f},
         {-10.f, -20.f},
         {610.f, 1210.f, 100.f, 50.f}},
        {"stretched across the bottom with margins",
         {0.f, 0.f},
         {1.f, 0.f},
         {0.5f, 0.f},
         {-40.f, 120.f},
         {0.f, 30.f},
         {20.f, 30.f, 680.f, 120.f}},
        {"full screen",
         {0.f, 0.f},
         {1.f, 1.f},
         {0.5f, 0.5f},
         {0.f, 0.f},
         {0.f, 0.f},
         {0.f, 0.f, 720.f, 1280.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = MakeElement(canvas, c.name, {0.f, 0.f}, c.sizeDelta, false);
        auto* rt = go->GetComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        // Comes last, because the offset is measured from the anchors to the pivot.
        rt->SetAnchoredPosition(c.anchored);
        EXPECT_EQ(rt->worldRect(), c.expected);
        EXPECT_EQ(rt->anchoredPosition(), c.anchored);
    }
}

TEST_F(RectTransformTest, CornerAnchoredElementStaysInItsCornerWhenTheScreenResizes) {
    GameObject* canvas = MakeCanvas();
    auto* rt = MakeElement(canvas, "Coins", {0.f, 0.f}, {100.f, 40.f}, false)
                   ->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {1.f, 1.f};
    rt->SetAnchoredPosition({-10.f, -10.f});
    Screen::SetSize(720, 1560);  // a taller phone: same width, scale stays 1
    Frames(1);
    // The top edge stays 10 below the screen's: 1560 - 10 - 40 = 1510.
    EXPECT_EQ(rt->worldRect(), Rect(610.f, 1510.f, 100.f, 40.f));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-10.f, -10.f));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    GameObject* canvas = MakeCanvas();
    auto* rt =
        MakeElement(canvas, "Coin", {0.f, 0.f}, {10.f, 10.f}, false)->GetComponent<RectTransform>();
    // With the anchors in the bottom left corner the anchored position equals the pixel position.
    // No frame is run below: the reading follows the transform at once.
    rt->anchorMin = rt->anchorMax = {0.f, 0.f};
    rt->transform()->SetPosition({100.f, 200.f, 0.f});  // world = screen pixels
    EXPECT_EQ(rt->anchoredPosition(), Vector2(100.f, 200.f));
    rt->transform()->SetLocalPosition({0.f, 0.f, 0.f});  // the parent's pivot: the centre
    EXPECT_EQ(rt->anchoredPosition(), Vector2(360.f, 640.f));
}

TEST_F(RectTransformTest, LayoutFollowsElementsSwitchedOffOnAndDestroyed) {
    // The layout pass works from the elements that are live now: one destroyed must have left
    // it, one switched off is skipped and is placed again when it comes back.
    GameObject* canvas = MakeCanvas();
    // Taken with the canvas already there, so it includes the canvas's own entries.
    const size_t before = EventSystem::Instance().layoutCount();
    RectTransform* rects[3];
    for (int i = 0; i < 3; ++i) {
        GameObject* e =
            MakeElement(canvas, "Corner" + std::to_string(i), {0.f, 0.f}, {100.f, 40.f}, false);
        rects[i] = e->GetComponent<RectTransform>();
        rects[i]->anchorMin = rects[i]->anchorMax = rects[i]->pivot = {1.f, 1.f};
        rects[i]->SetAnchoredPosition({-10.f, -10.f - 50.f * static_cast<float>(i)});
    }
    Frames(1);
    EXPECT_EQ(EventSystem::Instance().layoutCount(), before + 3);
    Destroy(rects[1]->gameObject());
    rects[2]->gameObject()->SetActive(false);
    Frames(1);
    // Only Corner0 is left of the three: one is destroyed and the one switched off is not counted.
    EXPECT_EQ(EventSystem::Instance().layoutCount(), before + 1);

    Screen::SetSize(720, 1560);
    Frames(1);
    EXPECT_EQ(rects[0]->worldRect(), Rect(610.f, 1510.f, 100.f, 40.f));
    // It stood at 1280 - 110 - 40 = 1130 and rides along with the canvas centre, which moves from
    // 640 to 780, hence 1270. Placed anew it is at 1560 - 110 - 40 = 1410.
    EXPECT_EQ(rects[2]->worldRect(), Rect(610.f, 1270.f, 100.f, 40.f))
        << "switched off: moved with the canvas, not re-anchored";
    rects[2]->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(rects[2]->worldRect(), Rect(610.f, 1410.f, 100.f, 40.f)) << "back: placed again";

    Destroy(canvas);
    Frames(1);
    EXPECT_EQ(EventSystem::Instance().layoutCount(), before - 2) << "the canvas and its own rect";
}

TEST_F(RectTransformTest, CanvasScaleFollowsTheScreen) {
    struct Case {
        int w, h;
        // 0 follows the width and 1 the height, against 720 × 1280. In between, the two ratios are
        // blended as powers: for 720 × 2560 that is 1^0.5 * 2^0.5 = 1.414, not the average 1.5.
        float match;
        float expected;
    };
    const Case cases[] = {
        {720, 1280, 0.f, 1.f},        {1440, 2560, 0.f, 2.f},         {1080, 2340, 0.f, 1.5f},
        {1080, 2340, 1.f, 1.828125f}, {720, 2560, 0.5f, 1.41421356f},
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        GameObject* go = MakeCanvas();
        auto* canvas = go->GetComponent<Canvas>();
        canvas->matchWidthOrHeight = c.match;
        // The match value was changed after the canvas was built and no frame runs here, so this
        // call has to bring the scale up to date.
        canvas->Apply();
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f) << c.w << "x" << c.h;
        // The canvas rectangle is the screen in canvas units.
        EXPECT_NEAR(canvas->rectTransform()->sizeDelta.x * canvas->scaleFactor(), c.w, 1e-3f);
        EXPECT_EQ(canvas->rectTransform()->worldRect(),
                  Rect(0.f, 0.f, static_cast<float>(c.w), static_cast<float>(c.h)));
    }
}

TEST_F(RectTransformTest, WorldToCanvasPointUsesTheCanvasSize) {
    auto* rt = MakeCanvas()->GetComponent<RectTransform>();
    auto viewport = [](const Vector3& p) { return Vector3(p.x, p.y, 5.f); };  // stand-in camera
    struct Case {
        Vector3 world, expected;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 0.f}, {0.f, 0.f, 0.f}},
        {{0.f, 0.f, 0.f}, {-360.f, -640.f, 0.f}},
        {{1.f, 0.75f, 0.f}, {360.f, 320.f, 0.f}},
    };
    for (const auto& c : cases) {
        // The viewport point is shifted by a half and multiplied by the canvas size: (1 - 0.5) *
        // 720 = 360 and (0.75 - 0.5) * 1280 = 320. The depth of 5 does not reach the result.
        EXPECT_EQ(CanvasUtility::WorldToCanvasPoint(viewport, *rt, c.world), c.expected);
    }
    // An empty projection gives the zero point instead of being called.
    EXPECT_EQ(CanvasUtility::WorldToCanvasPoint({}, *rt, {1.f, 1.f, 1.f}), Vector3(0.f, 0.f, 0.f));
}
}  // namespace
