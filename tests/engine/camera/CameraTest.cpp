/*
 * Checks how Camera maps points between world, viewport and screen, builds rays and its
 * projection, and picks the main camera. Expected values assume the default 720 by 1280 screen, a
 * size shared by all tests, so the fixture restores it around each one. MakeCamera builds a posed,
 * tagged camera and the tests query it directly, without ticking the engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/CameraTypes.h"
#include "engine/input/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Registry.h"
#include "support/EngineFixture.h"

namespace {
void ExpectNearCamera(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct CameraTest : public EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::RestoreDefaults();
        RegisterCameraTypes(Registry::Get());
    }
    // One test switches to landscape, so the size is put back here as well, for whatever runs
    // next.
    void TearDown() override {
        EngineFixture::TearDown();
        Screen::RestoreDefaults();
    }
    // The MainCamera tag makes the result a candidate for Camera::main(), where the order of
    // creation decides between several.
    static Camera* MakeCamera(const Vector3& position, const Vector3& euler, bool ortho = false) {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = ortho;
        return cam;
    }
};

TEST_F(CameraTest, WorldViewportAndScreenPointsRoundTrip) {
    struct Case {
        const char* label;
        Vector3 position, euler;
        bool ortho;
        Vector3 world;
    };
    const Case cases[] = {
        {"perspective ahead", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 10}},
        {"perspective turned", {3, 2, -5}, {20, 135, 0}, false, {-4, 1, -12}},
        {"perspective rolled", {1, 1, 1}, {-10, 30, 45}, false, {6, -2, 9}},
        {"orthographic turned", {0, 10, 0}, {90, 0, 0}, true, {2, 0, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Drops the previous case's camera, so each case works with a single one.
        Engine::Reset();
        Camera* cam = MakeCamera(c.position, c.euler, c.ortho);
        Vector3 vp = cam->WorldToViewportPoint(c.world);
        // The z of a viewport point is its depth along the view. In the orthographic case the
        // camera looks straight down from y = 10, so a point at y = 0 has depth 10.
        EXPECT_GT(vp.z, 0.f);
        ExpectNearCamera(cam->ViewportToWorldPoint(vp), c.world);
        Vector3 sp = cam->WorldToScreenPoint(c.world);
        // Screen points are viewport points scaled by the size in pixels, with depth unchanged.
        // The tolerance is wider because the scaling also multiplies rounding errors.
        ExpectNearCamera(sp, {vp.x * 720.f, vp.y * 1280.f, vp.z}, 1e-2f);
        ExpectNearCamera(cam->ScreenToWorldPoint(sp), c.world);
    }
}

TEST_F(CameraTest, ViewportCoversTheFieldOfViewFromTheBottomLeft) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The field of view is vertical, 60 degrees by default, so half of it is 30. At depth 10 that
    // gives a half height of about 5.77 and a half width of about 3.25.
    const float d = 10.f, halfH = std::tan(30.f * 3.14159265f / 180.f) * d;
    const float halfW = halfH * 720.f / 1280.f;
    ExpectNearCamera(cam->WorldToViewportPoint({0, 0, d}), {0.5f, 0.5f, d});
    ExpectNearCamera(cam->WorldToViewportPoint({0, halfH, d}), {0.5f, 1.f, d});
    ExpectNearCamera(cam->WorldToViewportPoint({-halfW, -halfH, d}), {0.f, 0.f, d});
    ExpectNearCamera(cam->WorldToScreenPoint({halfW, 0, d}), {720.f, 640.f, d}, 1e-2f);

    // The screen size comes from the front end; a landscape window widens the view.
    Screen::SetSize(1280, 720);
    // The vertical angle stays fixed, so the half width grows to about 10.26. The old edge at 3.25
    // now lies at 0.5 + 0.5 * 0.316 = 0.658.
    EXPECT_NEAR(cam->WorldToViewportPoint({halfW, 0, d}).x,
                0.5f + 0.5f * (720.f / 1280.f) * (720.f / 1280.f), 1e-3f);
}

TEST_F(CameraTest, ScreenCentreRayRunsAlongTheCameraForward) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho);
        Engine::Reset();
        Camera* cam = MakeCamera({1, 5, -3}, {30, 60, 0}, ortho);
        Vector3 fwd = cam->transform()->forward();
        Ray centre = cam->ScreenPointToRay({360, 640, 0});
        ExpectNearCamera(centre.direction, fwd);
        // Rays start on the near plane, not at the camera's position.
        ExpectNearCamera(centre.origin, cam->transform()->position() + fwd * cam->nearClipPlane);

        // Any other pixel's ray passes through that pixel's world points.
        Ray corner = cam->ScreenPointToRay({0, 1280, 0});
        EXPECT_NEAR(corner.direction.magnitude(), 1.f, 1e-4f);
        Vector3 far = cam->ScreenToWorldPoint({0, 1280, 50});
        // Measured from the ray's own origin, because orthographic rays run parallel and start at
        // a different place for each pixel.
        Vector3 toFar = far - corner.origin;
        ExpectNearCamera(toFar.normalized(), corner.direction);
    }
}

TEST_F(CameraTest, ProjectionMatrixPutsTheClipPlanesAtTheEdgesOfClipSpace) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    glm::mat4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
    // The camera sits at the origin looking along +Z, so world z equals depth. Dividing by w then
    // gives -1 at the near plane and 1 at the far one.
    glm::vec4 n = vp * glm::vec4(0, 0, cam->nearClipPlane, 1);
    glm::vec4 f = vp * glm::vec4(0, 0, cam->farClipPlane, 1);
    EXPECT_NEAR(n.z / n.w, -1.f, 1e-4f);
    EXPECT_NEAR(f.z / f.w, 1.f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    // An enabled camera without the tag does not count as main.
    GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* b = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), a);
    // No tick runs between these changes, so main() has to reflect the enabled flag and the tag as
    // they are at the time of the call.
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->tag = "Untagged";
    EXPECT_EQ(Camera::main(), nullptr);
    a->SetEnabled(true);
    EXPECT_EQ(Camera::main(), a);
}
}  // namespace
