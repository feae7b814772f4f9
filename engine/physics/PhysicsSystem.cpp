#include "engine/physics/PhysicsSystem.h"
#include "engine/math/IsFinite.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <deque>
#include <exception>
#include <iterator>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/ScratchVectors.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PairSweep.h"
#include "engine/physics/PairTable.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WorldShape.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/GuardedHook.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeInfo.h"
#include "engine/time/Time.h"

namespace {

// A contact closer than this starts a collision; it then lasts while Bullet keeps any point.
constexpr float kContactOffset = 0.01f;
constexpr float kDefaultFriction = 0.6f;
constexpr float kMinMass = 1e-7f;
constexpr float kMinBulletSize = 1e-3f;  // Bullet shapes below this misbehave
constexpr float kChildTolerance = 1e-5f;
constexpr int kUserBody = 1;
constexpr int kUserStatic = 2;
constexpr size_t kToldRoom = 16;  // listeners of one side of a trigger pair

// Serials are never reused, also across resets, so a stale slot number is always caught.
uint32_t gNextSerial = 1;

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 Gl(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion Bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat Gl(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
btMatrix3x3 Bt(const glm::mat3& m) {
    return {m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2]};
}
struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
        uint64_t h = k.lo * 0x9E3779B97F4A7C15ull;
        h ^= k.hi + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        return static_cast<size_t>(h);
    }
};
// Edits are noticed bit for bit: cheaper than float compares, and a NaN reads as unchanged
// instead of re-shaping its collider every step.
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_standard_layout_v<T> && sizeof(T) % sizeof(float) == 0);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A transform's world pose as position() and rotation() give it, without building the world
// matrix for a finite root: bodies move every step, and the matrix is all a root would pay for.
// Adding zero turns -0 into 0, as the matrix product does.
void PhysicsSyncWorldPose(const Transform& t, glm::vec3& position, glm::quat& rotation) {
    if (!t.parent()) {
        const glm::vec3 p = t.localPosition();
        const Quaternion q = t.localRotation();
        const glm::vec3 s = t.localScale();
        if (IsFinite(p) && IsFinite(glm::quat(q)) && IsFinite(s)) {
            position = p + 0.f;
            rotation = q.normalized();
            return;
        }
    }
    position = t.position();
    rotation = t.rotation();
}

PairKey MakeKey(ObjectId a, ObjectId b) {
    uint64_t pa = a.Packed(), pb = b.Packed();
    return pa < pb ? PairKey{pa, pb} : PairKey{pb, pa};
}

enum class Role : uint8_t { None, Static, Child };

// The shipped shapes, whose parameters a step reads without a virtual call.
enum class ShapeType : uint8_t { Other, Sphere, Box, Capsule };

constexpr uint8_t kAttached = PairSweep::kAttached;
constexpr uint8_t kFreeTrigger = PairSweep::kFreeTrigger;
constexpr uint8_t kFreeSolid = PairSweep::kFreeSolid;
constexpr uint8_t kNoList = PairSweep::kNoList;
constexpr int kListCount = PairSweep::kListCount;

}  // namespace

// ---------------------------------------------------------------------------------------------

struct PhysicsSystem::Impl {
    // Bullet's side of a solid collider.
    struct BulletPart {
        uint32_t version = 0;  // of the shape Bullet was last given
        glm::vec4 dims{-1.f};
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;            // static colliders
        btTransform childLocal = btTransform::getIdentity();  // in its body's compound
    };

    // Read every step for every collider, so what a step touches comes first and the whole
    // record stays small: a step streams through all of them.
    struct alignas(64) ColliderRec {
        // The first two cache lines hold all a step reads for a collider that merely moved
        // (checked below).
        // The pointers are valid exactly while the record is live: the collider signs off in
        // OnDisable and in its destructor, and its object and transform outlive it. Reading
        // them directly, rather than through the id, keeps a step from chasing one pointer
        // after another for every collider.
        Transform* transform = nullptr;
        Collider* collider = nullptr;
        GameObject* object = nullptr;
        // What the last refresh read from the component and its transform.
        Quaternion q;
        Vector3 s;
        bool live = false;
        bool posed = false, rootPose = false, valid = false, trigger = false, attachDirty = true;
        bool queued = false;  // in bulletQueue
        Role role = Role::None;
        uint8_t list = kNoList;
        bool localFinite = false;
        ShapeType type = ShapeType::Other;
        Collider::Params params{};
        glm::vec3 localCenter{0.f};  // local.center, kept here to stay in the hot lines
        glm::vec3 ext{0.f};          // half size of the world box, from local
        glm::vec3 center{0.f};       // in the world
        uint32_t version = 0;        // bumps whenever the world shape changes
        // The rest is read when something other than the position changed, or on pairing.
        ObjectId id;
        uint32_t serial = 0;
        uint32_t chain = 0;  // the parent chain, to notice re-parenting
        int body = -1;       // body slot, -1 when static
        int triggerPairs = 0, contactPairs = 0;
        bool warnedBadPose = false;
        std::unique_ptr<BulletPart> bt;
    };
    // Read when the shape changes or pairs up, so kept out of the records a step streams through.
    struct ShapeRec {
        WorldShape local;  // relative to the transform's world origin
        glm::mat3 basis{1.f};
    };
    static_assert(offsetof(ColliderRec, version) + sizeof(uint32_t) <= 128);

    struct BodyRec {
        ObjectId id;
        uint32_t serial = 0;
        bool live = false;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> body;
        std::vector<int> children;  // solid colliders in the compound, in compound order
        bool childrenDirty = true;
        bool settled = false;  // settings applied once
        // The gravity last given to Bullet, which scales it by the mass it had then: given
        // again after any change of mass.
        bool gravityGiven = false;
        glm::vec3 gravity{0.f};
        bool kinematic = false;
        float mass = -1.f;
        bool massDirty = true;
        int constraints = -1;
        float drag = -1.f, angularDrag = -1.f, dampedStep = 0.f;  // as last given to Bullet
        bool hasWritten = false, warnedBadPose = false;
        glm::mat4 written{1.f};
        glm::vec3 preVelocity{0.f}, prePosition{0.f};
        glm::quat preRotation{1.f, 0.f, 0.f, 0.f};
    };

    // The components told of a pair's entry, lo side then hi side: exactly these hear the exit.
    // Kept apart from the pair, so that an ended pair can leave the table while its exits wait,
    // and reused with their lists' room: pairs come and go every step.
    struct Told {
        std::vector<ObjectId> side[2];
    };
    struct TriggerPair {
        uint32_t stamp = 0;
        int slotLo = -1, slotHi = -1;
        uint32_t told = 0;  // in toldLists
    };
    // An ended pair waiting for its exits to be delivered; its told lists go back afterwards.
    struct PendingExit {
        PairKey key;
        uint32_t told = 0;
    };
    struct ContactPair {
        uint32_t stamp = 0;
        int slotLo = -1, slotHi = -1;
    };
    struct ContactAcc {
        PairKey key;
        int slotLo = -1, slotHi = -1;
        float minDistance = 0.f;
        glm::vec3 impulse{0.f};            // on the lo side
        std::vector<ContactPoint> points;  // as the lo side sees them
    };
    struct PendingCollision {
        PairKey key;
        ObjectId lo, hi;
        glm::vec3 velocityLo{0.f}, velocityHi{0.f};
        glm::vec3 impulse{0.f};
        size_t acc = 0;  // its points: contactAccs[acc], untouched until the next step
    };

