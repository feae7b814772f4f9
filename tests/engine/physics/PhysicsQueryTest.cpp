/*
 * Checks the scene queries (ray casts, sphere overlaps), layer masks and component copying against
 * a small scene with known distances. The fixture rebuilds the same three colliders for each
 * physics test, so the expected numbers follow from their centres and sizes. Queries are asked
 * directly, mostly without running a step, because they must answer from the scene as it stands.
 * The layer name test stands apart from the fixture and reads the project's content folder
 * instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "PhysicsTest.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/ContentRootScope.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"

namespace {

// These are layer indices, as a GameObject's layer field takes them; queries take masks, so an
// index must go through Bit first.
constexpr int kEnemy = 9, kCollectable = 10, kGround = 12;
// Turns a layer index into a one-bit mask: 9 gives 512. Masks combine with | and are inverted with
// ~ to leave a layer out.
constexpr int Bit(int layer) {
    return 1 << layer;
}

// Along +z from the origin: a trigger ball, a crate on the enemy layer, a slab on the ground
// layer that belongs to a body.
struct PhysicsQueryTest : PhysicsTest {
    void SetUp() override {
        PhysicsTest::SetUp();
        // Radius 0.5 around z = 1.5 puts the near side at z = 1; the unit boxes below likewise
        // start at 2.5 and 5.5.
        zone = Ball("Zone", {0, 0, 1.5f}, 0.5f, true);
        crate = Box("Crate", {0, 0, 3}, {1, 1, 1});
        crate->gameObject()->layer = kEnemy;
        GameObject* body = Make("Body", {0, 0, 6});
        // The position is in world space even with a parent, so the slab sits at z = 6 on its
        // body, not at 12.
        slab = Box("Slab", {0, 0, 6}, {1, 1, 1}, false, body->transform());
        slab->gameObject()->layer = kGround;
        Kinematic(body->transform());
    }
    SphereCollider* zone = nullptr;
    BoxCollider* crate = nullptr;
    BoxCollider* slab = nullptr;
};

// Each row goes through both Raycast overloads, with and without a hit record, and they must
// agree. The direction has length 2 on purpose: distances still come out in world units, so the
// crate is at 2.5 and not 1.25.
TEST_F(PhysicsQueryTest, RaycastHonoursMaskTriggersAndDistance) {
    using Q = QueryTriggerInteraction;
    struct Case {
        std::string name;
        int mask;
        Q triggers;
        float maxDistance;
        const char* hit;  // null: no hit
        float distance;
    };
    const std::vector<Case> cases = {
        {"everything", Physics::AllLayers, Q::UseGlobal, Physics::Infinity, "Zone", 1.f},
        {"no triggers", Physics::AllLayers, Q::Ignore, Physics::Infinity, "Crate", 2.5f},
        {"ground only", Bit(kGround), Q::UseGlobal, Physics::Infinity, "Slab", 5.5f},
        {"enemy or ground", Bit(kEnemy) | Bit(kGround), Q::Ignore, 100.f, "Crate", 2.5f},
        {"empty layer", Bit(kCollectable), Q::Collide, Physics::Infinity, nullptr, 0},
        {"too short", Physics::AllLayers, Q::Ignore, 2.f, nullptr, 0},
        {"ignore raycast layer left out", Physics::DefaultRaycastLayers & ~Bit(0), Q::UseGlobal,
         4.f, "Crate", 2.5f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask, c.triggers);
        // Stops the test on a mismatch, since the lines below read the collider of a hit that must
        // exist.
        ASSERT_EQ(found, c.hit != nullptr) << c.name;
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, c.triggers), found)
            << c.name;
        if (!found) continue;
        EXPECT_EQ(hit.collider->name(), c.hit) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        // The ray starts at z = 0 and runs along z, so the hit point's z equals the distance; the
        // normal points back at the origin.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f) << c.name;
    }
    // Global switch for triggers.
    Physics::queriesHitTriggers = false;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), crate);
}

TEST_F(PhysicsQueryTest, RaycastHitNamesTheBodyOfAChildCollider) {
    // A footstep probe: straight down onto the slab.
    RaycastHit hit;
    // The slab's top is at y = 0.5, so the ray travels 4.5 of its 10 units.
    ASSERT_TRUE(Physics::Raycast({0, 5, 6}, Vector3::down(), hit, 10.f, Bit(kGround)));
    EXPECT_EQ(hit.collider.get(), slab);
    EXPECT_EQ(hit.rigidbody->name(), "Body");
    // For a collider under a body, transform is the body's and only collider names the part that
    // was struck. The crate below has no body, so there transform is its own and rigidbody is
    // empty.
    EXPECT_EQ(hit.transform->name(), "Body");
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
    RaycastHit crateHit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 3}, Vector3::down(), crateHit));
    EXPECT_EQ(crateHit.transform.get(), crate->transform());
    EXPECT_FALSE(crateHit.rigidbody);
}

TEST_F(PhysicsQueryTest, RaycastAllListsEveryHitNearestFirst) {
    // Starts at z = -1, outside all three colliders, so the order is purely by distance.
    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, -1}, {0, 0, 1});
    std::vector<std::string> names;
    for (const auto& h : hits)
        names.push_back(h.collider->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Zone", "Crate", "Slab"}));
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 1, 0}).empty());
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsTouchingCollidersNearestFirst) {
    using Q = QueryTriggerInteraction;
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs)
            out.push_back(c->name());
        return out;
    };
    using Names = std::vector<std::string>;
    // The sphere reaches from z = 1.8 to 4.2. It holds the crate's centre and overlaps the zone,
    // which ends at z = 2, by 0.2; the slab at 5.5 stays out of reach.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 3}, 1.2f)), (Names{"Crate", "Zone"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 3}, 1.2f, Physics::AllLayers, Q::Ignore)),
              Names{"Crate"});
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 3}, 1.2f, ~Bit(kEnemy))), Names{"Zone"});
    EXPECT_TRUE(Physics::OverlapSphere({0, 5, 3}, 1.f).empty());
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 6.4f}, 0.2f, Bit(kGround)));

    // Two colliders overlap but there is room for one: the count is what was written, and the
    // nearest one is kept.
    std::vector<Collider*> room(1, nullptr);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 3}, 1.2f, room), 1);
    EXPECT_EQ(room[0], crate);
}

TEST_F(PhysicsQueryTest, QueriesSeeTheSceneAsItIsNow) {
    // Moved and added this frame, with no physics step in between.
    crate->transform()->SetPosition({0, 0, 20});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider.get(), slab);
    auto* fresh = Box("Fresh", {0, 0, 4}, {1, 1, 1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider.get(), fresh);
    fresh->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider.get(), slab);
    // Destroyed colliders are gone once the frame ends.
    Destroy(slab->gameObject());
    Steps(1);
    // Only the moved crate is left: the slab is destroyed, the fresh box disabled and the zone
    // ignored as a trigger.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.f, Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore)
                  .size(),
              1u);
}

// A zero direction, NaN input or a negative distance counts as a miss. A negative radius is used
// by its size, so -1.2 finds what 1.2 does.
TEST_F(PhysicsQueryTest, BadQueriesFindNothing) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({NAN, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -1.f));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3}, NAN).empty());
    EXPECT_FALSE(Physics::OverlapSphere({0, 0, 3}, -1.2f).empty());  // a radius is a size
    Physics::IgnoreLayerCollision(40, 1);
    EXPECT_TRUE(Logged("layers must be 0..31"));
}

TEST(LayerMaskTest, NamesComeFromTheBuildList) {
    ContentRootScope content(std::filesystem::path(CHITIN_SOURCE_DIR) / "content");
    // Empties the log first, so that a warning found below comes from the lookups in this test.
    Debug::ClearRecorded();
    EXPECT_EQ(LayerMask::GetMask("Player", "Ground"), Bit(8) | Bit(12));
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 9);
    EXPECT_EQ(LayerMask::LayerToName(12), "Ground");
    // An unknown name adds no bit and leaves the known ones intact; the mask is still usable and a
    // warning names the culprit.
    EXPECT_EQ(LayerMask::GetMask("Player", "Nope"), Bit(8));
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    bool warned = false;
    for (const auto& line : Debug::Recorded())
        warned |= line.find("Nope") != std::string::npos;
    EXPECT_TRUE(warned);
    LayerMask m = LayerMask::GetMask("Ground");
    // Contains takes a layer index, not a mask.
    EXPECT_TRUE(m.Contains(12));
    EXPECT_FALSE(m.Contains(8));
}

// The registered fields survive a copy, and the copy takes part in physics at once.
TEST_F(PhysicsQueryTest, RegisteredFieldsAreCopiedByInstantiate) {
    RegisterPhysicsTypes(Registry::Get());
    GameObject* original = Make("Original", {0, 30, 0});
    auto* box = original->AddComponent<BoxCollider>();
    box->size = {2, 3, 4};
    box->center = {0, 1, 0};
    box->isTrigger = true;
    auto* rb = original->AddComponent<Rigidbody>();
    rb->mass = 3.f;
    rb->isKinematic = true;
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    auto* capsule = original->AddComponent<CapsuleCollider>();
    capsule->direction = 2;
    capsule->height = 5;

    GameObject* copy = Instantiate(original, {10, 30, 0}, Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    auto* box2 = copy->GetComponent<BoxCollider>();
    auto* rb2 = copy->GetComponent<Rigidbody>();
    ASSERT_TRUE(box2 && rb2);
    EXPECT_EQ(box2->size, Vector3(2, 3, 4));
    EXPECT_EQ(box2->center, Vector3(0, 1, 0));
    EXPECT_TRUE(box2->isTrigger);
    EXPECT_EQ(rb2->mass, 3.f);
    EXPECT_TRUE(rb2->isKinematic);
    EXPECT_EQ(rb2->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(copy->GetComponent<CapsuleCollider>()->direction, 2);
    // The copied box is centred at y = 31 with height 3, so it spans 29.5 to 32.5 and holds this
    // point. The original, ten units away in x, is out of reach, so the two hits are the copy's
    // box and capsule.
    std::vector<Collider*> found = Physics::OverlapSphere({10, 30.5f, 0}, 0.1f);
    ASSERT_EQ(found.size(), 2u);
    // The copied collider must belong to the copied body, not to the original's.
    EXPECT_EQ(found[0]->attachedRigidbody(), rb2);
}

}  // namespace
