/*
 * Runs small scene components through simulated time and checks what they do to their objects:
 * planet gravity, self-switching timers, a bullet spawner, a spinner and a label that faces the
 * camera. Where start-up settings matter, the object is switched off, given its components and
 * fields, and then switched on, so the components start with their final values. Time passes only
 * through Steps and Seconds, which makes each timeline exact to a physics step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/scene/Objects.h"
#include "engine/scene/PrefabAsset.h"
#include "engine/scene/Registry.h"
#include "game/GameTypes.h"
#include "game/utils/BulletSpawner.h"
#include "game/utils/CFX_AutoDestruct.h"
#include "game/utils/CanvasLookAtCamera.h"
#include "game/utils/Deactivate.h"
#include "game/utils/DisableAfterTime.h"
#include "game/utils/GravityAttractor.h"
#include "game/utils/GravityBody.h"
#include "game/utils/RotateThis.h"
#include "tests/engine/physics/PhysicsTest.h"

namespace {
using namespace ZareVizEvado;

// Registers the component types after the base set-up, since prefab JSON refers to components by
// type name.
struct SceneHelpersTest : PhysicsTest {
    void SetUp() override {
        PhysicsTest::SetUp();
        RegisterAllTypes(Registry::Get());
    }
    // Adding 0.5 before the cast rounds to the nearest step. Without it, a quotient such as 29.99
    // would be cut to 29 and a wait would end one step early.
    static void Seconds(float s) { Steps(static_cast<int>(s / Time::fixedDeltaTime + 0.5f)); }
    // Builds a prefab in memory from a JSON tree, without an asset file. A root with no name is
    // called "Template".
    static Prefab Template(const nlohmann::json& root) {
        auto asset = std::make_shared<PrefabAsset>();
        asset->name = root.value("name", "Template");
        asset->root = root;
        return Prefab(asset);
    }
};

TEST_F(SceneHelpersTest, PlanetGravityPullsInAndStandsBodiesUp) {
    GameObject* planet = Make("Planet", {0, 0, 0});
    planet->tag = "Planet";
    planet->AddComponent<GravityAttractor>();

    // One body at the very centre, one above the surface on the +x side.
    GameObject* centre = Make("Centre", {0, 0, 0});
    // From this place "away from the planet" is +x, which differs from the world's up, so standing
    // up requires a real turn.
    GameObject* side = Make("Side", {5, 0, 0});
    const Quaternion tilt = Quaternion::Euler(10, 20, 30);
    centre->transform()->SetRotation(tilt);
    for (GameObject* go : {centre, side}) {
        go->SetActive(false);
        go->AddComponent<Rigidbody>();
        go->AddComponent<GravityBody>();
        go->SetActive(true);
    }
    auto* body = side->GetComponent<Rigidbody>();
    // World gravity would pull along -y as well as towards the planet, and free rotation would let
    // collisions tip the body over, so GravityBody turns both off.
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->freezeRotation());
    EXPECT_EQ(side->GetComponent<GravityBody>()->planet.get(),
              planet->GetComponent<GravityAttractor>());

    Steps(10);
    // At the exact centre there is no direction to the planet. The body must stay still and keep
    // its tilt, and no NaN may enter its velocity or rotation.
    EXPECT_EQ(centre->GetComponent<Rigidbody>()->velocity(), Vector3::zero());
    EXPECT_NEAR(Quaternion::Angle(centre->transform()->rotation(), tilt), 0.f, 1e-3f);
    EXPECT_LT(body->velocity().x, -0.5f) << "pulled towards the centre";
    // Rotating the world's up vector by the body's rotation gives the body's own up.
    Vector3 up = side->transform()->rotation() * Vector3::up();
    EXPECT_NEAR(up.x, 1.f, 1e-3f) << "stood up on the surface";

    // Without a planet in the scene the body is simply left alone.
    GameObject* lost = Make("Lost", {0, 9, 0});
    // The planet is destroyed and a step is run before the new body is switched on, so its search
    // finds nothing.
    Destroy(planet);
    Steps(1);
    lost->SetActive(false);
    lost->AddComponent<Rigidbody>();
    auto* gb = lost->AddComponent<GravityBody>();
    lost->SetActive(true);
    EXPECT_FALSE(gb->planet);
    // No expectation follows: the test passes if stepping a body with an empty planet reference
    // does no harm.
    Steps(5);
}

// Switching the object off and on again starts the wait from zero, for each of the three.
TEST_F(SceneHelpersTest, ReEnablingRestartsTheSelfSwitchingTimers) {
    // Three components make four cases, because CFX_AutoDestruct either switches its object off or
    // destroys it.
    enum Kind { kDeactivate, kDisableAfterTime, kAutoDeactivate, kAutoDestroy };
    for (Kind kind : {kDeactivate, kDisableAfterTime, kAutoDeactivate, kAutoDestroy}) {
        SCOPED_TRACE(kind);
        GameObject* go = Make("Effect", {0, 0, 0});
        go->SetActive(false);
        switch (kind) {
            case kDeactivate:
                go->AddComponent<Deactivate>()->Time = 1.f;
                break;
            case kDisableAfterTime:
                go->AddComponent<DisableAfterTime>()->waitTime = 1.f;
                break;
            case kAutoDeactivate:
            case kAutoDestroy: {
                auto* fx = go->AddComponent<CFX_AutoDestruct>();
                fx->lifeTime = 1.f;
                fx->onlyDeactivate = kind == kAutoDeactivate;
                break;
            }
        }
        // The reference turns empty when the object is destroyed, so it must be tested before the
        // raw pointer is used again.
        Ref<GameObject> ref(go);
        go->SetActive(true);
        Seconds(0.6f);
        go->SetActive(false);
        go->SetActive(true);
        // 1.2 s have now passed in total, more than the 1 s wait, but only 0.6 s since the
        // restart. The 0.5 s below bring the second wait to 1.1 s and end it.
        Seconds(0.6f);
        ASSERT_TRUE(ref);
        EXPECT_TRUE(go->activeSelf()) << "the first wait was still running";
        Seconds(0.5f);
        if (kind == kAutoDestroy) {
            EXPECT_FALSE(ref);
        } else {
            ASSERT_TRUE(ref);
            EXPECT_FALSE(go->activeSelf());
            // Objects that were only switched off still exist, so they are removed before the next
            // round.
            Destroy(go);
            Steps(1);
        }
    }
}

// The timeline counts from the start call: the first shot leaves at 0 s, its position is read at
// about 0.2 s, it is gone by 0.6 s, and the second shot, due at 1 s, has left by 1.1 s. Changing
// one wait shifts all the later checks.
TEST_F(SceneHelpersTest, ProjectilesAppearAtTheMuzzleFlyAndAreRemovedOnTime) {
    struct Case {
        bool body;
    };
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.body);
        GameObject* gun = Make("Gun", {0, 0, 0});
        GameObject* muzzle = Make("Muzzle", {1, 2, 3}, gun->transform());
        // A quarter turn about y carries the forward axis from +z to +x, so a shot gains x and
        // keeps its height.
        muzzle->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // facing +x
        gun->SetActive(false);
        auto* spawner = gun->AddComponent<BulletSpawner>();
        nlohmann::json shot{{"name", "Shot"}};
        // World gravity is off for the shot, so its y can be compared closely with the muzzle's 2.
        if (c.body) shot["components"] = {{{"type", "Rigidbody"}, {"useGravity", false}}};
        spawner->bullet = Template(shot);
        spawner->spawnBulletPos = muzzle->transform();
        spawner->spawnBulletInterval = 1.f;
        spawner->bulletSpeed = 10.f;
        spawner->bulletDestroyTime = 0.5f;
        gun->SetActive(true);
        EXPECT_EQ(BulletSpawner::Instance.get(), spawner);

        spawner->StopBulletSpawning();  // never started: nothing happens
        // Being active does not fire by itself; shots begin only with the start call.
        Seconds(0.3f);
        EXPECT_EQ(GameObject::Find("Shot(Clone)"), nullptr);
        EXPECT_EQ(GameObject::Find("Shot"), nullptr);

        spawner->CallStartFunction();
        Steps(1);
        // The instance may carry the "(Clone)" suffix or the plain prefab name, so both are looked
        // up.
        GameObject* first = GameObject::Find("Shot(Clone)");
        if (!first) first = GameObject::Find("Shot");
        ASSERT_NE(first, nullptr) << "the first shot leaves at once";
        Ref<GameObject> firstRef(first);
        Seconds(0.2f);
        const Vector3 at = first->transform()->position();
        if (c.body) {
            // At speed 10 the shot covers about 2 units in 0.2 s, from x = 1 to about 3, so 1.5 is
            // a loose lower limit.
            EXPECT_GT(at.x, 1.5f) << "flies along the muzzle";
            EXPECT_NEAR(at.y, 2.f, 1e-3f);
        } else {
            EXPECT_EQ(at, Vector3(1, 2, 3)) << "no body: it stays where it appeared";
        }
        Seconds(0.4f);
        EXPECT_FALSE(firstRef) << "removed after its lifetime";
        Seconds(0.5f);  // the second shot, one interval after the first
        spawner->StopBulletSpawning();
        // The second shot left before the stop and still has to live out its 0.5 s.
        Seconds(0.6f);
        Seconds(2.f);  // stopped: none left, none new
        EXPECT_EQ(GameObject::Find("Shot(Clone)"), nullptr);
        EXPECT_EQ(GameObject::Find("Shot"), nullptr);
        Destroy(gun);
        Steps(1);
    }
}

TEST_F(SceneHelpersTest, SpinnersTurnAndLabelsFaceTheCamera) {
    GameObject* pickup = Make("Pickup", {0, 0, 0});
    pickup->AddComponent<RotateThis>();
    Seconds(0.5f);
    // No speed is set, so this pins the defaults: 75 degrees in half a second is 150 degrees per
    // second about y.
    EXPECT_NEAR(Quaternion::Angle(pickup->transform()->rotation(), Quaternion::Euler(0, 75, 0)),
                0.f, 0.5f);

    GameObject* cam = Make("Main Camera", {0, 0, -10});
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    GameObject* label = Make("Label", {0, 0, 5});
    label->AddComponent<CanvasLookAtCamera>();
    Steps(2);
    Vector3 f = label->transform()->forward();
    // The camera is on the label's -z side, so a forward of -1 on z means that the label's forward
    // axis points at the camera.
    EXPECT_NEAR(f.z, -1.f, 1e-3f);
}

}  // namespace
