// The scene renderer's choices, read from its figures: what the fog hides and what lies behind
// the camera are skipped, scenery is drawn from its cache and dropped with its object, every
// creature gets one shadow, and the ES 3.0 dialect draws the same picture as desktop GL.

#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "app/desktop/DesktopApp.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/Gl.h"
#include "app/desktop/GlDialect.h"
#include "app/desktop/ImageCompare.h"
#include "app/desktop/SceneRenderer.h"
#include "app/desktop/SceneryMeshes.h"
#include "app/desktop/tests/DesktopTestEnv.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Scenery.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplinePath.h"

namespace {
// Open and Render both take this size, so the viewport matches the surface. It also feeds the
// pixel budget of the ES comparison, and a larger picture gives distant pieces more pixels, which
// can shift the detail test's count.
constexpr int kRendererWidth = 180;
constexpr int kRendererHeight = 320;

// The app supplies the GL context, while the tests draw through a renderer of their own so that
// they can read its figures after each frame. That renderer is valid only between a successful
// Open and the app's Close.
class SceneRendererTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        std::string error;
        opened_ = app_.Open(kRendererWidth, kRendererHeight, /*offscreen=*/true, false, error);
        // A skip here leaves SetUp before the renderer is initialised. GoogleTest then passes over
        // the test body but still runs TearDown, which is why the outcome is kept in opened_.
        if (!opened_) GTEST_SKIP() << DesktopApp::NoDisplayMessage(error);
        ASSERT_TRUE(renderer_.Init(error)) << error;
        RenderSettings::Reset();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition(Vector3(0.f, 4.f, -8.f));
        cam->transform()->SetRotation(Quaternion::Euler(20.f, 0.f, 0.f));
        // The far plane lies beyond everything the tests place (the furthest is at z = 400), so it
        // is not what removes a distant object from the counts.
        cam->AddComponent<Camera>()->farClipPlane = 1000.f;
    }
    void TearDown() override {
        // False after a skipped SetUp, and also after the ES test, which has already closed the
        // app and replaced the renderer itself.
        if (opened_) {
            renderer_.~SceneRenderer();  // its GL objects go before the context
            // The member is destroyed once more when the fixture goes, so a fresh object has to
            // stand in its place; without it the destructor would run twice on the same object.
            new (&renderer_) SceneRenderer();
            app_.Close();
        }
        RenderSettings::Reset();
        DesktopTest::TearDown();
    }
    // Advances the engine by one fixed step before rendering, so edits and Destroy calls made
    // since the last draw go through a tick first. Callers that compare two draws copy the figure
    // they need before drawing again.
    const SceneRenderer::Stats& Draw() {
        Engine::Get().Tick(DesktopApp::kFixedFrame);
        renderer_.Render(0, kRendererWidth, kRendererHeight);
        return renderer_.stats();
    }
    static GameObject* Cube(const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<MeshRenderer>();
        return go;
    }
    // A straight path along +z from the origin, 80 units long, running away from the fixture's
    // camera.
    static SplinePath* Track() {
        GameObject* go = GameObject::Create("Track");
        auto* path = go->AddComponent<SplinePath>();
        path->SetPoints({{0, 0, 0}, {0, 0, 40}, {0, 0, 80}});
        return path;
    }

    DesktopApp app_;
    SceneRenderer renderer_;
    bool opened_ = false;
};
}  // namespace