    struct BroadFilter : btOverlapFilterCallback {
        // Bullet only pairs what may touch physically: something dynamic against anything.
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
            return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
        }
    };

    Impl();
    ~Impl();

    // Bookkeeping.
    int NewCollider();
    int NewBody();
    ColliderRec* Rec(const Collider& c);
    BodyRec* Rec(const Rigidbody& rb);
    int FindBody(const Collider& c) const;
    WorldShape World(size_t slot) const {
        WorldShape w = shapes[slot].local;
        w.center = colliders[slot].center;
        return w;
    }
    bool LayersCollide(int a, int b) const { return !((ignore[a] >> b) & 1u); }
    // Read where it is used rather than each step: the object is then only touched for the
    // few colliders that pair up or are queried. Out of range counts as the default layer.
    static int LayerOf(const ColliderRec& rec) {
        const int layer = rec.live ? rec.object->layer : 0;
        return layer >= 0 && layer < 32 ? layer : 0;
    }
    // A list item that still stands for a live, well-formed collider.
    static bool Current(const ColliderRec& rec, int list, uint32_t serial) {
        return rec.live && rec.serial == serial && rec.list == list && rec.valid;
    }

    // Reading the scene.
    void ProcessPending();
    static Collider::Params ParamsOf(const Collider& c, ShapeType type);
    bool RefreshMoved(int slot, Aabb& box);
    void Refresh(int slot, Aabb& box);
    void RefreshFull(int slot, Aabb& box);
    void RefreshAll();
    void RefreshAttached();
    void Queue(int slot);

    // Bullet.
    void SyncCollider(int slot);
    void LeaveBullet(int slot);
    void EnsureShape(ColliderRec& rec);
    void ApplySettings(BodyRec& b, Rigidbody& rb, float dt);
    void RebuildCompound(BodyRec& b);
    void SyncBody(int slot, float dt);
    // True when it moved the body's transform.
    bool WriteBack(int slot);
    int ColliderOf(const btCollisionObject* obj, int index) const;

    // Pairs and callbacks.
    void FindTriggers(std::vector<PairKey>& enters, std::vector<PendingExit>& exits);
    void FindContacts(std::vector<PendingCollision>& began);
    void ErasePairsOf(int slot, std::vector<PendingExit>* exits);
    void Targets(const Collider& c, int bodySlot, std::vector<Ref<Component>>& out) const;
    void DeliverEnter(const PairKey& key);
    void DeliverExit(const PendingExit& e);
    // Told lists for a new pair, emptied, from those given back when there are any.
    uint32_t TakeTold();
    void GiveBackTold(const std::vector<PendingExit>& delivered);
    void DeliverCollision(const PendingCollision& p);

    static bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b);

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    BroadFilter filter;

    std::vector<ColliderRec> colliders;
    std::vector<ShapeRec> shapes;  // by collider slot
    std::vector<int> freeColliders;
    std::vector<BodyRec> bodies;
    std::vector<int> freeBodies;
    std::vector<int> pending;                        // colliders registered since the last read
    std::vector<int> bulletQueue;                    // colliders whose Bullet side is out of date
    std::vector<int> pendingScratch, bulletScratch;  // what is being worked through
    struct RayHit {
        float distance;
        uint64_t id;
        int slot;
        glm::vec3 normal;
    };
    std::vector<RayHit> rayHits;  // kept between queries; no query runs a hook
    size_t liveColliders = 0, liveBodies = 0;

    PairSweep sweep;
    uint32_t ignore[32] = {};

    PairTable<TriggerPair> triggerPairs;
    std::deque<Told> toldLists;  // a deque, so a list being walked stays put as more are made
    std::vector<uint32_t> freeTold;
    std::vector<PairKey> endedPairs;  // to erase once the walk over the table is done
    using ContactPairs = std::unordered_map<PairKey, ContactPair, PairKeyHash>;
    ContactPairs contactPairs;
    std::vector<ContactPairs::node_type> spareContactNodes;  // ended pairs', for the next ones
    void EraseContactPair(ContactPairs::iterator& it);
    uint32_t stamp = 0;
    std::vector<StepEvent> events;
    // Kept between steps so a step with callbacks to make allocates nothing for its lists.
    ScratchVectors<PairKey> enterLists;
    ScratchVectors<PendingExit> exitLists;
    ScratchVectors<PendingCollision> beganLists;
    ScratchVectors<Ref<Component>> targetLists;
    // An overlap query's finds, sorted before they are handed out; no query nests in another.
    struct OverlapFound {
        float distance;
        uint64_t id;
        Collider* collider;
    };
    std::vector<OverlapFound> overlapFound;
    std::vector<ContactAcc> contactAccs;  // FindContacts' own, first `used` of them live
    Collision delivered;                  // what DeliverCollision hands out, refilled for each side

    static inline Impl* current = nullptr;  // for Bullet's plain-function callbacks
};

PhysicsSystem::Impl::Impl() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), config.get());
    world->setForceUpdateAllAabbs(false);   // static colliders are updated when they move
    world->setGravity(btVector3(0, 0, 0));  // each body gets its own (gravity on or off)
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    current = this;
    gCompoundChildShapePairCallback = &ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
}

PhysicsSystem::Impl::~Impl() {
    for (auto& b : bodies) {
        if (b.live && b.body) world->removeRigidBody(b.body.get());
    }
    for (auto& c : colliders) {
        if (c.bt && c.bt->object) world->removeCollisionObject(c.bt->object.get());
    }
    bodies.clear();
    colliders.clear();
    world.reset();
    if (current == this) current = nullptr;
}

// Layers of the two colliders behind a pair of compound children (or a child and a plain shape).
bool PhysicsSystem::Impl::ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    Impl* w = current;
    if (!w) return true;
    int sa = a->getUserIndex(), sb = b->getUserIndex();
    int n = static_cast<int>(w->colliders.size());
    if (sa < 0 || sb < 0 || sa >= n || sb >= n) return true;
    return w->LayersCollide(LayerOf(w->colliders[static_cast<size_t>(sa)]),
                            LayerOf(w->colliders[static_cast<size_t>(sb)]));
}

int PhysicsSystem::Impl::NewCollider() {
    int slot;
    if (!freeColliders.empty()) {
        slot = freeColliders.back();
        freeColliders.pop_back();
        colliders[static_cast<size_t>(slot)] = ColliderRec{};
        shapes[static_cast<size_t>(slot)] = ShapeRec{};
    } else {
        slot = static_cast<int>(colliders.size());
        colliders.emplace_back();
        shapes.emplace_back();
    }
    ++liveColliders;
    return slot;
}

int PhysicsSystem::Impl::NewBody() {
    int slot;
    if (!freeBodies.empty()) {
        slot = freeBodies.back();
        freeBodies.pop_back();
        bodies[static_cast<size_t>(slot)] = BodyRec{};
    } else {
        slot = static_cast<int>(bodies.size());
        bodies.emplace_back();
    }
    ++liveBodies;
    return slot;
}

PhysicsSystem::Impl::ColliderRec* PhysicsSystem::Impl::Rec(const Collider& c) {
    if (c.physicsSlot_ < 0 || static_cast<size_t>(c.physicsSlot_) >= colliders.size())
        return nullptr;
    ColliderRec& r = colliders[static_cast<size_t>(c.physicsSlot_)];
    return r.live && r.serial == c.physicsSerial_ ? &r : nullptr;
}

PhysicsSystem::Impl::BodyRec* PhysicsSystem::Impl::Rec(const Rigidbody& rb) {
    if (rb.physicsSlot_ < 0 || static_cast<size_t>(rb.physicsSlot_) >= bodies.size())
        return nullptr;
    BodyRec& r = bodies[static_cast<size_t>(rb.physicsSlot_)];
    return r.live && r.serial == rb.physicsSerial_ ? &r : nullptr;
}

