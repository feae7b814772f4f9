/*
 * Stores a box as centre and half size and derives its corners on demand, so SetMinMax and
 * Encapsulate convert from corners back to that form.
 */
#pragma once
// An axis-aligned box in world space, as colliders report their extent.

#include <algorithm>

#include "engine/math/Vector3.h"

struct Bounds {
    Vector3 center{0.f, 0.f, 0.f};
    Vector3 extents{0.f, 0.f, 0.f};  // half the size

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(glm::vec3(size) * 0.5f) {}

    Vector3 size() const { return glm::vec3(extents) * 2.f; }
    Vector3 min() const { return glm::vec3(center) - glm::vec3(extents); }
    Vector3 max() const { return glm::vec3(center) + glm::vec3(extents); }
    // Expects lo <= hi on each axis: 1 and 4 give centre 2.5 and extent 1.5, while swapped corners
    // give negative extents.
    void SetMinMax(const Vector3& lo, const Vector3& hi) {
        center = (glm::vec3(lo) + glm::vec3(hi)) * 0.5f;
        extents = (glm::vec3(hi) - glm::vec3(lo)) * 0.5f;
    }
    bool Contains(const Vector3& p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        // Boxes that merely touch count as intersecting.
        return a.x <= d.x && c.x <= b.x && a.y <= d.y && c.y <= b.y && a.z <= d.z && c.z <= b.z;
    }
    // A default box is a point at the origin, so growing one keeps the origin inside: adding x = 4
    // gives centre 2, extent 2.
    void Encapsulate(const Vector3& p) {
        SetMinMax(glm::min(glm::vec3(min()), glm::vec3(p)),
                  glm::max(glm::vec3(max()), glm::vec3(p)));
    }
};
