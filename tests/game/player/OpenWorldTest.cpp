// The open world from the player's side: the joystick mover, the switch-over timeline of a
// first and a later visit, the free-play area's cut-scene object, and the joystick hint.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/EngineSetup.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/flow/UIManager.h"
#include "game/interaction/Fight.h"
#include "game/player/InsectController.h"
#include "tests/game/player/OpenWorldFixture.h"
#include "tests/game/player/PlayerRig.h"

namespace {

using CharacterController3::CharacterController;
using CharacterController3::InsectController;

// Two builders serve these tests: MakeWalker for the mover alone, and MakeWorld for the whole
// switch-over. Input goes in through the feed as raw pointer events, so the joystick's own
// handling is part of what is tested.
class OpenWorldTest : public OpenWorldFixture {
protected:
    static InputFeed& feed() { return InputSystem::Instance().feed(); }

    // A 720 × 1280 canvas with a fixed stick in the middle, radius 100 pixels.
    static Joystick* MakeStick() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>()->Apply();
        GameObject* area = GameObject::Create("Area");
        area->transform()->SetParent(canvas->transform(), false);
        auto* art = area->AddComponent<RectTransform>();
        art->sizeDelta = {720.f, 1280.f};
        area->AddComponent<Image>();
        GameObject* base = GameObject::Create("Base");
        base->transform()->SetParent(area->transform(), false);
        // A 200-pixel base gives the 100-pixel radius, so a finger 40 pixels from the centre reads
        // as 0.4 on the stick.
        base->AddComponent<RectTransform>()->sizeDelta = {200.f, 200.f};
        auto* stick = area->AddComponent<Joystick>();
        stick->background = base->GetComponent<RectTransform>();
        return stick;
    }
    // Holds the finger at (dx, dy) pixels from the stick's centre.
    static void Hold(float dx, float dy) {
        const Vector2 c{Screen::width() * 0.5f, Screen::height() * 0.5f};
        feed().PointerDown({c.x + dx, c.y + dy});
        // The press is only queued until a frame runs; this one lets the joystick see it.
        Frames(1);
    }

    // A walker: the mover on a body that starts kinematic, as the track's insect does.
    struct Walker {
        InsectController* mover = nullptr;
        Rigidbody* body = nullptr;
        Joystick* stick = nullptr;
    };
    static Walker MakeWalker(float deadZone) {
        Walker w;
        w.stick = MakeStick();
        GameObject* insect = GameObject::Create("Insect");
        w.body = insect->AddComponent<Rigidbody>();
        // Without gravity, a vertical speed on the body comes only from what a test sets.
        w.body->useGravity = false;
        w.body->isKinematic = true;
        w.mover = insect->AddComponent<InsectController>();
        w.mover->insectRigidbody = w.body;
        w.mover->insectJoystick = w.stick;
        w.mover->insectMoveSpeed = 8.f;
        w.mover->rotationSpeed = 5.f;
        w.mover->deadZone = deadZone;
        Frames(2);  // one physics step at least
        return w;
    }