int PhysicsSystem::Impl::FindBody(const Collider& c) const {
    for (const GameObject* go = c.gameObject(); go; go = go->parent()) {
        for (const auto& comp : go->components()) {
            auto* rb = dynamic_cast<const Rigidbody*>(comp.get());
            if (!rb || rb->physicsSlot_ < 0) continue;
            auto slot = static_cast<size_t>(rb->physicsSlot_);
            if (slot < bodies.size() && bodies[slot].live &&
                bodies[slot].serial == rb->physicsSerial_) {
                return rb->physicsSlot_;
            }
        }
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Reading the scene

void PhysicsSystem::Impl::Queue(int slot) {
    ColliderRec& rec = colliders[static_cast<size_t>(slot)];
    if (rec.queued) return;
    rec.queued = true;
    bulletQueue.push_back(slot);
}

void PhysicsSystem::Impl::ProcessPending() {
    if (pending.empty()) return;
    std::vector<int>& list = pendingScratch;
    list.swap(pending);
    for (int slot : list) {
        // Not in a list yet: the refresh adds it to one with this box.
        Aabb box = Aabb::Empty();
        if (colliders[static_cast<size_t>(slot)].live) Refresh(slot, box);
    }
    list.clear();
}

[[gnu::always_inline]] inline Collider::Params PhysicsSystem::Impl::ParamsOf(const Collider& c,
                                                                             ShapeType type) {
    switch (type) {
        case ShapeType::Sphere:
            return static_cast<const SphereCollider&>(c).SphereCollider::ShapeParams();
        case ShapeType::Box:
            return static_cast<const BoxCollider&>(c).BoxCollider::ShapeParams();
        case ShapeType::Capsule:
            return static_cast<const CapsuleCollider&>(c).CapsuleCollider::ShapeParams();
        case ShapeType::Other:
            break;
    }
    return c.ShapeParams();
}

// The common case of a step, kept short: a root collider that at most moved. Anything else
// (first read, re-parenting, a new body, an edit, a non-finite pose) goes the full way.
[[gnu::always_inline]] inline bool PhysicsSystem::Impl::RefreshMoved(int slot, Aabb& box) {
    ColliderRec& rec = colliders[static_cast<size_t>(slot)];
    const Transform* t = rec.transform;
    if (!rec.posed || !rec.rootPose || !rec.valid || rec.attachDirty || t->parent()) return false;
    const Collider* c = rec.collider;
    const Quaternion q = t->localRotation();
    const Vector3 s = t->localScale();
    const Collider::Params params = ParamsOf(*c, rec.type);
    if (c->isTrigger != rec.trigger || !SameBits(q, rec.q) || !SameBits(s, rec.s) ||
        !SameBits(params, rec.params)) {
        return false;
    }
    const glm::vec3 center = rec.localCenter + glm::vec3(t->localPosition());
    if (SameBits(center, rec.center)) return true;
    if (!(std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(center.z)))
        return false;
    rec.center = center;
    box.min = center - rec.ext;
    box.max = center + rec.ext;
    ++rec.version;
    // A static collider's Bullet object follows it. A body's part is placed with its body
    // (SyncBody), and its shape and place in the compound stay as they were.
    if (rec.role == Role::Static || (rec.role == Role::None && !rec.trigger)) Queue(slot);
    return true;
}

void PhysicsSystem::Impl::Refresh(int slot, Aabb& box) {
    if (!RefreshMoved(slot, box)) RefreshFull(slot, box);
}

// `box` is the collider's box in its list, kept as it is unless the collider moved. Out of
// line, so the step's loop over every collider stays small.
[[gnu::noinline]] void PhysicsSystem::Impl::RefreshFull(int slot, Aabb& box) {
    ColliderRec& rec = colliders[static_cast<size_t>(slot)];
    ShapeRec& shape = shapes[static_cast<size_t>(slot)];
    Collider* c = rec.collider;
    Transform* t = rec.transform;

    uint32_t chain = 0;
    for (Transform* p = t->parent(); p; p = p->parent()) {
        // 64 bits wide whatever the pointer size: a 32-bit shift of a 32-bit pointer is undefined.
        const uint64_t v = reinterpret_cast<uintptr_t>(p);
        chain = chain * 1000003u + static_cast<uint32_t>(v ^ (v >> 32)) + 1u;
    }
    if (chain != rec.chain) {
        rec.chain = chain;
        rec.attachDirty = true;
    }
    if (rec.attachDirty) {
        rec.attachDirty = false;
        int body = FindBody(*c);
        if (body != rec.body) {
            rec.body = body;
            Queue(slot);
        }
    }
    if (c->isTrigger != rec.trigger) {
        rec.trigger = c->isTrigger;
        Queue(slot);
    }

    // The same arithmetic as Collider::worldShape(), with the expensive parts kept between reads.
    bool shapeChanged = false;
    glm::vec3 origin;
    if (!t->parent()) {
        const Quaternion q = t->localRotation();
        const Vector3 s = t->localScale();
        origin = t->localPosition();
        if (!rec.posed || !rec.rootPose || !SameBits(q, rec.q) || !SameBits(s, rec.s)) {
            rec.q = q;
            rec.s = s;
            shape.basis = Collider::RootBasis(q, s);
            rec.rootPose = true;
            shapeChanged = true;
        }
    } else {
        const glm::mat4& m = t->localToWorldMatrix();
        glm::mat3 basis(m);
        origin = glm::vec3(m[3]);
        if (!rec.posed || rec.rootPose || !SameBits(basis, shape.basis)) {
            shape.basis = basis;
            rec.rootPose = false;
            shapeChanged = true;
        }
    }
    const Collider::Params params = ParamsOf(*c, rec.type);
    if (shapeChanged || !SameBits(params, rec.params)) {
        rec.params = params;
        shape.local = c->ShapeFor(shape.basis);
        rec.localCenter = shape.local.center;
        rec.ext = shape.local.Extents();
        rec.localFinite = shape.local.Finite();
        shapeChanged = true;
    }
    // Moving only shifts the centre; size and axes stay as they were.
    const glm::vec3 center = rec.localCenter + origin;
    if (shapeChanged || !rec.posed || !SameBits(center, rec.center)) {
        rec.center = center;
        const bool valid = rec.localFinite && std::isfinite(center.x) && std::isfinite(center.y) &&
                           std::isfinite(center.z);
        if (!valid && !rec.warnedBadPose) {
            Debug::LogWarning("physics: '{}' has a non-finite pose or size and is left out",
                              c->gameObject()->name);
            rec.warnedBadPose = true;
        }
        if (valid != rec.valid) Queue(slot);
        rec.valid = valid;
        if (valid) {
            box.min = center - rec.ext;
            box.max = center + rec.ext;
        } else {
            box = Aabb::Empty();
        }
        rec.posed = true;
        ++rec.version;
        if (rec.role != Role::None || (valid && !rec.trigger)) Queue(slot);
    }

    uint8_t list = rec.body >= 0 ? kAttached : rec.trigger ? kFreeTrigger : kFreeSolid;
    if (list != rec.list) {
        rec.list = list;
        sweep.Add(list, slot, rec.serial, box);
    }
}

// In slot order, which is about the order the objects were made in and, since objects come
// from block pools, the order they sit in memory: the hardware streams them without help.
// Each box is rewritten where the sweep keeps it.
void PhysicsSystem::Impl::RefreshAll() {
    ProcessPending();  // so every live collider has its slot in the sweep
    const size_t n = colliders.size();
    for (size_t i = 0; i < n; ++i) {
        if (!colliders[i].live) continue;
        Aabb& box = sweep.BoxOf(static_cast<uint32_t>(i));
        if (!RefreshMoved(static_cast<int>(i), box)) RefreshFull(static_cast<int>(i), box);
    }
}

void PhysicsSystem::Impl::RefreshAttached() {
    sweep.Refresh(kAttached, [&](uint32_t slot, uint32_t serial, Aabb& box) {
        const ColliderRec& rec = colliders[slot];
        if (!rec.live || rec.serial != serial || rec.list != kAttached) return false;
        Refresh(static_cast<int>(slot), box);
        return true;  // or in another list now, with this box
    });
}

// ---------------------------------------------------------------------------------------------
// Bullet's side

void PhysicsSystem::Impl::EnsureShape(ColliderRec& rec) {
    const WorldShape& s =
        shapes[static_cast<size_t>(&rec - colliders.data())].local;  // world sizes
    glm::vec4 dims;
    switch (s.kind) {
        case WorldShape::Kind::Sphere:
            dims = {std::max(s.radius, kMinBulletSize), 0, 0, 0};
            break;
        case WorldShape::Kind::Box:
            dims = {glm::max(s.halfExtents, glm::vec3(kMinBulletSize)), 0};
            break;
        case WorldShape::Kind::Capsule:
            dims = {std::max(s.radius, kMinBulletSize), s.halfSegment, static_cast<float>(s.axis),
                    0};
            break;
    }
    if (!rec.bt) rec.bt = std::make_unique<BulletPart>();
    BulletPart& bt = *rec.bt;
    if (bt.shape && dims == bt.dims) return;
    std::unique_ptr<btCollisionShape> shape;
    switch (s.kind) {
        case WorldShape::Kind::Sphere:
            shape = std::make_unique<btSphereShape>(dims.x);
            break;
        case WorldShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(btVector3(dims.x, dims.y, dims.z));
            box->setMargin(std::min(0.04f, 0.25f * std::min({dims.x, dims.y, dims.z})));
            shape = std::move(box);
            break;
        }
        case WorldShape::Kind::Capsule:
            if (s.axis == 0) {
                shape = std::make_unique<btCapsuleShapeX>(dims.x, 2.f * dims.y);
            } else if (s.axis == 2) {
                shape = std::make_unique<btCapsuleShapeZ>(dims.x, 2.f * dims.y);
            } else {
                shape = std::make_unique<btCapsuleShape>(dims.x, 2.f * dims.y);
            }
            break;
    }
    shape->setUserIndex(static_cast<int>(&rec - colliders.data()));
    if (rec.role == Role::Static && bt.object) {
        bt.object->setCollisionShape(shape.get());
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(bt.object->getBroadphaseHandle(),
                                                                   dispatcher.get());
    } else if (rec.role == Role::Child && rec.body >= 0 && bt.shape) {
        // The compound must not keep the old shape; the body rebuilds it before the step.
        BodyRec& b = bodies[static_cast<size_t>(rec.body)];
        if (b.compound) b.compound->removeChildShape(bt.shape.get());
        b.childrenDirty = true;
    }
    bt.shape = std::move(shape);
    bt.dims = dims;
}

void PhysicsSystem::Impl::LeaveBullet(int slot) {
    ColliderRec& rec = colliders[static_cast<size_t>(slot)];
    if (rec.role == Role::Static && rec.bt && rec.bt->object) {
        world->removeCollisionObject(rec.bt->object.get());
        rec.bt->object.reset();
    } else if (rec.role == Role::Child) {
        for (BodyRec& b : bodies) {
            if (!b.live) continue;
            auto it = std::find(b.children.begin(), b.children.end(), slot);
            if (it == b.children.end()) continue;
            b.children.erase(it);
            if (b.compound && rec.bt && rec.bt->shape)
                b.compound->removeChildShape(rec.bt->shape.get());
            b.childrenDirty = true;
            b.massDirty = true;
        }
    }
    rec.role = Role::None;
}

void PhysicsSystem::Impl::SyncCollider(int slot) {
    ColliderRec& rec = colliders[static_cast<size_t>(slot)];
    rec.queued = false;
    if (!rec.live) return;
    Role want = !rec.valid || rec.trigger ? Role::None : rec.body >= 0 ? Role::Child : Role::Static;
    if (rec.role != want) LeaveBullet(slot);
    if (want == Role::None) {
        rec.bt.reset();
        return;
    }
    rec.role = want;
    EnsureShape(rec);
    BulletPart& bt = *rec.bt;
    if (want == Role::Static) {
        btTransform pose(Bt(shapes[static_cast<size_t>(slot)].local.axes), Bt(rec.center));
        if (!bt.object) {
            bt.object = std::make_unique<btCollisionObject>();
            bt.object->setCollisionShape(bt.shape.get());
            bt.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            bt.object->setUserIndex(slot);
            bt.object->setUserIndex2(kUserStatic);
            bt.object->setFriction(kDefaultFriction);
            bt.object->setWorldTransform(pose);
            world->addCollisionObject(bt.object.get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter);
        } else if (bt.version != rec.version) {
            bt.object->setWorldTransform(pose);
            world->updateSingleAabb(bt.object.get());
        }
    } else {
        BodyRec& b = bodies[static_cast<size_t>(rec.body)];
        if (std::find(b.children.begin(), b.children.end(), slot) == b.children.end()) {
            b.children.push_back(slot);
            b.childrenDirty = true;
            b.massDirty = true;
        }
    }
    bt.version = rec.version;
}

void PhysicsSystem::Impl::RebuildCompound(BodyRec& b) {
    btCompoundShape& cs = *b.compound;
    while (cs.getNumChildShapes() > 0)
        cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);
    for (int slot : b.children) {
        ColliderRec& rec = colliders[static_cast<size_t>(slot)];
        if (rec.bt && rec.bt->shape) cs.addChildShape(rec.bt->childLocal, rec.bt->shape.get());
    }
    cs.recalculateLocalAabb();
    b.childrenDirty = false;
    b.massDirty = true;
    if (b.body && b.body->getBroadphaseHandle()) {
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(),
                                                                   dispatcher.get());
    }
}

