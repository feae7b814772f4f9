#pragma once
// World-wide physics settings and queries.
//
// Queries see colliders where their transforms are now (autoSyncTransforms), include triggers
// unless told otherwise, and return results nearest first. Returned Collider pointers are for
// immediate use; keep a Ref<Collider> across frames.

#include <limits>
#include <vector>

#include "engine/camera/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

class Collider;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Read at every physics step; Engine::Reset restores the defaults.
    static inline Vector3 gravity{0.f, -9.81f, 0.f};
    static inline bool queriesHitTriggers = true;
    // Off: queries see colliders where the last physics step left them (cheaper with many).
    static inline bool autoSyncTransforms = true;

    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray enters, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders touching or inside the sphere, nearest first.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Fills at most results.size() entries (the rest are cleared to null); returns how many.
    static int OverlapSphereNonAlloc(
        const Vector3& center, float radius, std::vector<Collider*>& results,
        int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The layer collision matrix: ignored pairs neither collide nor trigger.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Reads every collider's transform now (queries do this on their own unless switched off).
    static void SyncTransforms();

private:
    static void SphereOverlap(const Vector3& center, float radius, int layerMask,
                              QueryTriggerInteraction triggers, std::vector<Collider*>& out);
};