    // The game scene's open-world pieces around the player, as content places them.
    struct World {
        PlayerRig rig;
        CharacterController* c = nullptr;
        CameraBrain* brain = nullptr;
        GameObject* castleCam = nullptr;
        GameObject* fade = nullptr;
        GameObject* creatures = nullptr;
        GameObject* wanderers = nullptr;
        GameObject* env = nullptr;
        GameObject* endPoint = nullptr;
        GameObject* hint = nullptr;
        Transform* spawn = nullptr;
    };
    // Pass null to leave out the free-play area. Otherwise the named content is loaded and the
    // controller places a copy at its spawn point, which has happened by the time this returns.
    static World MakeWorld(const char* freePlay) {
        World w;
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        w.brain = cam->AddComponent<CameraBrain>();
        // 0.6 differs from the 0, 2 and 1 that the visit writes later, so no blend check can pass
        // on the starting value.
        w.brain->defaultBlend = 0.6f;
        w.castleCam = GameObject::Create("CastleCamera");
        w.castleCam->SetActive(false);
        auto* castleVcam = w.castleCam->AddComponent<VirtualCamera>();
        w.fade = GameObject::Create("Fade");
        w.creatures = GameObject::Create("Creatures");
        w.wanderers = GameObject::Create("Wanderers");
        w.env = GameObject::Create("Env");
        w.endPoint = GameObject::Create("EndPoint");
        w.spawn = GameObject::Create("Spawn")->transform();
        w.spawn->SetPosition({-300.f, 0.f, 40.f});
        GameObject* spawnPoint = GameObject::Create("FreePlaySpawn");
        // The two spawn points lie 40 units apart, so the arrival check can tell which one the
        // insect was sent to.
        spawnPoint->transform()->SetPosition({-300.f, 0.f, 80.f});
        GameObject* ui = GameObject::Create("UI");
        w.hint = GameObject::Create("JoystickHint");
        w.hint->SetActive(false);
        // The UI object is switched off while the manager is added, so the manager already has its
        // hint panel when it comes alive.
        ui->SetActive(false);
        auto* manager = ui->AddComponent<UIManager>();
        manager->homeOpenWorldPanel = w.hint;
        ui->SetActive(true);
        Joystick* stick = MakeStick();

        // The references are assigned while the rig is being built, before the controller's first
        // frame. That frame already hides the environment and sets up the free-play area, so
        // assigning them later would be too late.
        w.rig = PlayerRig::Build([&](PlayerRig& r) {
            CharacterController& c = *r.controller;
            c.insects = {{Ref<GameObject>(r.model), 1, {}, {}, 1.4f}};
            c.casleCamera = castleVcam;
            c.openWorldFadePanel = w.fade;
            c.openWorldCharacters = w.creatures;
            c.offAllAi = w.wanderers;
            c.openWorldEnv = w.env;
            c.endPoint = w.endPoint;
            c.openWorldInsectSpawnPos = w.spawn;
            c.insectJoystick = stick;
            c.freePlaySpawnPoint = spawnPoint->transform();
            if (freePlay) c.freePlayEnv = Resources::Load(freePlay);
            auto* body = r.controller->gameObject()->AddComponent<Rigidbody>();
            body->useGravity = false;
            body->isKinematic = true;
            auto* mover = r.controller->gameObject()->AddComponent<InsectController>();
            mover->insectRigidbody = body;
            mover->insectJoystick = stick;
            c.insectController = mover;
        });
        w.c = w.rig.controller;
        Frames(1);
        return w;
    }
};

// At 10 pixels the stick reads exactly 0.1, the dead zone itself, and must still count as no
// input. The comparison therefore has to include equality.
TEST_F(OpenWorldTest, StickAtOrBelowTheDeadZoneStopsTheInsectDeadFallSpeedToo) {
    for (float offset : {5.f, 10.f}) {  // 0.05 and exactly the dead zone
        SCOPED_TRACE(offset);
        // Tearing down and setting up by hand gives each offset a fresh engine and input state.
        // The framework's own final TearDown then pairs with the last SetUp here.
        TearDown();
        SetUp();
        Walker w = MakeWalker(0.1f);
        Hold(40.f, 0.f);
        Frames(3);
        ASSERT_TRUE(w.mover->isMoving);
        w.body->SetVelocity({0.f, -6.f, 8.f});  // falling, and still running
        feed().PointerMove({Screen::width() * 0.5f + offset, Screen::height() * 0.5f});
        Frames(3);
        EXPECT_FALSE(w.mover->isMoving);
        // The whole vector must be zero. A mover that cleared only the ground speed would leave
        // the -6 on y.
        EXPECT_EQ(w.body->velocity(), Vector3::zero());
    }
}

// A push of 0.3 and one of 1 must both give the configured speed of 8, since the stick sets a
// heading and not a pace. The heading is reached by turning over time, so the first frames still
// run along the old forward.
TEST_F(OpenWorldTest, InsectRunsWhereItFacesTurnsTowardTheStickAndIgnoresItsMagnitude) {
    float speeds[2] = {0.f, 0.f};
    const float pushes[2] = {30.f, 100.f};  // a light push and a full one, both to the right
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(pushes[i]);
        TearDown();
        SetUp();
        Walker w = MakeWalker(0.1f);
        Hold(pushes[i], 0.f);
        Frames(2);
        // Still facing +z: the run is along its own forward, not sideways along the stick.
        Vector3 v = w.body->velocity();
        EXPECT_GT(v.z, std::abs(v.x));
        // Only the ground plane is measured, so a small vertical speed cannot disturb the
        // comparison.
        speeds[i] = std::hypot(v.x, v.z);
        EXPECT_NEAR(speeds[i], 8.f, 1e-3f);
        Seconds(1.5f);
        // Turned round to the stick's direction (+x) and running that way.
        EXPECT_GT(w.mover->transform()->forward().x, 0.95f);
        // 7.5 out of 8 allows the run to be about 20 degrees off the stick's direction, as the
        // turn may still be settling.
        EXPECT_GT(w.body->velocity().x, 7.5f);
    }
    EXPECT_NEAR(speeds[0], speeds[1], 1e-3f);
}