void PhysicsSystem::Impl::ApplySettings(BodyRec& b, Rigidbody& rb, float dt) {
    btRigidBody& body = *b.body;
    const bool kinematic = rb.isKinematic;
    float mass = std::isfinite(rb.mass) ? std::max(rb.mass, kMinMass) : 1.f;
    auto applyMass = [&] {
        btVector3 inertia(0, 0, 0);
        if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        b.mass = mass;
        b.massDirty = false;
        b.gravityGiven = false;
    };
    if (!b.settled || kinematic != b.kinematic) {
        // Bullet sorts bodies into static and moving when they are added: switch while out.
        world->removeRigidBody(&body);
        if (kinematic) {
            body.setCollisionFlags(body.getCollisionFlags() |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(0.f, btVector3(0, 0, 0));
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setCollisionFlags(body.getCollisionFlags() &
                                   ~btCollisionObject::CF_KINEMATIC_OBJECT);
            applyMass();
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0.f);
        }
        b.kinematic = kinematic;
        b.settled = true;
        b.gravityGiven = false;
        world->addRigidBody(&body);
    }
    if (!kinematic && (b.massDirty || mass != b.mass)) applyMass();
    const glm::vec3 gravity =
        rb.useGravity && !kinematic ? glm::vec3(Physics::gravity) : glm::vec3(0.f);
    if (!b.gravityGiven || !SameBits(gravity, b.gravity)) {
        body.setGravity(Bt(gravity));
        b.gravity = gravity;
        b.gravityGiven = true;
    }
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.dampedStep) {
        // Bullet scales velocity by (1 - d)^dt; this d makes that 1 / (1 + drag·dt) per step.
        auto damping = [dt](float drag) {
            if (!(drag > 0.f)) return 0.f;
            return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
        };
        body.setDamping(damping(rb.drag), damping(rb.angularDrag));
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.dampedStep = dt;
    }
    if (rb.constraints != b.constraints) {
        int f = rb.constraints;
        auto keep = [f](int flag) { return (f & flag) ? 0.f : 1.f; };
        body.setLinearFactor(btVector3(keep(RigidbodyConstraints::FreezePositionX),
                                       keep(RigidbodyConstraints::FreezePositionY),
                                       keep(RigidbodyConstraints::FreezePositionZ)));
        body.setAngularFactor(btVector3(keep(RigidbodyConstraints::FreezeRotationX),
                                        keep(RigidbodyConstraints::FreezeRotationY),
                                        keep(RigidbodyConstraints::FreezeRotationZ)));
        b.constraints = f;
    }
}

