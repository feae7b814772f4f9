// Renders scenes offscreen (SDL's offscreen driver: EGL on Mesa's llvmpipe, no X server) and
// compares them with the reference pictures in tests/golden. UPDATE_GOLDEN=1 rewrites them;
// a failing case leaves the render and a diff picture in golden-out/ of the working folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/desktop/DesktopApp.h"
#include "app/desktop/ImageCompare.h"
#include "app/desktop/tests/DesktopTestEnv.h"
#include "app/desktop/tests/GoldenImage.h"
#include "engine/camera/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Scenery.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "game/interaction/Fight.h"
#include "game/player/CharacterController.h"
#include "game/race/RaceGameController.h"

namespace {
constexpr int kWidth = 360;
constexpr int kHeight = 640;
// Channel difference a software rasteriser may show between builds and machines, and the
// share of pixels (edges) allowed past it.
constexpr int kTolerance = 6;
constexpr double kOutlierShare = 0.002;

class GoldenImageTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        std::string error;
        opened_ = app_.Open(kWidth, kHeight, /*offscreen=*/true, /*vsync=*/false, error);
        if (!opened_) GTEST_SKIP() << DesktopApp::NoDisplayMessage(error);
    }
    void TearDown() override {
        app_.Close();
        RenderSettings::Reset();
        DesktopTest::TearDown();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app_.Frame(DesktopApp::kFixedFrame);
    }

    void ExpectMatchesGolden(const std::string& name) {
        RgbaImage actual = app_.Capture();
        ASSERT_EQ(actual.width, kWidth);
        ExpectMatchesGoldenImage(actual, name, kTolerance, kOutlierShare);
    }

    DesktopApp app_;
    bool opened_ = false;
};

GameObject* Mesh(const char* name, PrimitiveMesh mesh, Vector3 at, Vector3 scale, Color color,
                 Shading shading = Shading::Flat) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material.color = color;
    r->material.shading = shading;
    return go;
}

GameObject* UiElement(GameObject* parent, const char* name, Vector2 anchor, Vector2 at,
                      Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = anchor;
    rt->anchorMax = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(at);
    return go;
}