TEST(SceneryMeshesTest, EveryModelIsWellFormedAndTheGroundTextureTiles) {
    for (int k = 0; k < SceneryMeshes::kCount; ++k) {
        SCOPED_TRACE(k);
        MeshData m = SceneryMeshes::Build(static_cast<SceneryMeshes::Kind>(k));
        ASSERT_FALSE(m.indices.empty());
        // The indices are read in threes as triangles, so a remainder would mean an incomplete
        // one.
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (uint32_t i : m.indices)
            ASSERT_LT(i, m.vertices.size());
        for (const MeshVertex& v : m.vertices) {
            EXPECT_NEAR(glm::length(glm::vec3(v.normal[0], v.normal[1], v.normal[2])), 1.f, 1e-4f);
            EXPECT_LE(std::abs(v.position[0]), 0.5f + 1e-4f);
            EXPECT_LE(std::abs(v.position[1]), 1.f + 1e-4f);
        }
    }
    const std::vector<uint8_t> tex = SceneryMeshes::GroundTexture();
    const int n = SceneryMeshes::kGroundTextureSize;
    ASSERT_EQ(tex.size(), static_cast<size_t>(n * n * 4));
    // Opposite edges meet without a seam in the soil patches (the channel drawn largest).
    int worst = 0;
    for (int i = 0; i < n; ++i) {
        // Four bytes per texel, so the factor 4 picks the first channel. This line compares the
        // left and right ends of row i, the next one the top and bottom of column i. The bytes are
        // promoted to int before subtracting, so 3 - 250 gives -247 and abs makes it 247 instead
        // of wrapping.
        worst = std::max(worst, std::abs(tex[(i * n + 0) * 4] - tex[(i * n + n - 1) * 4]));
        worst = std::max(worst, std::abs(tex[(0 * n + i) * 4] - tex[((n - 1) * n + i) * 4]));
    }
    EXPECT_LE(worst, 8);
}

TEST_F(SceneRendererTest, WhatTheFogHidesOrTheCameraCannotSeeIsSkipped) {
    RenderSettings::fogStart = 10.f;
    RenderSettings::fogEnd = 50.f;
    Cube("Near", {0, 0.5f, 5});
    // The camera stands at z = -8, so this cube is about 98 units away, well past the fog's end at
    // 50, while the near one is about 13 away. The cube at z = -30 is 22 units behind the camera.
    Cube("PastTheFog", {0, 0.5f, 90});
    Cube("Behind", {0, 0.5f, -30});
    SceneRenderer::Stats s = Draw();
    EXPECT_EQ(s.meshes, 1);
    EXPECT_EQ(s.culled, 2);

    RenderSettings::fog = false;
    s = Draw();
    // Each of the three cubes is counted once, as drawn or as culled: 1 + 2 with fog, 2 + 1
    // without.
    EXPECT_EQ(s.meshes, 2);  // behind the camera still skipped
    EXPECT_EQ(s.culled, 1);
}

TEST_F(SceneRendererTest, PiecesThatCoverFewPixelsTakeTheCoarseCut) {
    RenderSettings::fog = false;
    GameObject* big = Cube("Big", {0, 0.5f, 0});
    big->GetComponent<MeshRenderer>()->mesh = PrimitiveMesh::Sphere;
    // Four times the size at about 9 units, against unit size at about 88, makes this sphere look
    // roughly forty times larger than the far one, so the two fall clearly on either side of the
    // detail threshold.
    big->transform()->SetLocalScale(Vector3(4.f, 4.f, 4.f));
    GameObject* far = Cube("Far", {0, 0.5f, 80});
    far->GetComponent<MeshRenderer>()->mesh = PrimitiveMesh::Sphere;
    SceneRenderer::Stats s = Draw();
    EXPECT_EQ(s.meshes, 2);
    EXPECT_EQ(s.lowDetail, 1);
    // The same shape at both details: the coarse one still fills the same box.
    for (auto detail : {PrimitiveMeshes::Detail::Full, PrimitiveMeshes::Detail::Low}) {
        MeshData m = PrimitiveMeshes::Build(PrimitiveMesh::Sphere, detail);
        float top = 0.f;
        for (const MeshVertex& v : m.vertices)
            top = std::max(top, v.position[1]);
        EXPECT_NEAR(top, 0.5f, 1e-4f);
    }
    EXPECT_LT(
        PrimitiveMeshes::Build(PrimitiveMesh::Sphere, PrimitiveMeshes::Detail::Low).indices.size(),
        PrimitiveMeshes::Build(PrimitiveMesh::Sphere).indices.size() / 2);
}

