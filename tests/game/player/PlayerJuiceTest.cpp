// The player's juice on the shipped insect: an evolve pops the model and flashes the screen and
// puts everything back; a hit blinks only renderers and shakes the camera; numbers pop.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraShake.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/CameraTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/economy/EconomyTypes.h"
#include "game/player/CharacterController.h"
#include "game/player/PlayerJuice.h"
#include "game/player/PlayerTypes.h"
#include "tests/game/player/PlayerTest.h"

using CharacterController3::CharacterController;

namespace {

// Works on the real prefab rather than a built rig, so its wiring and content are tested too. Some
// effects start inside the call that causes them, while coin pops wait for the next frame; the
// tests step frames accordingly.
struct PlayerJuiceTest : PlayerTest {
    // The prefab can only be built from registered types, so this has to run before the first
    // SetUp loads it.
    static void SetUpTestSuite() {
        Registry& r = Registry::Get();
        RegisterEngineTypes(r);
        RegisterPhysicsTypes(r);
        RegisterTweenTypes(r);
        RegisterUiTypes(r);
        RegisterCameraTypes(r);
        RegisterPlayerTypes(r);
        RegisterEconomyTypes(r);
    }
    void SetUp() override {
        PlayerTest::SetUp();
        root = Instantiate(Resources::Load("Player/PlayerInsect"));
        // A fatal failure in SetUp makes the framework skip the test body, so the tests may use
        // these pointers without checking them again.
        ASSERT_NE(root, nullptr);
        cc = root->GetComponentInChildren<CharacterController>();
        juice = root->GetComponentInChildren<PlayerJuice>();
        ASSERT_NE(cc, nullptr);
        ASSERT_NE(juice, nullptr);
        Frames(2);
    }
    // Collects the renderers that are switched on. Blinking toggles the renderers and not their
    // objects, so an empty list means the insect is in the hidden part of a blink.
    std::vector<MeshRenderer*> Shown() const {
        std::vector<MeshRenderer*> out;
        for (MeshRenderer* r : juice->model->gameObject()->GetComponentsInChildren<MeshRenderer>())
            if (r->enabled()) out.push_back(r);
        return out;
    }
    GameObject* root = nullptr;
    CharacterController* cc = nullptr;
    PlayerJuice* juice = nullptr;
};

TEST_F(PlayerJuiceTest, ThePrefabWiresEveryPieceOfTheJuice) {
    EXPECT_EQ(juice->character.get(), cc);
    ASSERT_TRUE(juice->model);
    EXPECT_EQ(juice->model->gameObject()->name, "Model");
    EXPECT_TRUE(juice->evolveBurst);
    EXPECT_TRUE(juice->flash);
    EXPECT_TRUE(juice->numberPop);
    // The pop only scales the looks: the model must carry no collider of the insect's.
    EXPECT_TRUE(juice->model->gameObject()->GetComponentsInChildren<Collider>(true).empty());
    for (const char* clip :
         {juice->evolveSound.c_str(), juice->hitSound.c_str(), juice->eatSound.c_str()})
        EXPECT_TRUE(std::filesystem::exists(Resources::ContentRoot() / "sounds" /
                                            (std::string(clip) + ".json")))
            << clip;
}

TEST_F(PlayerJuiceTest, EvolvingPopsAndFlashesThenPutsEverythingBack) {
    Transform* model = juice->model.get();
    // The true size is taken before the first pop, as the reference for the end of the test.
    const Vector3 scale = model->localScale();
    EXPECT_FALSE(juice->isPopping()) << "the form shown at start is no evolve";
    EXPECT_FLOAT_EQ(juice->flash->color.a, 0.f);

    cc->ChangeCharacter(cc->currentLevel + 1);
    // No frame has run since the change, so the pop must start within ChangeCharacter itself.
    EXPECT_TRUE(juice->isPopping());
    EXPECT_TRUE(juice->evolveBurst->isPlaying());
    Frames(6);
    EXPECT_GT(model->localScale().x, scale.x * 1.05f);
    EXPECT_GT(juice->flash->color.a, 0.f);
    EXPECT_EQ(juice->numberPop->text, "EVOLVED!");
    // A second step during the pop grows from the true size, not the popped one.
    cc->ChangeCharacter(cc->currentLevel + 2);
    // If the second evolve had taken the swollen size as its base, the model would settle more
    // than 5% too big here.
    Frames(90);
    EXPECT_FALSE(juice->isPopping());
    EXPECT_FLOAT_EQ(model->localScale().x, scale.x);
    EXPECT_FLOAT_EQ(model->localScale().y, scale.y);
    EXPECT_FLOAT_EQ(juice->flash->color.a, 0.f);
    EXPECT_FLOAT_EQ(juice->numberPop->color.a, 0.f);
}

// Hit is given no camera, so the shake has to be found from the main camera created here. The
// renderers are compared as a list before and after, which also catches one that was off and got
// switched on.
TEST_F(PlayerJuiceTest, AHitBlinksTheRenderersAndShakesTheCamera) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>();
    auto* shake = camGo->AddComponent<CameraShake>();
    const std::vector<MeshRenderer*> before = Shown();
    ASSERT_FALSE(before.empty());

