/*
 * Builds a small player hierarchy under a spline-following carrier and calls a switch controller's
 * trigger handler by hand, running no frames. The fixture wires the player's references while its
 * object is inactive, activates it, then adds an untagged child collider and the trigger zone. The
 * test sends the child's collider first and the tagged object's own collider second, and reads the
 * result from the swerve limits, follower speed, bar and animator.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/EngineTest.h"
#include "engine/scene/GameObject.h"
#include "engine/spline/SplineFollower.h"
#include "game/interaction/SwitchController.h"
#include "game/player/CharacterController.h"
#include "game/player/SwerveBehavior.h"

namespace {
using CharacterController3::CharacterController;

struct SwitchControllerTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* carrier = GameObject::Create("Carrier");
        follower = carrier->AddComponent<SplineFollower>();
        GameObject* go = GameObject::Create("Insect");
        go->SetActive(false);  // fields first, as a scene load does
        go->tag = "Player";
        go->transform()->SetParent(carrier->transform(), false);
        player = go->AddComponent<CharacterController>();
        player->isTesting = true;
        own = go->AddComponent<SphereCollider>();
        GameObject* swerveObject = GameObject::Create("Swerve");
        swerveObject->transform()->SetParent(go->transform(), false);
        swerve = swerveObject->AddComponent<CharacterController3::SwerveBehavior>();
        player->behaviours = {Ref<CharacterController3::CharacterBehaviour>(swerve)};
        player->pathFollower = Ref<SplineFollower>(follower);
        bar = GameObject::Create("Bar");
        player->progressionbar = Ref<GameObject>(bar);
        rig = GameObject::Create("Rig")->AddComponent<Animator>();
        rig->controller.parameters.push_back({"End", AnimatorControllerParameterType::Trigger});
        rig->Rebind();
        player->cameraRigAnimator = Ref<Animator>(rig);
        go->SetActive(true);
        GameObject* segObject = GameObject::Create("Segment");
        segObject->transform()->SetParent(go->transform(), false);
        segment = segObject->AddComponent<SphereCollider>();
        zone = GameObject::Create("EndRun")->AddComponent<InteractSyetem::SwitchController>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Debug::SetLogEnabled(true);  // the controller silences the log when it wakes
    }

    // Borrowed pointers: the objects come from GameObject::Create and AddComponent, and nothing in
    // the fixture deletes them.
    SplineFollower* follower = nullptr;
    CharacterController* player = nullptr;
    SphereCollider* own = nullptr;
    SphereCollider* segment = nullptr;
    CharacterController3::SwerveBehavior* swerve = nullptr;
    GameObject* bar = nullptr;
    Animator* rig = nullptr;
    InteractSyetem::SwitchController* zone = nullptr;
};

TEST_F(SwitchControllerTest, PinsTheInsectToTheCentreLineAtEndRunSpeed) {
    // An untagged body segment reaches the container but not the end run.
    zone->OnTriggerEnter(*segment);
    // The upper limit has to start away from zero, or the zero expected after the real hit would
    // prove nothing.
    EXPECT_NE(swerve->clampValueMax, 0.f);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_FALSE(zone->characterController);

    // The zone keeps the player it found after the first pass, so the second pass enters with
    // characterController already set and must still leave the same values.
    for (int pass = 0; pass < 2; ++pass) {  // a second pass changes nothing more
        zone->OnTriggerEnter(*own);
        EXPECT_EQ(zone->characterController.get(), player);
        EXPECT_EQ(swerve->clampValueMin, 0.f);
        EXPECT_EQ(swerve->clampValueMax, 0.f);
        EXPECT_EQ(follower->speed(), 15.f);
        EXPECT_FALSE(bar->activeSelf());
        // The parameter is declared as a trigger but read with GetBool. No frame runs after the
        // hit, so the trigger is still set here.
        EXPECT_TRUE(rig->GetBool("End"));
    }
}
}  // namespace