void PhysicsSystem::Impl::SyncBody(int slot, float dt) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    auto* rb = static_cast<Rigidbody*>(Object::Resolve(b.id));
    if (!rb) return;
    btRigidBody& body = *b.body;
    ApplySettings(b, *rb, dt);
    Transform* t = rb->transform();
    glm::vec3 tPos;
    glm::quat tRot;
    PhysicsSyncWorldPose(*t, tPos, tRot);
    if (!IsFinite(tPos) || !IsFinite(tRot)) {
        if (!b.warnedBadPose) {
            Debug::LogWarning("physics: the body of '{}' has a non-finite pose; it stays put",
                              rb->gameObject()->name);
            b.warnedBadPose = true;
        }
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
    } else if (b.kinematic) {
        glm::vec3 p = rb->hasMovePosition_ ? glm::vec3(rb->movePosition_) : tPos;
        glm::quat q = rb->hasMoveRotation_ ? glm::quat(rb->moveRotation_) : tRot;
        body.setWorldTransform(btTransform(Bt(q), Bt(p)));
        if (!b.hasWritten) body.setInterpolationWorldTransform(body.getWorldTransform());
        b.hasWritten = true;
    } else {
        const glm::mat4& m = t->localToWorldMatrix();
        bool moved = !b.hasWritten || m != b.written;
        glm::vec3 p = rb->hasMovePosition_ ? glm::vec3(rb->movePosition_)
                      : moved              ? tPos
                                           : Gl(body.getWorldTransform().getOrigin());
        glm::quat q = rb->hasMoveRotation_ ? glm::quat(rb->moveRotation_)
                      : moved              ? tRot
                                           : Gl(body.getWorldTransform().getRotation());
        if (moved || rb->hasMovePosition_ || rb->hasMoveRotation_) {
            // Placed by its transform (or MovePosition): a teleport, not a motion.
            btTransform pose(Bt(q), Bt(p));
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
        }
    }

    // Compound children, placed relative to the body's transform.
    {
        const glm::quat inv = glm::inverse(tRot);
        const glm::mat3 invBasis = glm::mat3_cast(inv);
        bool rebuild = b.childrenDirty;
        for (int cs : b.children) {
            ColliderRec& rec = colliders[static_cast<size_t>(cs)];
            glm::vec3 lp = inv * (rec.center - tPos);
            glm::mat3 lb = invBasis * shapes[static_cast<size_t>(cs)].local.axes;
            btTransform local(Bt(lb), Bt(lp));
            if (!IsFinite(lp)) local = btTransform::getIdentity();
            if (!rec.bt) continue;
            const btTransform& old = rec.bt->childLocal;
            bool same = (local.getOrigin() - old.getOrigin()).length2() <=
                        kChildTolerance * kChildTolerance;
            for (int r = 0; r < 3 && same; ++r) {
                same = (local.getBasis()[r] - old.getBasis()[r]).length2() <=
                       kChildTolerance * kChildTolerance;
            }
            if (!same) {
                rec.bt->childLocal = local;
                rebuild = true;
            }
        }
        if (rebuild) RebuildCompound(b);
        if (b.massDirty) ApplySettings(b, *rb, dt);
    }

    // What was asked of the body since the last step.
    if (!b.kinematic) {
        const btVector3 lf = body.getLinearFactor(), af = body.getAngularFactor();
        body.applyCentralForce(Bt(rb->force_));
        body.applyTorque(Bt(rb->torque_));
        btVector3 dv = Bt(glm::vec3(rb->acceleration_) * dt + glm::vec3(rb->velocityChange_)) +
                       Bt(rb->impulse_) * body.getInvMass();
        btVector3 dw =
            Bt(glm::vec3(rb->angularAcceleration_) * dt + glm::vec3(rb->angularVelocityChange_)) +
            body.getInvInertiaTensorWorld() * Bt(rb->angularImpulse_);
        if (!dv.fuzzyZero() || !dw.fuzzyZero()) body.activate(true);
        body.setLinearVelocity((body.getLinearVelocity() + dv) * lf);
        body.setAngularVelocity((body.getAngularVelocity() + dw) * af);
        if (!glm::all(glm::equal(glm::vec3(rb->force_), glm::vec3(0.f))) ||
            !glm::all(glm::equal(glm::vec3(rb->torque_), glm::vec3(0.f)))) {
            body.activate(true);
        }
    }
    rb->force_ = rb->acceleration_ = rb->impulse_ = rb->velocityChange_ = Vector3::zero();
    rb->torque_ = rb->angularAcceleration_ = rb->angularImpulse_ = rb->angularVelocityChange_ =
        Vector3::zero();
    if (!b.kinematic) {  // what the step's write-back and contacts read of a moving body
        b.preVelocity = Gl(body.getLinearVelocity());
        b.prePosition = Gl(body.getWorldTransform().getOrigin());
        b.preRotation = Gl(body.getWorldTransform().getRotation());
    }
}

bool PhysicsSystem::Impl::WriteBack(int slot) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    auto* rb = static_cast<Rigidbody*>(Object::Resolve(b.id));
    if (!rb) return false;
    bool wrote = false;
    btRigidBody& body = *b.body;
    Transform* t = rb->transform();
    if (b.kinematic) {
        wrote = rb->hasMovePosition_ || rb->hasMoveRotation_;
        if (rb->hasMovePosition_ && rb->hasMoveRotation_) {
            t->SetPositionAndRotation(rb->movePosition_, rb->moveRotation_);
        } else if (rb->hasMovePosition_) {
            t->SetPosition(rb->movePosition_);
        } else if (rb->hasMoveRotation_) {
            t->SetRotation(rb->moveRotation_);
        }
    } else if (body.isActive() || !b.hasWritten) {
        glm::vec3 p = Gl(body.getWorldTransform().getOrigin());
        glm::quat q = Gl(body.getWorldTransform().getRotation());
        if (!IsFinite(p) || !IsFinite(q) || !IsFinite(Gl(body.getLinearVelocity()))) {
            if (!b.warnedBadPose) {
                Debug::LogWarning("physics: the body of '{}' blew up; it was put back",
                                  rb->gameObject()->name);
                b.warnedBadPose = true;
            }
            p = b.prePosition;
            q = b.preRotation;
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        // The solver honours the factors up to rounding; frozen axes stay exactly where they were.
        const int f = b.constraints;
        bool fix = false;
        const int posFlags[3] = {RigidbodyConstraints::FreezePositionX,
                                 RigidbodyConstraints::FreezePositionY,
                                 RigidbodyConstraints::FreezePositionZ};
        for (int i = 0; i < 3; ++i) {
            if ((f & posFlags[i]) && p[i] != b.prePosition[i]) {
                p[i] = b.prePosition[i];
                fix = true;
            }
        }
        if ((f & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation &&
            q != b.preRotation) {
            q = b.preRotation;
            fix = true;
        }
        if (fix || !b.hasWritten) {
            btTransform pose(Bt(q), Bt(p));
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
        }
        t->SetPositionAndRotation(p, q);
        wrote = true;
        b.written = t->localToWorldMatrix();
        b.hasWritten = true;
    }
    rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
    return wrote;
}

// Which collider a contact point belongs to on one side of a manifold.
int PhysicsSystem::Impl::ColliderOf(const btCollisionObject* obj, int index) const {
    if (obj->getUserIndex2() == kUserStatic) return obj->getUserIndex();
    if (obj->getUserIndex2() != kUserBody) return -1;
    int bs = obj->getUserIndex();
    if (bs < 0 || static_cast<size_t>(bs) >= bodies.size()) return -1;
    const BodyRec& b = bodies[static_cast<size_t>(bs)];
    if (!b.live || !b.compound) return -1;
    int n = b.compound->getNumChildShapes();
    if (index < 0 || index >= n) index = n == 1 ? 0 : -1;
    if (index < 0) return -1;
    return b.compound->getChildShape(index)->getUserIndex();
}

// ---------------------------------------------------------------------------------------------
// Pairs

uint32_t PhysicsSystem::Impl::TakeTold() {
    if (freeTold.empty()) {
        // Room for a busy object's listeners from the start: the lists are handed from pair
        // to pair, and one grown in the middle of play allocates.
        Told& told = toldLists.emplace_back();
        told.side[0].reserve(kToldRoom);
        told.side[1].reserve(kToldRoom);
        return static_cast<uint32_t>(toldLists.size() - 1);
    }
    const uint32_t told = freeTold.back();
    freeTold.pop_back();
    toldLists[told].side[0].clear();
    toldLists[told].side[1].clear();
    return told;
}

void PhysicsSystem::Impl::GiveBackTold(const std::vector<PendingExit>& delivered) {
    for (const PendingExit& e : delivered)
        freeTold.push_back(e.told);
}

void PhysicsSystem::Impl::FindTriggers(std::vector<PairKey>& enters,
                                       std::vector<PendingExit>& exits) {
    const uint32_t now = stamp;
    auto consider = [&](uint32_t sa, uint32_t sb) {
        const ColliderRec& a = colliders[sa];
        const ColliderRec& b = colliders[sb];
        if (!a.trigger && !b.trigger) return;
        if (a.body < 0 && b.body < 0) return;
        if (a.body == b.body) return;  // parts of one body do not trigger each other
        if (!a.valid || !b.valid || !LayersCollide(LayerOf(a), LayerOf(b))) return;
        if (!WorldShape::Overlap(World(sa), World(sb))) return;
        PairKey key = MakeKey(a.id, b.id);
        bool inserted = false;
        TriggerPair& pair = triggerPairs.Insert(key, inserted);
        pair.stamp = now;
        if (inserted) {
            bool aLo = a.id.Packed() == key.lo;
            pair.slotLo = static_cast<int>(aLo ? sa : sb);
            pair.slotHi = static_cast<int>(aLo ? sb : sa);
            pair.told = TakeTold();
            ++colliders[sa].triggerPairs;
            ++colliders[sb].triggerPairs;
            enters.push_back(key);
        }
    };
    sweep.ForEachCandidate([&](uint32_t slot) { return colliders[slot].trigger; }, consider);

    const size_t first = exits.size();
    triggerPairs.ForEach([&](const PairKey& key, const TriggerPair& pair) {
        if (pair.stamp == now) return;
        for (int s : {pair.slotLo, pair.slotHi}) {
            if (s >= 0 && colliders[static_cast<size_t>(s)].triggerPairs > 0) {
                --colliders[static_cast<size_t>(s)].triggerPairs;
            }
        }
        exits.push_back({key, pair.told});
    });
    for (size_t i = first; i < exits.size(); ++i)
        triggerPairs.Erase(exits[i].key);
    std::sort(enters.begin(), enters.end());
    std::sort(exits.begin(), exits.end(),
              [](const PendingExit& x, const PendingExit& y) { return x.key < y.key; });
}

void PhysicsSystem::Impl::FindContacts(std::vector<PendingCollision>& began) {
    const uint32_t now = stamp;
    const int manifolds = dispatcher->getNumManifolds();
    if (manifolds == 0 && contactPairs.empty()) return;
    // Kept between steps with their point lists, so touching bodies allocate nothing.
    std::vector<ContactAcc>& accs = contactAccs;
    size_t used = 0;
    auto accFor = [&](const PairKey& key, bool& fresh) -> ContactAcc& {
        // A manifold holds one pair's points: the pair looked for is nearly always the last.
        for (size_t i = used; i-- > 0;) {
            if (accs[i].key == key) {
                fresh = false;
                return accs[i];
            }
        }
        fresh = true;
        if (used == accs.size()) accs.emplace_back();
        ContactAcc& acc = accs[used++];
        acc.key = key;
        acc.impulse = glm::vec3(0.f);
        acc.points.clear();
        return acc;
    };
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            int sa = ColliderOf(m->getBody0(), pt.m_index0);
            int sb = ColliderOf(m->getBody1(), pt.m_index1);
            int count = static_cast<int>(colliders.size());
            if (sa < 0 || sb < 0 || sa >= count || sb >= count || sa == sb) continue;
            const ColliderRec& a = colliders[static_cast<size_t>(sa)];
            const ColliderRec& b = colliders[static_cast<size_t>(sb)];
            if (!a.live || !b.live) continue;
            PairKey key = MakeKey(a.id, b.id);
            bool aLo = a.id.Packed() == key.lo;
            bool fresh = false;
            ContactAcc& acc = accFor(key, fresh);
            if (fresh) {
                acc.slotLo = aLo ? sa : sb;
                acc.slotHi = aLo ? sb : sa;
                acc.minDistance = pt.getDistance();
            }
            acc.minDistance = std::min(acc.minDistance, pt.getDistance());
            // Bullet's normal on B points from B to A.
            glm::vec3 normal = Gl(pt.m_normalWorldOnB) * (aLo ? 1.f : -1.f);
            ContactPoint cp;
            cp.point = (Gl(pt.getPositionWorldOnA()) + Gl(pt.getPositionWorldOnB())) * 0.5f;
            cp.normal = normal;
            cp.separation = pt.getDistance();
            cp.thisCollider = Ref<Collider>::FromId(colliders[static_cast<size_t>(acc.slotLo)].id);
            cp.otherCollider = Ref<Collider>::FromId(colliders[static_cast<size_t>(acc.slotHi)].id);
            acc.points.push_back(cp);
            acc.impulse += normal * pt.getAppliedImpulse();
        }
    }
    const auto accsEnd = accs.begin() + static_cast<std::ptrdiff_t>(used);
    std::sort(accs.begin(), accsEnd,
              [](const ContactAcc& x, const ContactAcc& y) { return x.key < y.key; });
    auto velocityOf = [&](int slot) {
        int bs = colliders[static_cast<size_t>(slot)].body;
        if (bs < 0) return glm::vec3(0.f);
        const BodyRec& b = bodies[static_cast<size_t>(bs)];
        return b.kinematic ? Gl(b.body->getLinearVelocity()) : b.preVelocity;
    };
    for (auto accIt = accs.begin(); accIt != accsEnd; ++accIt) {
        ContactAcc& acc = *accIt;
        auto it = contactPairs.find(acc.key);
        if (it != contactPairs.end()) {
            it->second.stamp = now;
            continue;
        }
        if (acc.minDistance > kContactOffset) continue;
        const ContactPair pair{now, acc.slotLo, acc.slotHi};
        if (spareContactNodes.empty()) {
            contactPairs.emplace(acc.key, pair);
        } else {
            ContactPairs::node_type node = std::move(spareContactNodes.back());
            spareContactNodes.pop_back();
            node.key() = acc.key;
            node.mapped() = pair;
            contactPairs.insert(std::move(node));
        }
        ++colliders[static_cast<size_t>(acc.slotLo)].contactPairs;
        ++colliders[static_cast<size_t>(acc.slotHi)].contactPairs;
        PendingCollision p;
        p.key = acc.key;
        p.lo = colliders[static_cast<size_t>(acc.slotLo)].id;
        p.hi = colliders[static_cast<size_t>(acc.slotHi)].id;
        p.velocityLo = velocityOf(acc.slotLo);
        p.velocityHi = velocityOf(acc.slotHi);
        p.impulse = acc.impulse;
        p.acc = static_cast<size_t>(accIt - accs.begin());
        began.push_back(p);
    }
    for (auto it = contactPairs.begin(); it != contactPairs.end();) {
        if (it->second.stamp == now) {
            ++it;
            continue;
        }
        for (int s : {it->second.slotLo, it->second.slotHi}) {
            if (s >= 0 && colliders[static_cast<size_t>(s)].contactPairs > 0) {
                --colliders[static_cast<size_t>(s)].contactPairs;
            }
        }
        EraseContactPair(it);
    }
}