// A kinematic body ignores its velocity, so the mover has to make it dynamic while it is in
// charge. When disabled it clears the speed and restores the kinematic state, so the body does not
// drift on.
TEST_F(OpenWorldTest, MoverTakesTheKinematicBodyOverAndGivesItBack) {
    Walker w = MakeWalker(0.1f);
    EXPECT_FALSE(w.body->isKinematic);
    Hold(60.f, 60.f);
    Frames(5);
    EXPECT_GT(w.body->velocity().magnitude(), 1.f);
    w.mover->SetEnabled(false);
    EXPECT_TRUE(w.body->isKinematic);
    EXPECT_EQ(w.body->velocity(), Vector3::zero());
}

// Seconds adds up from OpenWorldScenario, and the checks are placed on either side of each switch.
// In order: fade and castle camera by 2.1 s, arrival by 2.4 s, castle camera off by 4.1 s, castle
// hidden by 5.4 s, creatures and hint by 5.9 s, and the normal blend by 10.4 s.
TEST_F(OpenWorldTest, FirstVisitTimeline) {
    World w = MakeWorld("FreePlayCastle");
    ASSERT_TRUE(w.c->cutSceneCasle);
    GameObject* castle = w.c->cutSceneCasle.get();
    EXPECT_TRUE(castle->activeSelf());
    EXPECT_FALSE(w.env->activeSelf());  // hidden when the controller starts
    // The track's fight left its end-point figure standing.
    auto* fight = GameObject::Create("Fight")->AddComponent<InteractSyetem::Fight>();
    fight->endPointCharacter = GameObject::Create("EndFigure");
    fight->RemainendPointCharacter = GameObject::Create("RemainFigure");
    Frames(1);

    w.c->OpenWorldScenario();
    EXPECT_FALSE(fight->endPointCharacter->activeSelf());
    EXPECT_FALSE(fight->RemainendPointCharacter->activeSelf());
    Seconds(1.9f);
    EXPECT_FALSE(w.fade->activeSelf());
    EXPECT_FALSE(w.castleCam->activeSelf());
    Seconds(0.2f);  // 2.1 s
    EXPECT_TRUE(w.fade->activeSelf());
    EXPECT_TRUE(w.castleCam->activeSelf());
    EXPECT_FALSE(w.creatures->activeSelf());
    // A blend time of zero makes the change to the castle camera a cut, hidden behind the fade.
    // Arrival then raises it to 2 s, so the way back to the player's camera is a slow move.
    EXPECT_FLOAT_EQ(w.brain->defaultBlend, 0.f);
    EXPECT_TRUE(w.c->insectController->enabled());
    Seconds(0.3f);  // 2.4 s: arrival
    EXPECT_FALSE(w.fade->activeSelf());
    EXPECT_FLOAT_EQ(w.brain->defaultBlend, 2.f);
    EXPECT_TRUE(w.c->openWorldCheck);
    EXPECT_TRUE(w.env->activeSelf());
    EXPECT_FALSE(w.endPoint->activeSelf());
    EXPECT_LT(Vector3::Distance(w.c->transform()->position(), w.spawn->position()), 0.01f);
    EXPECT_TRUE(w.c->insectJoystick->gameObject()->activeSelf());
    EXPECT_FALSE(w.creatures->activeSelf());  // the cut scene keeps them back
    // The hint's flag is stored on arrival, about three seconds before the hint appears. It
    // records that the hint was scheduled, not that it was seen.
    EXPECT_EQ(PlayerPrefs::GetInt("OpenWorldJoyStickTutorial", 0), 1);
    // The cut scene's flag is still 0 here and turns 1 only once the creatures are out, so it
    // marks a cut scene that ran to its end.
    EXPECT_EQ(CharacterController::CasleCutScene(), 0);
    Seconds(1.7f);  // 4.1 s
    EXPECT_FALSE(w.castleCam->activeSelf());
    Seconds(1.3f);  // 5.4 s
    EXPECT_FALSE(castle->activeSelf());
    EXPECT_FALSE(w.creatures->activeSelf());
    EXPECT_FALSE(w.hint->activeSelf());
    Seconds(0.5f);  // 5.9 s
    EXPECT_TRUE(w.creatures->activeSelf());
    EXPECT_TRUE(w.wanderers->activeSelf());
    EXPECT_TRUE(w.hint->activeSelf());
    EXPECT_EQ(CharacterController::CasleCutScene(), 1);
    EXPECT_FLOAT_EQ(w.brain->defaultBlend, 2.f);
    Seconds(4.5f);  // 10.4 s
    EXPECT_FLOAT_EQ(w.brain->defaultBlend, 1.f);
}

