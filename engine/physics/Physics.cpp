/*
 * Forwards the static query and settings calls to the PhysicsSystem singleton, which filters by
 * layer and trigger, tests the shapes and sorts the finds nearest first. Ray queries differ only
 * in the output they ask for: none, the nearest hit or the full list. Sphere queries go through
 * SphereOverlap, which fills either a list of the caller's own or one shared scratch list that the
 * next such query overwrites.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/WorldShape.h"

void Physics::SphereOverlap(const Vector3& center, float radius, int layerMask,
                            QueryTriggerInteraction triggers, std::vector<Collider*>& out) {
    // An infinite or NaN radius finds nothing. The list must still be emptied, since the shared
    // one may hold the previous query's colliders.
    if (!std::isfinite(radius)) {
        out.clear();
        return;
    }
    PhysicsSystem::Instance().Overlap(WorldShape::Sphere(center, radius), layerMask, triggers, out);
}

namespace {
// The queries that hand back no list share one, so asking every frame allocates nothing.
std::vector<Collider*>& PhysicsQueryScratch() {
    static std::vector<Collider*> found;
    return found;
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsSystem::Instance().Raycast(origin, direction, maxDistance, layerMask, triggers,
                                             nullptr, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsSystem::Instance().Raycast(origin, direction, maxDistance, layerMask, triggers,
                                             &hit, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    // A miss or an invalid ray returns before the list is touched, so the result is then empty.
    PhysicsSystem::Instance().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr,
                                      &hits);
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    SphereOverlap(center, radius, layerMask, triggers, found);
    return found;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius,
                                   std::vector<Collider*>& results, int layerMask,
                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*>& found = PhysicsQueryScratch();
    SphereOverlap(center, radius, layerMask, triggers, found);
    // The size of results, not its capacity, is the limit: with 5 found and size 3 the nearest 3
    // are kept and 3 is returned; with 2 found the third entry becomes null.
    size_t n = std::min(found.size(), results.size());
    for (size_t i = 0; i < results.size(); ++i)
        results[i] = i < n ? found[i] : nullptr;
    return static_cast<int>(n);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    std::vector<Collider*>& found = PhysicsQueryScratch();
    SphereOverlap(center, radius, layerMask, triggers, found);
    return !found.empty();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Sets both directions of the matrix, so the order of the layers does not matter. A layer
    // outside 0..31 logs an error and changes nothing.
    PhysicsSystem::Instance().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsSystem::Instance().GetIgnoreLayerCollision(layer1, layer2);
}

void Physics::SyncTransforms() {
    // With autoSyncTransforms off, this lets later queries see colliders whose transforms moved
    // since the last step.
    PhysicsSystem::Instance().SyncTransforms();
}