// Moves on to the next pair; the node is kept for a pair to come.
void PhysicsSystem::Impl::EraseContactPair(ContactPairs::iterator& it) {
    auto next = std::next(it);
    spareContactNodes.push_back(contactPairs.extract(it));
    it = next;
}

// Forgets every pair of the collider; hands back the exits owed for trigger pairs already told.
void PhysicsSystem::Impl::ErasePairsOf(int slot, std::vector<PendingExit>* exits) {
    ColliderRec& rec = colliders[static_cast<size_t>(slot)];
    const uint64_t id = rec.id.Packed();
    if (rec.triggerPairs > 0) {
        const size_t first = exits ? exits->size() : 0;
        endedPairs.clear();
        triggerPairs.ForEach([&](const PairKey& k, const TriggerPair& pair) {
            if (k.lo != id && k.hi != id) return;
            int other = k.lo == id ? pair.slotHi : pair.slotLo;
            if (other >= 0 && colliders[static_cast<size_t>(other)].triggerPairs > 0) {
                --colliders[static_cast<size_t>(other)].triggerPairs;
            }
            const Told& told = toldLists[pair.told];
            if (exits && (!told.side[0].empty() || !told.side[1].empty())) {
                exits->push_back({k, pair.told});
            } else {
                freeTold.push_back(pair.told);
            }
            endedPairs.push_back(k);
        });
        for (const PairKey& k : endedPairs)
            triggerPairs.Erase(k);
        if (exits) {
            std::sort(exits->begin() + static_cast<std::ptrdiff_t>(first), exits->end(),
                      [](const PendingExit& x, const PendingExit& y) { return x.key < y.key; });
        }
        rec.triggerPairs = 0;
    }
    if (rec.contactPairs > 0) {
        for (auto it = contactPairs.begin(); it != contactPairs.end();) {
            const PairKey& k = it->first;
            if (k.lo != id && k.hi != id) {
                ++it;
                continue;
            }
            int other = k.lo == id ? it->second.slotHi : it->second.slotLo;
            if (other >= 0 && colliders[static_cast<size_t>(other)].contactPairs > 0) {
                --colliders[static_cast<size_t>(other)].contactPairs;
            }
            EraseContactPair(it);
        }
        rec.contactPairs = 0;
    }
}

void PhysicsSystem::Impl::Targets(const Collider& c, int bodySlot,
                                  std::vector<Ref<Component>>& out) const {
    out.clear();
    GameObject* go = c.gameObject();
    for (const auto& comp : go->components()) {
        if (comp.get() != go->transform()) out.emplace_back(comp.get());
    }
    if (bodySlot < 0 || static_cast<size_t>(bodySlot) >= bodies.size()) return;
    auto* rb = static_cast<Rigidbody*>(Object::Resolve(bodies[static_cast<size_t>(bodySlot)].id));
    if (!rb || rb->gameObject() == go) return;
    GameObject* owner = rb->gameObject();
    for (const auto& comp : owner->components()) {
        if (comp.get() != owner->transform()) out.emplace_back(comp.get());
    }
}