TEST_F(OpenWorldTest, LaterVisitSkipsTheCastleCameraAndShowsTheInhabitantsOnArrival) {
    // Both flags are stored before the world is built, so the controller's first frame already
    // finds a returning player.
    CharacterController::SetCasleCutScene(1);
    PlayerPrefs::SetInt("OpenWorldJoyStickTutorial", 1);
    World w = MakeWorld("FreePlayCastle");
    w.c->OpenWorldScenario();
    bool castleCamSeen = false;
    // The camera is looked at after every frame, since a check at the end alone would miss one
    // that was shown briefly. With the loop below this covers the same 10.4 s as the first visit.
    for (int i = 0; i < 138; ++i) {  // to 2.3 s
        Frames(1);
        castleCamSeen = castleCamSeen || w.castleCam->activeSelf();
    }
    Seconds(0.1f);
    EXPECT_TRUE(w.c->openWorldCheck);
    EXPECT_TRUE(w.creatures->activeSelf());
    EXPECT_TRUE(w.wanderers->activeSelf());
    EXPECT_FALSE(w.c->cutSceneCasle->activeSelf());
    for (int i = 0; i < 480; ++i) {
        Frames(1);
        castleCamSeen = castleCamSeen || w.castleCam->activeSelf();
    }
    EXPECT_FALSE(castleCamSeen);
    EXPECT_FALSE(w.hint->activeSelf());  // the hint was scheduled on an earlier visit
}

// Content without the marker must not stop the visit: the reference stays empty and each step that
// uses it has to cope with that.
TEST_F(OpenWorldTest, FreePlayWithoutMarkerLeavesTheCutSceneObjectEmpty) {
    World w = MakeWorld("FreePlayBare");
    EXPECT_FALSE(w.c->cutSceneCasle);
    ASSERT_EQ(w.c->freePlaySpawnPoint->childCount(), 1);
    Transform* copy = w.c->freePlaySpawnPoint->GetChild(0);
    EXPECT_EQ(copy->localPosition(), Vector3::zero());
    // The castle is looked up by name in the copy, because the controller has no reference to it
    // in this content.
    GameObject* castle = copy->Find("Castle")->gameObject();
    w.c->OpenWorldScenario();
    // Six seconds is just past the 5.9 s by which a first visit has brought the creatures out.
    Seconds(6.f);
    // The hide step has nothing to act on; the rest of the visit runs.
    EXPECT_FALSE(castle->activeSelf());
    EXPECT_FALSE(w.c->cutSceneCasle);
    EXPECT_TRUE(w.creatures->activeSelf());
    EXPECT_EQ(CharacterController::CasleCutScene(), 1);
}

// The stored flag has to outlive the scene, so the second world is built with the same store. The
// inner block ends before the reset, which keeps its pointers to destroyed objects out of reach.
TEST_F(OpenWorldTest, JoystickHintIsScheduledOncePerInstallationAndGoesAtTheFirstTouch) {
    {
        World w = MakeWorld(nullptr);
        w.c->OpenWorldScenario();
        Seconds(6.f);
        ASSERT_TRUE(w.hint->activeSelf());
        feed().PointerDown({100.f, 100.f});
        Frames(1);
        EXPECT_FALSE(w.hint->activeSelf());
        // The finger is lifted so that no press is carried over into the second world.
        feed().PointerUp({100.f, 100.f});
        Frames(1);
    }
    // The scene loads again: the stored flag keeps the hint away.
    Engine::Reset();
    // Only the engine and its systems are renewed. Calling SetUp, as the other tests do, would
    // also wipe PlayerPrefs and with it the flag under test.
    InstallEngineSystems();
    World again = MakeWorld(nullptr);
    again.c->OpenWorldScenario();
    // Seven seconds is well past the moment when the first world showed its hint.
    Seconds(7.f);
    EXPECT_FALSE(again.hint->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("OpenWorldJoyStickTutorial", 0), 1);
}

}  // namespace
