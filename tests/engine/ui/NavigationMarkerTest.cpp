/*
 * Checks how a marker is placed for a target in or out of view, first as plain arithmetic through
 * the static Place, then on a live marker with a camera and a target. The live test also follows
 * the list from All as the marker is hidden, switched off and destroyed.
 */
#include "engine/ui/NavigationMarker.h"

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiFixture.h"

namespace {

TEST(NavigationMarkerPlaceTest, InViewSitsOverTheTargetElseHeldAtTheEdgePointingTheWay) {
    struct Case {
        const char* what;
        Vector3 viewport;
        bool onScreen;
        Vector2 position;
        // Degrees, counter-clockwise from the right: 90 is up, 180 left, -90 down.
        float angle;
    };
    // A 720 × 1280 screen, 50 pixels kept clear at the edge.
    const Case cases[] = {
        {"centre", {0.5f, 0.5f, 10.f}, true, {360.f, 640.f}, 90.f},
        {"inside the margin", {0.05f, 0.5f, 10.f}, false, {50.f, 640.f}, 180.f},
        {"off to the right", {1.5f, 0.5f, 10.f}, false, {670.f, 640.f}, 0.f},
        {"far above", {0.5f, 4.f, 10.f}, false, {360.f, 1230.f}, 90.f},
        // (1080, 1920) pixels from the centre: it reaches the side edge before the top one.
        {"up and right",
         {2.f, 2.f, 10.f},
         false,
         {670.f, 640.f + 1920.f * (310.f / 1080.f)},
         60.642f},
        // Behind the camera the projection is mirrored: a point projected to the left is
        // really to the right.
        {"behind, projected left", {0.2f, 0.5f, -5.f}, false, {670.f, 640.f}, 0.f},
        {"straight behind", {0.5f, 0.5f, -5.f}, false, {360.f, 50.f}, -90.f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A target out of view is held where the line from the screen's centre meets the padded
        // edge. For (2, 2) the room is 310 by 590 pixels, so the smaller factor, 310 / 1080,
        // scales both axes. At 0.05 the target is 36 pixels in, less than 50, and so counts as out
        // of view.
        NavigationMarker::Placement p = NavigationMarker::Place(k.viewport, 720.f, 1280.f, 50.f);
        EXPECT_EQ(p.onScreen, k.onScreen);
        EXPECT_NEAR(p.position.x, k.position.x, 0.01f);
        EXPECT_NEAR(p.position.y, k.position.y, 0.01f);
        EXPECT_NEAR(p.arrowAngle, k.angle, 0.01f);
    }
}

TEST(NavigationMarkerPlaceTest, DegenerateScreensAndPaddingStayFinite) {
    // With no width or height the offset from the centre is zero, and the padding exceeds the
    // screen. Neither a zero length nor negative room may lead to a NaN or infinity.
    NavigationMarker::Placement p = NavigationMarker::Place({3.f, -2.f, 1.f}, 0.f, 0.f, 500.f);
    EXPECT_TRUE(std::isfinite(p.position.x));
    EXPECT_TRUE(std::isfinite(p.position.y));
    EXPECT_FALSE(p.onScreen);
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the test with a scene gets its own
// suite name.
class NavigationMarkerTest : public UiTest {};

TEST_F(NavigationMarkerTest, ShownMarkersAreListedAndFollowTheirTarget) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    GameObject* thing = GameObject::Create("Thing");
    thing->transform()->SetPosition({0.f, 0.f, 10.f});
    auto* marker = GameObject::Create("Marker")->AddComponent<NavigationMarker>();
    marker->target = thing->transform();
    marker->worldOffset = Vector3::zero();
    Frames(1);
    ASSERT_EQ(NavigationMarker::All().size(), 1u);
    EXPECT_TRUE(marker->onScreen);
    EXPECT_NEAR(marker->screenPosition.x, Screen::width() * 0.5f, 0.5f);

    thing->transform()->SetPosition({0.f, 0.f, -10.f});  // behind the camera
    Frames(1);
    EXPECT_FALSE(marker->onScreen);
    EXPECT_NEAR(marker->arrowAngle, -90.f, 0.5f);

    marker->Hide();
    EXPECT_TRUE(NavigationMarker::All().empty());
    marker->Show();
    EXPECT_EQ(NavigationMarker::All().size(), 1u);
    marker->gameObject()->SetActive(false);
    EXPECT_TRUE(NavigationMarker::All().empty());
    // Switched on again first, so the list has an entry for Destroy to remove. Unlike Hide and
    // SetActive, Destroy gets a frame before the check.
    marker->gameObject()->SetActive(true);
    Destroy(marker->gameObject());
    Frames(1);
    EXPECT_TRUE(NavigationMarker::All().empty());
}

}  // namespace