// Every kind of thing the renderer draws, in one small view.
void BuildShowcase() {
    RenderSettings::fogColor = Color(0.8f, 0.86f, 0.95f);
    RenderSettings::fogStart = 10.f;
    RenderSettings::fogEnd = 60.f;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition(Vector3(0.f, 5.f, -9.f));
    cam->transform()->SetRotation(Quaternion::Euler(25.f, 0.f, 0.f));
    cam->AddComponent<Camera>();

    Mesh("Ground", PrimitiveMesh::Plane, {0, 0, 10}, {3, 1, 3}, Color(0.35f, 0.6f, 0.3f),
         Shading::Ground);
    Mesh("Cube", PrimitiveMesh::Cube, {-2.5f, 0.5f, 0}, {1, 1, 1}, Color(0.9f, 0.3f, 0.25f));
    Mesh("Sphere", PrimitiveMesh::Sphere, {-0.8f, 0.5f, 0}, {1, 1, 1}, Color(0.95f, 0.8f, 0.2f),
         Shading::Smooth);
    Mesh("Capsule", PrimitiveMesh::Capsule, {0.8f, 1.f, 0}, {1, 1, 1}, Color(0.3f, 0.5f, 0.95f),
         Shading::Smooth);
    Mesh("Cylinder", PrimitiveMesh::Cylinder, {2.5f, 0.5f, 0}, {1, 0.5f, 1},
         Color(0.7f, 0.4f, 0.9f));
    Mesh("Cone", PrimitiveMesh::Cone, {0, 0.5f, 3}, {1.2f, 1, 1.2f}, Color(1.f, 0.55f, 0.1f));
    Mesh("Far", PrimitiveMesh::Cube, {4, 1, 40}, {3, 3, 3}, Color(0.2f, 0.2f, 0.2f));  // fogged
    GameObject* glow = Mesh("Glow", PrimitiveMesh::Sphere, {0, 2.5f, 1}, {1.5f, 1.5f, 1.5f},
                            Color(1.f, 1.f, 1.f, 0.35f), Shading::Unlit);
    glow->GetComponent<MeshRenderer>()->transparent = true;

    GameObject* track = GameObject::Create("Track");
    track->AddComponent<SplinePath>()->SetPoints(
        {{-1, 0.02f, -4}, {1, 0.02f, 4}, {-2, 0.02f, 12}, {2, 0.02f, 24}});
    auto* scenery = track->AddComponent<Scenery>();
    scenery->density = 0.6f;
    scenery->spread = 8.f;

    GameObject* rope = GameObject::Create("Rope");
    auto* line = rope->AddComponent<LineRenderer>();
    line->positions = {{-3, 2, 1}, {-1, 3, 1}, {1, 2.2f, 1}, {3, 3.2f, 1}};
    line->startWidth = 0.15f;
    line->endWidth = 0.05f;
    line->startColor = Color(0.4f, 0.25f, 0.1f);
    line->endColor = Color(0.9f, 0.8f, 0.6f);

    GameObject* sparks = GameObject::Create("Sparks");
    sparks->transform()->SetPosition(Vector3(2.5f, 1.5f, 0.f));
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->burstCount = 30;
    ps->startColor = Color(1.f, 0.9f, 0.2f);
    ps->endColor = Color(1.f, 0.2f, 0.1f, 0.f);
    ps->Play();
    // One small burst of each billboard shape, in a row above the others.
    for (int shape = 0; shape <= static_cast<int>(ParticleShape::Drop); ++shape) {
        GameObject* row = GameObject::Create("Shape");
        row->transform()->SetPosition(Vector3(static_cast<float>(shape) * 1.1f - 2.75f, 4.f, 2.f));
        auto* burst = row->AddComponent<ParticleSystem>();
        burst->shape = static_cast<ParticleShape>(shape);
        burst->burstCount = 3;
        burst->startSpeed = 0.4f;
        burst->startSize = 0.7f;
        burst->gravity = 0.f;
        burst->startLifetime = 5.f;
        burst->seed = shape + 1;
        burst->startColor = Color(1.f, 0.85f, 0.3f);
        burst->endColor = Color(1.f, 0.5f, 0.7f, 0.5f);
        burst->Play();
    }

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = UiElement(canvas, "Panel", {0.5f, 1.f}, {0, -110}, {660, 160});
    panel->AddComponent<Image>()->color = Color(0.f, 0.f, 0.f, 0.5f);
    GameObject* label = UiElement(panel, "Label", {0.5f, 0.5f}, {0, 0}, {620, 140});
    auto* text = label->AddComponent<Text>();
    text->text = "Level <color=#FFD23F><b>7</b></color> of the <size=30>long</size> track";
    text->fontSize = 44;
    text->alignment = TextAnchor::MiddleCenter;
    GameObject* timer = UiElement(canvas, "Timer", {0.f, 0.f}, {110, 110}, {140, 140});
    auto* fill = timer->AddComponent<Image>();
    fill->type = ImageType::Filled;
    fill->SetFillAmount(0.7f);
    fill->color = Color(0.2f, 0.8f, 0.4f);
    GameObject* off = UiElement(canvas, "Disabled", {1.f, 0.f}, {-190, 110}, {300, 110});
    off->AddComponent<Image>()->color = Color(0.85f, 0.3f, 0.3f);
    off->AddComponent<Button>()->interactable = false;
    GameObject* faded = UiElement(canvas, "Faded", {0.5f, 0.5f}, {0, -250}, {300, 60});
    faded->AddComponent<Image>()->color = Color::white();
    faded->AddComponent<CanvasGroup>()->SetAlpha(0.3f);
    // A round countdown, and the icons by sprite id along the panel's foot.
    GameObject* ring = UiElement(canvas, "Countdown", {0.5f, 0.f}, {0, 110}, {140, 140});
    auto* arc = ring->AddComponent<Image>();
    arc->sprite = "ring_circle";
    arc->type = ImageType::Filled;
    arc->SetFillOrigin(2);
    arc->fillClockwise = false;
    arc->SetFillAmount(0.6f);
    arc->color = Color(0.95f, 0.76f, 0.19f);
    const char* icons[] = {"icon_coin",  "icon_speed",     "icon_evolve", "icon_ad",
                           "icon_lock",  "icon_settings",  "icon_close",  "icon_play",
                           "icon_sound", "icon_vibration", "planet",      "lizard"};
    for (int i = 0; i < 12; ++i) {
        GameObject* icon = UiElement(canvas, icons[i], {0.f, 1.f},
                                     {45.f + 57.f * static_cast<float>(i), -235.f}, {50, 50});
        auto* image = icon->AddComponent<Image>();
        image->sprite = icons[i];
        image->color = i == 0    ? Color(0.95f, 0.76f, 0.19f)
                       : i >= 10 ? Color(0.4f, 0.7f, 0.3f)
                                 : Color::white();
    }
}
}  // namespace