    juice->Hit();
    EXPECT_TRUE(shake->isShaking());
    bool hidden = false;
    // The hidden parts of a blink are short, so every frame is sampled; one look at the end could
    // fall in a visible part.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        hidden = hidden || Shown().empty();
    }
    EXPECT_TRUE(hidden) << "the insect never blinked";
    Frames(60);
    EXPECT_FALSE(juice->isBlinking());
    EXPECT_EQ(Shown(), before);

    // A step down off the track (the gallery showing a smaller form) is no hit; in play it is
    // one. Switching the juice off mid-blink shows the insect again.
    cc->ChangeCharacter(cc->currentLevel + 1);
    Frames(30);
    // ChangeCharacter shows a form without moving currentLevel, so going from currentLevel + 1
    // back to currentLevel is a step down.
    cc->ChangeCharacter(cc->currentLevel);
    EXPECT_FALSE(juice->isBlinking());
    cc->ChangeCharacter(cc->currentLevel + 1);
    Frames(30);
    // This flag is the only difference from the step down above, so it alone decides whether a
    // smaller form counts as a hit.
    cc->inGamePlay = true;
    cc->ChangeCharacter(cc->currentLevel);
    EXPECT_TRUE(juice->isBlinking());
    Frames(3);
    // Disabling stops the updates that would end the blink, so the renderers must be switched back
    // on at that moment.
    juice->SetEnabled(false);
    EXPECT_FALSE(Shown().empty());
}

TEST_F(PlayerJuiceTest, CoinsAndBitesPopANumber) {
    // The count is a plain field, so the juice notices a change only when a frame runs, and pops
    // the difference: 5 and then 6 give +5 and +1, not the total.
    cc->totallCollection += 5;
    Frames(1);
    EXPECT_EQ(juice->numberPop->text, "+5 coins");
    EXPECT_GT(juice->numberPop->color.a, 0.5f);
    cc->totallCollection += 1;
    Frames(1);
    EXPECT_EQ(juice->numberPop->text, "+1 coin");
    cc->totallCollection = 0;  // spent or reset: no pop
    Frames(1);
    // The old text still standing is the sign that the drop to 0 made no new pop.
    EXPECT_EQ(juice->numberPop->text, "+1 coin");
    juice->Ate();
    // A bite is reported by a direct call, so its text is there before a frame runs.
    EXPECT_EQ(juice->numberPop->text, "+1");
    Frames(90);
    // The pop ends by fading out; the text itself may stay, so only the alpha is checked.
    EXPECT_FLOAT_EQ(juice->numberPop->color.a, 0.f);
}

}  // namespace