TEST_F(SceneRendererTest, RepeatedMeshesShareOneDraw) {
    std::vector<GameObject*> crates;
    // Rows of eight: i % 8 sets x from -4 to 3, and the integer division i / 8 sets z from 4 to 8.
    // Crate 13, for example, stands at x = 1, z = 5.
    for (int i = 0; i < 40; ++i)
        crates.push_back(Cube(
            "Crate", {static_cast<float>(i % 8) - 4.f, 0.5f, 4.f + static_cast<float>(i / 8)}));
    const int many = Draw().drawCalls;
    EXPECT_EQ(renderer_.stats().meshes, 40);
    // Starts at 1 so that one crate survives. The frame's total of draw calls must then be the
    // same for one crate as for forty, whatever else the frame draws.
    for (size_t i = 1; i < crates.size(); ++i)
        Destroy(crates[i]);
    EXPECT_EQ(Draw().drawCalls, many);
    EXPECT_EQ(renderer_.stats().meshes, 1);
}

TEST_F(SceneRendererTest, SceneryIsDrawnFromItsCacheAndGoesWithItsObject) {
    SplinePath* path = Track();
    auto* scenery = path->gameObject()->AddComponent<Scenery>();
    scenery->density = 2.f;
    const int first = Draw().scenery;
    EXPECT_GT(first, 50);
    EXPECT_EQ(Draw().scenery, first);  // same pieces, frame after frame

    scenery->density = 0.5f;  // an edit rebuilds
    EXPECT_LT(Draw().scenery, first);

    Destroy(path->gameObject());
    EXPECT_EQ(Draw().scenery, 0);
    // The second draw checks that the dropped pieces do not come back a frame later.
    EXPECT_EQ(Draw().scenery, 0);
}

TEST_F(SceneRendererTest, EveryVisibleCreatureCastsOneShadow) {
    auto creature = [](const char* name, Vector3 at) {
        GameObject* root = GameObject::Create(name);
        root->transform()->SetPosition(at);
        root->AddComponent<Animator>();
        for (int i = 0; i < 3; ++i) {
            GameObject* part =
                Cube("Segment", at + Vector3(0.f, 0.5f, static_cast<float>(i) * 0.6f));
            part->transform()->SetParent(root->transform(), true);
        }
        return root;
    };
    creature("Bug", {0, 0, 4});
    creature("Beetle", {2, 0, 8});
    creature("FarAway", {0, 0, 400});
    GameObject* still = Cube("Crate", {-2, 0.5f, 4});  // no animator: not a creature
    (void)still;
    // Two, although the near creatures have six segments between them: the shadow goes with the
    // creature, not with its meshes. The far one and the crate add none.
    EXPECT_EQ(Draw().shadows, 2);
}

TEST_F(SceneRendererTest, ShapedParticlesAllDraw) {
    for (int shape = 0; shape <= static_cast<int>(ParticleShape::Drop); ++shape) {
        GameObject* go = GameObject::Create("Sparks");
        go->transform()->SetPosition(Vector3(static_cast<float>(shape) - 2.5f, 2.f, 4.f));
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->shape = static_cast<ParticleShape>(shape);
        ps->burstCount = 5;
        ps->Play();
    }
    // Six shapes, counting up to Drop, times a burst of 5. All must still be alive after the
    // single tick in Draw, and a shape added before Drop changes this total.
    EXPECT_EQ(Draw().particles, 30);
}