TEST_F(GoldenImageTest, ShowcaseOfEveryDrawnKind) {
    BuildShowcase();
    Frames(12);
    ExpectMatchesGolden("showcase");
}

TEST_F(GoldenImageTest, DemoScene) {
    std::string error;
    ASSERT_TRUE(app_.LoadScene("Demo", error)) << error;
    Frames(30);
    ExpectMatchesGolden("demo");
}

// The track game on a fresh install: the home screen once the start-up covers are gone, play a
// few seconds after the tap on "TapToPlay", and the complete screen with its next button.
TEST_F(GoldenImageTest, InsectSceneHomeGameplayAndComplete) {
    if (BuildList::IndexOf("InsectScene") < 0)
        GTEST_SKIP() << "InsectScene is not in the build list yet";
    PlayerPrefs::DeleteAll();
    std::string error;
    ASSERT_TRUE(app_.LoadScene("InsectScene", error)) << error;
    Frames(420);  // the first start's covers hide after about 6 s
    ExpectMatchesGolden("insect_home");

    GameObject* tap = GameObject::Find("TapToPlay");
    ASSERT_NE(tap, nullptr);
    ASSERT_TRUE(tap->activeInHierarchy());
    const Vector2 at = tap->GetComponent<RectTransform>()->worldCenter();
    InputFeed& feed = InputSystem::Instance().feed();
    feed.PointerDown(at);
    Frames(2);
    feed.PointerUp(at);
    Frames(180);
    ASSERT_EQ(GameController::gameState, GameState::Gameplay);
    ExpectMatchesGolden("insect_play");

    GameController::changeGameState.Invoke(GameState::Complete);
    Frames(300);  // 1 s, 0.3 s, 0.5 s, then the next button 3 s later
    GameObject* next = GameObject::Find("NextButton");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->activeInHierarchy());
    ExpectMatchesGolden("insect_complete");

    // Into the open world: the first visit just after the castle cut scene, the inhabitants out,
    // the hunt's marker on the first creature and the joystick hint up.
    GameObject* roam = GameObject::Find("OpenWorldButton");
    ASSERT_NE(roam, nullptr);
    const Vector2 roamAt = roam->GetComponent<RectTransform>()->worldCenter();
    feed.PointerDown(roamAt);
    Frames(2);
    feed.PointerUp(roamAt);
    Frames(400);  // 2 s walk, 0.3 s fade, 3.5 s to the inhabitants, and a moment
    GameObject* hint = GameObject::Find("JoystickHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->activeInHierarchy());
    ExpectMatchesGolden("open_world_first_visit");
}

// A race in progress on the first layout: the runners with their place labels a few seconds
// after the start button, the racer of form 1 on the player's runner.
TEST_F(GoldenImageTest, RaceSceneInProgress) {
    if (BuildList::IndexOf("RaceScene") < 0) GTEST_SKIP() << "RaceScene is not in the build list";
    PlayerPrefs::DeleteAll();
    std::string error;
    ASSERT_TRUE(app_.LoadScene("RaceScene", error)) << error;
    Frames(30);
    GameObject* start = GameObject::FindByPath("/RaceCanvas/HomeRacePanel/StartButton");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->activeInHierarchy());
    const Vector2 at = start->GetComponent<RectTransform>()->worldCenter();
    InputFeed& feed = InputSystem::Instance().feed();
    feed.PointerDown(at);
    Frames(2);
    feed.PointerUp(at);
    Frames(120);
    ASSERT_EQ(RaceGameController::gameStateRace, GameStateRace::GameplayRace);
    ExpectMatchesGolden("race_progress");
}