// Tells both sides, lo first, component by component, and writes down whom it told. Stops as
// soon as the pair is gone: a callback disabled or destroyed one of the two, and whoever had
// been told has heard the exit already.
void PhysicsSystem::Impl::DeliverEnter(const PairKey& key) {
    const ObjectId ids[2] = {ObjectId::FromPacked(key.lo), ObjectId::FromPacked(key.hi)};
    auto targetList = targetLists.Take();
    std::vector<Ref<Component>>& targets = *targetList;
    for (int side = 0; side < 2; ++side) {
        auto* self = static_cast<Collider*>(Object::Resolve(ids[side]));
        if (!self) return;
        ColliderRec* rec = Rec(*self);
        Targets(*self, rec ? rec->body : -1, targets);
        for (auto& ref : targets) {
            const TriggerPair* pair = triggerPairs.Find(key);
            auto* other = static_cast<Collider*>(Object::Resolve(ids[1 - side]));
            if (!pair || !other) return;
            Component* c = ref.get();
            if (!c || !c->gameObject()->activeInHierarchy()) continue;
            toldLists[pair->told].side[side].push_back(c->id());
            GuardedHook(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*other); });
        }
    }
}

// Tells the components that heard of the entry, while they are still in play.
void PhysicsSystem::Impl::DeliverExit(const PendingExit& e) {
    const ObjectId ids[2] = {ObjectId::FromPacked(e.key.lo), ObjectId::FromPacked(e.key.hi)};
    for (int side = 0; side < 2; ++side) {
        for (ObjectId listener : toldLists[e.told].side[side]) {
            auto* other = static_cast<Collider*>(Object::Resolve(ids[1 - side]));
            if (!other) break;
            auto* c = static_cast<Component*>(Object::Resolve(listener));
            if (!c || !c->gameObject()->activeInHierarchy()) continue;
            GuardedHook(*c, "OnTriggerExit", [&] { c->OnTriggerExit(*other); });
        }
    }
}

void PhysicsSystem::Impl::DeliverCollision(const PendingCollision& p) {
    auto targetList = targetLists.Take();
    std::vector<Ref<Component>>& targets = *targetList;
    for (int side = 0; side < 2; ++side) {
        auto* self = static_cast<Collider*>(Object::Resolve(side == 0 ? p.lo : p.hi));
        auto* other = static_cast<Collider*>(Object::Resolve(side == 0 ? p.hi : p.lo));
        if (!self || !other) return;
        ColliderRec* selfRec = Rec(*self);
        ColliderRec* otherRec = Rec(*other);
        Collision& col = delivered;
        col.collider = other;
        Rigidbody* otherBody = nullptr;
        if (otherRec && otherRec->body >= 0) {
            otherBody = static_cast<Rigidbody*>(
                Object::Resolve(bodies[static_cast<size_t>(otherRec->body)].id));
        }
        col.rigidbody = otherBody;
        col.gameObject = other->gameObject();
        col.transform = otherBody ? otherBody->transform() : other->transform();
        const float sign = side == 0 ? 1.f : -1.f;
        col.relativeVelocity =
            side == 0 ? p.velocityHi - p.velocityLo : p.velocityLo - p.velocityHi;
        col.impulse = glm::vec3(p.impulse) * sign;
        const std::vector<ContactPoint>& points = contactAccs[p.acc].points;
        col.contacts.assign(points.begin(), points.end());
        for (ContactPoint& cp : col.contacts) {
            cp.normal = glm::vec3(cp.normal) * sign;
            if (side == 1) std::swap(cp.thisCollider, cp.otherCollider);
        }
        Targets(*self, selfRec ? selfRec->body : -1, targets);
        for (auto& ref : targets) {
            Component* c = ref.get();
            if (!Object::Resolve(side == 0 ? p.hi : p.lo)) return;
            if (!c || !c->gameObject()->activeInHierarchy()) continue;
            GuardedHook(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(col); });
        }
    }
}

// ---------------------------------------------------------------------------------------------
// PhysicsSystem

PhysicsSystem& PhysicsSystem::Instance() {
    static PhysicsSystem* instance = new PhysicsSystem();
    return *instance;
}

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {}
PhysicsSystem::~PhysicsSystem() = default;

const std::vector<PhysicsSystem::StepEvent>& PhysicsSystem::stepEvents() const {
    return impl_->events;
}
size_t PhysicsSystem::colliderCount() const {
    return impl_->liveColliders;
}
size_t PhysicsSystem::bodyCount() const {
    return impl_->liveBodies;
}
size_t PhysicsSystem::triggerPairCount() const {
    return impl_->triggerPairs.size();
}

void PhysicsSystem::Reset() {
    impl_ = std::make_unique<Impl>();
    Physics::gravity = Vector3(0.f, -9.81f, 0.f);
    Physics::queriesHitTriggers = true;
    Physics::autoSyncTransforms = true;
}

void PhysicsSystem::AddCollider(Collider& c) {
    Impl& w = *impl_;
    if (w.Rec(c)) return;
    int slot = w.NewCollider();
    auto& rec = w.colliders[static_cast<size_t>(slot)];
    rec.collider = &c;
    rec.object = c.gameObject();
    rec.transform = c.transform();
    rec.id = c.id();
    // Exact types only: a subclass may read its parameters differently.
    const std::type_info& type = typeid(c);
    rec.type = type == typeid(SphereCollider)    ? ShapeType::Sphere
               : type == typeid(BoxCollider)     ? ShapeType::Box
               : type == typeid(CapsuleCollider) ? ShapeType::Capsule
                                                 : ShapeType::Other;
    rec.serial = gNextSerial++;
    rec.live = true;
    c.physicsSlot_ = slot;
    c.physicsSerial_ = rec.serial;
    w.pending.push_back(slot);
}

void PhysicsSystem::RemoveCollider(Collider& c, bool deliverExits) {
    Impl& w = *impl_;
    Impl::ColliderRec* rec = w.Rec(c);
    c.physicsSlot_ = -1;
    if (!rec) return;
    const int slot = static_cast<int>(rec - w.colliders.data());
    w.LeaveBullet(slot);
    auto exitList = w.exitLists.Take();  // its callbacks may remove more colliders
    std::vector<Impl::PendingExit>& exits = *exitList;
    w.ErasePairsOf(slot, deliverExits ? &exits : nullptr);
    Impl::ColliderRec& r = w.colliders[static_cast<size_t>(slot)];
    r.live = false;
    r.collider = nullptr;
    r.object = nullptr;
    r.transform = nullptr;
    r.bt.reset();
    w.sweep.Remove(static_cast<uint32_t>(slot));
    w.freeColliders.push_back(slot);
    --w.liveColliders;
    // Still alive here, so both sides can be told with this collider as the one that left.
    for (const auto& e : exits)
        w.DeliverExit(e);
    w.GiveBackTold(exits);
}

Rigidbody* PhysicsSystem::AttachedBody(const Collider& c) {
    Impl& w = *impl_;
    int slot = -1;
    if (Impl::ColliderRec* rec = w.Rec(c)) {
        if (rec->attachDirty) {
            // Left dirty: the next refresh must still take the full way, which moves the
            // collider into the list of its new body.
            rec->body = w.FindBody(c);
            w.Queue(static_cast<int>(rec - w.colliders.data()));
        }
        slot = rec->body;
    } else {
        slot = w.FindBody(c);
    }
    if (slot < 0) return nullptr;
    return static_cast<Rigidbody*>(Object::Resolve(w.bodies[static_cast<size_t>(slot)].id));
}

void PhysicsSystem::AddBody(Rigidbody& rb) {
    Impl& w = *impl_;
    if (w.Rec(rb)) return;
    int slot = w.NewBody();
    Impl::BodyRec& b = w.bodies[static_cast<size_t>(slot)];
    b.id = rb.id();
    b.serial = gNextSerial++;
    b.live = true;
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, b.compound.get());
    info.m_friction = kDefaultFriction;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(slot);
    b.body->setUserIndex2(kUserBody);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->setSleepingThresholds(0.1f, 0.1f);
    Transform* t = rb.transform();
    glm::vec3 p = t->position();
    glm::quat q = t->rotation();
    if (IsFinite(p) && IsFinite(q)) {
        btTransform pose(Bt(q), Bt(p));
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
    }
    if (!rb.isKinematic) {
        b.body->setLinearVelocity(Bt(rb.velocity_));
        b.body->setAngularVelocity(Bt(rb.angularVelocity_));
    }
    w.world->addRigidBody(b.body.get());
    rb.physicsSlot_ = slot;
    rb.physicsSerial_ = b.serial;
    rb.body_ = b.body.get();
    // Colliders at and below it may now belong to it.
    for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>(true)) {
        if (Impl::ColliderRec* rec = w.Rec(*c)) rec->attachDirty = true;
    }
}