// One renderer for both: the ES 3.0 context draws the showcase as the desktop one does.
TEST_F(SceneRendererTest, TheEsDialectDrawsWhatDesktopGlDraws) {
    // Builds the whole scene, camera included, because Engine::Reset comes before each call. Using
    // one function for both contexts keeps the dialect the only intended difference.
    auto build = [] {
        RenderSettings::fogStart = 10.f;
        RenderSettings::fogEnd = 60.f;
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition(Vector3(0.f, 4.f, -8.f));
        cam->transform()->SetRotation(Quaternion::Euler(20.f, 0.f, 0.f));
        cam->AddComponent<Camera>();
        GameObject* ground = Cube("Ground", {0, -0.05f, 30});
        ground->transform()->SetLocalScale(Vector3(10.f, 1.f, 10.f));
        auto* gr = ground->GetComponent<MeshRenderer>();
        gr->mesh = PrimitiveMesh::Plane;
        gr->material.shading = Shading::Ground;
        SplinePath* track = Track();
        track->gameObject()->AddComponent<Scenery>();
        Cube("Crate", {1, 0.5f, 4})->GetComponent<MeshRenderer>()->material.color =
            Color(0.9f, 0.3f, 0.2f);
        GameObject* sparks = GameObject::Create("Sparks");
        sparks->transform()->SetPosition(Vector3(-1.f, 2.f, 3.f));
        auto* ps = sparks->AddComponent<ParticleSystem>();
        ps->shape = ParticleShape::Star;
        ps->Play();
    };
    // The same number of fixed steps in both runs gives the particles the same age in both
    // pictures.
    auto shoot = [&](DesktopApp& app) {
        for (int i = 0; i < 5; ++i)
            app.Frame(DesktopApp::kFixedFrame);
        return app.Capture();
    };
    // The fixture's own context is desktop GL; this one is its ES twin.
    Engine::Reset();
    build();
    RgbaImage desktop = shoot(app_);
    // The fixture's renderer has to release its GL objects while the desktop context still exists,
    // so this comes before Close, as in TearDown.
    renderer_.~SceneRenderer();
    new (&renderer_) SceneRenderer();
    app_.Close();

    DesktopApp es;
    // The dialect is chosen before Open, which creates the context.
    es.SetGlDialect(GlDialect(GlDialect::Flavour::Es));
    std::string error;
    if (!es.Open(kRendererWidth, kRendererHeight, true, false, error)) {
        opened_ = false;
        GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << error;
    }
    // rfind with position 0 can match only at the start of the string, so a result of 0 means the
    // version begins with this text.
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))).rfind("OpenGL ES", 0),
        0u);
    Engine::Reset();
    build();
    RgbaImage gles = shoot(es);
    es.Close();
    // Both apps are closed and the renderer is already a fresh one, so TearDown must not repeat
    // that work.
    opened_ = false;

    ImageCompare::Result r = ImageCompare::Compare(gles, desktop, 6);
    ASSERT_TRUE(r.sameSize);
    // 180 * 320 / 200 allows 288 pixels, half a percent of the picture, to differ by more than 6
    // in a channel.
    EXPECT_LE(r.differing, kRendererWidth * kRendererHeight / 200) << "max delta " << r.maxDelta;
}

TEST(GlDialectTest, EsShadersOpenWithTheirVersionAndPrecisions) {
    const GlDialect es(GlDialect::Flavour::Es), desktop;
    // Only the opening is compared for ES, so more lines may follow it; the desktop header must
    // match in full.
    EXPECT_EQ(es.ShaderHeader().rfind("#version 300 es\nprecision highp float;", 0), 0u);
    EXPECT_EQ(desktop.ShaderHeader(), "#version 330 core\n");
    EXPECT_STREQ(es.ImGuiGlslVersion(), "#version 300 es");
    DesktopOptions o;
    int code = 0;
    const char* argv[] = {"chitin", "--gles"};
    // The first argument is the program's name, so the flag under test is the second. The cast
    // only fits the array to Parse's parameter type.
    ASSERT_TRUE(DesktopOptions::Parse(2, const_cast<char**>(argv), o, code));
    EXPECT_TRUE(o.gles);
}