// Fights as a player sees them: the scorpion at the end of the sixth track with its bar and the
// larva ring round the insect, and the lizard scene with its bar on the lizard and on the screen
// while the insect shoots.
TEST_F(GoldenImageTest, ATrackBossFightAndTheLizard) {
    if (BuildList::IndexOf("LizardScene") < 0)
        GTEST_SKIP() << "LizardScene is not in the build list yet";
    auto untilFight = [this](int most) {
        for (int f = 0; f < most; ++f) {
            Frames(1);
            if (InteractSyetem::Fight::Instance &&
                InteractSyetem::Fight::Instance->characterController)
                return true;
        }
        return false;
    };
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("InsectScene", 5);
    PlayerPrefs::SetInt("LevelOfCharaInsectScene", 8);
    std::string error;
    ASSERT_TRUE(app_.LoadScene("InsectScene", error)) << error;
    Frames(420);
    GameController::changeGameState.Invoke(GameState::Gameplay);
    Frames(2);
    auto* fight = FindObjectOfType<InteractSyetem::Fight>();
    auto* insect = GameObject::Find("PlayerInsect");
    ASSERT_NE(fight, nullptr) << "the sixth layout ends in a fight";
    ASSERT_NE(insect, nullptr);
    GameObject* zone = fight->gameObject();
    auto* follower = insect->GetComponent<SplineFollower>();
    ASSERT_NE(follower, nullptr);
    follower->SetDistance(follower->distance() + zone->transform()->position().z - 6.f);
    ASSERT_TRUE(untilFight(300));
    Frames(100);  // the ring is out
    ExpectMatchesGolden("track_boss");

    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(app_.LoadScene("LizardScene", error)) << error;
    Frames(30);
    GameController::changeGameState.Invoke(GameState::Gameplay);
    ASSERT_TRUE(untilFight(900));
    InputFeed& feed = InputSystem::Instance().feed();
    const Vector2 at{kWidth * 0.5f, kHeight * 0.7f};
    for (int shot = 0; shot < 3; ++shot) {
        feed.PointerDown(at);
        Frames(2);
        feed.PointerUp(at);
        Frames(20);
    }
    Frames(40);
    ExpectMatchesGolden("lizard_fight");
}

// The gallery from the home screen: the forms tab as it opens (form 1 current, three more for
// sale, the rest locked) and the head-gear tab of a player who let two offers go by.
TEST_F(GoldenImageTest, InsectSceneGalleryTabs) {
    if (BuildList::IndexOf("InsectScene") < 0)
        GTEST_SKIP() << "InsectScene is not in the build list yet";
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("GameStart", 1);
    PlayerPrefs::SetInt("PurchesCash", 20);
    PlayerPrefs::SetInt("TotalSpecialItemUnlock", 3);
    std::string error;
    ASSERT_TRUE(app_.LoadScene("InsectScene", error)) << error;
    Frames(420);
    InputFeed& feed = InputSystem::Instance().feed();
    auto press = [&](const char* path) {
        GameObject* go = GameObject::FindByPath(path);
        ASSERT_NE(go, nullptr) << path;
        ASSERT_TRUE(go->activeInHierarchy()) << path;
        const Vector2 at = go->GetComponent<RectTransform>()->worldCenter();
        feed.PointerDown(at);
        Frames(2);
        feed.PointerUp(at);
    };
    press("/MainCanvas/HomePanel/GalleryButton");
    Frames(150);  // the window pops in and the list scrolls to the current form
    ExpectMatchesGolden("gallery_forms");
    press("/MainCanvas/Gallery/MainGalary/Window/GearTab");
    Frames(150);
    ExpectMatchesGolden("gallery_head_gear");
}