void PhysicsSystem::RemoveBody(Rigidbody& rb) {
    Impl& w = *impl_;
    Impl::BodyRec* b = w.Rec(rb);
    rb.physicsSlot_ = -1;
    rb.body_ = nullptr;
    if (!b) return;
    const int slot = static_cast<int>(b - w.bodies.data());
    if (!b->kinematic) {
        rb.velocity_ = Gl(b->body->getLinearVelocity());
        rb.angularVelocity_ = Gl(b->body->getAngularVelocity());
    }
    w.world->removeRigidBody(b->body.get());
    for (auto& rec : w.colliders) {
        if (!rec.live || rec.body != slot) continue;
        if (rec.role == Role::Child) rec.role = Role::None;
        rec.body = -1;
        rec.attachDirty = true;
        w.Queue(static_cast<int>(&rec - w.colliders.data()));
    }
    b->children.clear();
    b->body.reset();
    b->compound.reset();
    b->live = false;
    w.freeBodies.push_back(slot);
    --w.liveBodies;
}

void PhysicsSystem::FixedStep() {
    Impl& w = *impl_;
    const float dt = std::max(1e-4f, Time::fixedDeltaTime);
    ++w.stamp;
    w.events.clear();

    // 1. Read the scene; bring Bullet's side up to date.
    w.RefreshAll();
    {
        // Swapped with a kept list rather than moved out, so neither ever gives up its memory.
        std::vector<int>& queue = w.bulletScratch;
        queue.swap(w.bulletQueue);
        for (int slot : queue)
            w.SyncCollider(slot);
        queue.clear();
    }
    for (size_t i = 0; i < w.bodies.size(); ++i) {
        if (w.bodies[i].live) w.SyncBody(static_cast<int>(i), dt);
    }

    // 2. Step, and hand the dynamic bodies' poses back to their transforms. With nothing
    //    dynamic there is nothing for Bullet to do: kinematic and static colliders only trigger.
    bool anyDynamic = false;
    for (const auto& b : w.bodies)
        anyDynamic |= b.live && !b.kinematic;
    if (anyDynamic) {
        w.world->stepSimulation(dt, 0, dt);
    } else {
        for (auto& b : w.bodies) {
            if (b.live) b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        }
    }
    bool moved = false;
    for (size_t i = 0; i < w.bodies.size(); ++i) {
        if (w.bodies[i].live) moved |= w.WriteBack(static_cast<int>(i));
    }

    // 3. Bodies moved: read their colliders again, then pair everything up. Nothing else has
    //    run since the first read, so when no body moved its colliders stand as they were read.
    if (moved) w.RefreshAttached();
    w.sweep.Sort();
    auto enterList = w.enterLists.Take();
    auto exitList = w.exitLists.Take();
    auto beganList = w.beganLists.Take();
    std::vector<PairKey>& enters = *enterList;
    std::vector<Impl::PendingExit>& exits = *exitList;
    std::vector<Impl::PendingCollision>& began = *beganList;
    w.FindTriggers(enters, exits);
    w.FindContacts(began);

    for (const auto& e : exits) {
        w.events.push_back({StepEvent::Kind::TriggerExit, ObjectId::FromPacked(e.key.lo),
                            ObjectId::FromPacked(e.key.hi)});
    }
    for (const PairKey& k : enters) {
        w.events.push_back({StepEvent::Kind::TriggerEnter, ObjectId::FromPacked(k.lo),
                            ObjectId::FromPacked(k.hi)});
    }
    for (const auto& p : began)
        w.events.push_back({StepEvent::Kind::CollisionEnter, p.lo, p.hi});

    // 4. Deliver. Callbacks may change anything, so nothing above is touched from here on
    //    except through ids.
    for (const auto& e : exits)
        w.DeliverExit(e);
    w.GiveBackTold(exits);
    for (const PairKey& k : enters)
        w.DeliverEnter(k);
    for (const auto& p : began)
        w.DeliverCollision(p);
}

// ---------------------------------------------------------------------------------------------
// Queries

void PhysicsSystem::SyncTransforms() {
    impl_->RefreshAll();
}

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                            int mask, QueryTriggerInteraction triggers, RaycastHit* nearest,
                            std::vector<RaycastHit>* all) {
    Impl& w = *impl_;
    const glm::vec3 o = origin;
    glm::vec3 d = direction;
    float len = glm::length(d);
    if (!IsFinite(o) || !IsFinite(d) || !(len > 1e-12f) || std::isnan(maxDistance) ||
        maxDistance < 0.f) {
        return false;
    }
    d /= len;
    if (Physics::autoSyncTransforms) {
        w.RefreshAll();
    } else {
        w.ProcessPending();
    }
    const bool hitTriggers =
        triggers == QueryTriggerInteraction::Collide ||
        (triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    // The ray's own box, to skip most colliders on two compares per axis.
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1e30f;
    const glm::vec3 end = o + d * reach;
    Aabb rayBox{glm::min(o, end), glm::max(o, end)};
    using Hit = Impl::RayHit;
    std::vector<Hit>& hits = w.rayHits;
    hits.clear();
    w.sweep.ForEachItem([&](int list, uint32_t slot, uint32_t serial, const Aabb& box) {
        if (!box.Overlaps(rayBox)) return;
        const Impl::ColliderRec& rec = w.colliders[slot];
        if (!w.Current(rec, list, serial) ||
            !((static_cast<unsigned>(mask) >> w.LayerOf(rec)) & 1u))
            return;
        if (rec.trigger && !hitTriggers) return;
        float t;
        glm::vec3 n;
        if (!w.World(slot).Raycast(o, d, maxDistance, t, n)) return;
        hits.push_back({t, rec.id.Packed(), static_cast<int>(slot), n});
    });
    if (hits.empty()) return false;
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.id < b.id;
    });
    auto fill = [&](const Hit& h) {
        RaycastHit r;
        const Impl::ColliderRec& rec = w.colliders[static_cast<size_t>(h.slot)];
        auto* c = static_cast<Collider*>(Object::Resolve(rec.id));
        r.distance = h.distance;
        r.point = o + d * h.distance;
        r.normal = h.normal;
        r.collider = c;
        Rigidbody* rb = nullptr;
        if (rec.body >= 0)
            rb = static_cast<Rigidbody*>(
                Object::Resolve(w.bodies[static_cast<size_t>(rec.body)].id));
        r.rigidbody = rb;
        r.transform = rb ? rb->transform() : c ? c->transform() : nullptr;
        return r;
    };
    if (nearest) *nearest = fill(hits.front());
    if (all) {
        all->clear();
        for (const Hit& h : hits)
            all->push_back(fill(h));
    }
    return true;
}

void PhysicsSystem::Overlap(const WorldShape& shape, int mask, QueryTriggerInteraction triggers,
                            std::vector<Collider*>& out) {
    Impl& w = *impl_;
    out.clear();
    if (!shape.Finite()) return;
    if (Physics::autoSyncTransforms) {
        w.RefreshAll();
    } else {
        w.ProcessPending();
    }
    const bool hitTriggers =
        triggers == QueryTriggerInteraction::Collide ||
        (triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    const Aabb box = shape.Bounds();
    std::vector<Impl::OverlapFound>& found = w.overlapFound;
    found.clear();
    w.sweep.ForEachItem([&](int list, uint32_t slot, uint32_t serial, const Aabb& itemBox) {
        if (!itemBox.Overlaps(box)) return;
        const Impl::ColliderRec& rec = w.colliders[slot];
        if (!w.Current(rec, list, serial) ||
            !((static_cast<unsigned>(mask) >> w.LayerOf(rec)) & 1u))
            return;
        if (rec.trigger && !hitTriggers) return;
        const WorldShape world = w.World(slot);
        if (!WorldShape::Overlap(shape, world)) return;
        auto* c = static_cast<Collider*>(Object::Resolve(rec.id));
        if (c) found.push_back({world.SqrDistance(shape.center), rec.id.Packed(), c});
    });
    std::sort(found.begin(), found.end(),
              [](const Impl::OverlapFound& a, const Impl::OverlapFound& b) {
                  return a.distance != b.distance ? a.distance < b.distance : a.id < b.id;
              });
    for (const Impl::OverlapFound& f : found)
        out.push_back(f.collider);
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::LogError("Physics.IgnoreLayerCollision: layers must be 0..31 (got {} and {})", a, b);
        return;
    }
    auto set = [&](int x, int y) {
        if (ignore) {
            impl_->ignore[x] |= 1u << y;
        } else {
            impl_->ignore[x] &= ~(1u << y);
        }
    };
    set(a, b);
    set(b, a);
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !impl_->LayersCollide(a, b);
}
