/*
 * Builds spheres, boxes and capsules from a world basis and answers overlap, ray and distance
 * questions about them. The factories reduce any scale to a rotation plus non-negative sizes, and
 * the tests rely on that. Overlap sorts its two shapes by kind and passes them to one pair test,
 * most of which compare a squared distance with a squared radius sum; two boxes use separating
 * axes. Ray tests work in the shape's own frame where that is simpler, and report the first entry
 * from outside.
 */
#include "engine/physics/WorldShape.h"
#include "engine/math/IsFinite.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kShapeTiny = 1e-12f;
constexpr float kParallel = 1e-6f;  // widens the box test's edge axes when edges are parallel

// Splits a world basis into a rotation and per-axis lengths. Skew is dropped; a column with
// no length (zero scale) still gets a direction, so flattened objects keep a sane frame.
void SplitBasis(const glm::mat3& basis, glm::mat3& axes, glm::vec3& lengths) {
    // Lengths carry no sign, so a mirrored axis gives the same size as an unmirrored one.
    lengths = {glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2])};
    if (!IsFinite(lengths)) {  // the shape comes out non-finite and is left out anyway
        axes = glm::mat3(1.f);
        return;
    }
    // Longest first, ties in axis order; by hand, as std::stable_sort takes a heap buffer.
    int order[3] = {0, 1, 2};
    // Insertion sort with a strict comparison, which keeps ties in place: lengths (1, 3, 3) give
    // the order 1, 2, 0. The longest column fixes the frame because its direction suffers least
    // from rounding.
    for (int i = 1; i < 3; ++i) {
        for (int j = i; j > 0 && lengths[order[j]] > lengths[order[j - 1]]; --j)
            std::swap(order[j], order[j - 1]);
    }
    const int p = order[0], q = order[1];
    glm::vec3 u[3];
    glm::vec3 ep(0.f), eq(0.f);
    ep[p] = 1.f;
    eq[q] = 1.f;
    u[p] = lengths[p] > kShapeTiny ? basis[p] / lengths[p] : ep;
    // Gram-Schmidt step: taking away the part along the first axis leaves the second square to it,
    // which is where skew is lost.
    glm::vec3 v = basis[q] - glm::dot(basis[q], u[p]) * u[p];
    float lv = glm::length(v);
    // The remainder must exceed a millionth of the column's length, or its direction would be
    // mostly rounding noise. The negated comparison also sends a NaN down this path.
    if (!(lv > 1e-6f * std::max(lengths[q], kShapeTiny)) || lengths[q] <= kShapeTiny) {
        // No usable second column: any direction square to the first will do.
        v = eq - glm::dot(eq, u[p]) * u[p];
        lv = glm::length(v);
        // The unit vector for the second axis can itself lie along the first. If column 0 is (0,
        // 1, 0) and the others are zero, the second axis cannot be (0, 1, 0) too, so (0, 0, 1) is
        // used.
        if (lv <= 1e-6f) {
            glm::vec3 er(0.f);
            er[order[2]] = 1.f;
            v = er - glm::dot(er, u[p]) * u[p];
            lv = glm::length(v);
        }
    }
    u[q] = v / lv;
    const int r = order[2];
    // The cyclic indices give the cross product the right order for whichever column is left. With
    // a mirrored scale this axis may point against its column, which does not matter to boxes and
    // capsules, as they are symmetric about their centres.
    u[r] = glm::cross(u[(r + 1) % 3], u[(r + 2) % 3]);  // right-handed whatever the scale signs
    axes = glm::mat3(u[0], u[1], u[2]);
}

// Only the overshoot past each face pair counts. With half extents of 1, a point at (3, 0.5, 2) in
// the box's axes gives 2² + 0 + 1² = 5, and a point inside gives 0.
float SqrDistanceToBox(const glm::vec3& p, const glm::vec3& c, const glm::mat3& axes,
                       const glm::vec3& he) {
    glm::vec3 d = p - c;
    float sum = 0.f;
    for (int i = 0; i < 3; ++i) {
        float ex = std::fabs(glm::dot(d, axes[i])) - he[i];
        if (ex > 0.f) sum += ex * ex;
    }
    return sum;
}

// The same sum for a point already in the box's own frame, with the box centred on the origin.
float SqrDistanceToAabb(const glm::vec3& p, const glm::vec3& he) {
    float sum = 0.f;
    for (int i = 0; i < 3; ++i) {
        float ex = std::fabs(p[i]) - he[i];
        if (ex > 0.f) sum += ex * ex;
    }
    return sum;
}

float SqrDistancePointSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point on the segment: from (0,0,0) to (4,0,0), the point (6,3,0)
    // projects to 1.5, is held at 1 and gives 2² + 3² = 13. A segment with almost no length counts
    // as its start point, which avoids dividing by zero.
    float t = len2 > kShapeTiny ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    glm::vec3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

// Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
float SqrDistanceSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                          const glm::vec3& q2) {
    glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.f, t = 0.f;
    // Segments of almost no length are handled as points, since a and e are divisors further down.
    if (a <= kShapeTiny && e <= kShapeTiny) return glm::dot(r, r);
    if (a <= kShapeTiny) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kShapeTiny) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // A zero denominator means parallel segments, where any s will do to start with,
            // because t and the clamps below correct it. Take (0,0,0)-(2,0,0) and (1,1,0)-(3,1,0):
            // s = 0 gives t = -0.5, t is held at 0, s becomes 0.5, and the squared distance is 1.
            s = denom > 0.f ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            // Once t has been clamped, the old s no longer belongs to it and has to be solved
            // again for that end point.
            if (t < 0.f) {
                t = 0.f;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    glm::vec3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(d, d);
}

bool SegmentHitsAabb(const glm::vec3& a, const glm::vec3& b, const glm::vec3& he) {
    glm::vec3 d = b - a;
    // Slab test: each axis narrows the part of the segment, from 0 to 1, that can lie in the box.
    // From x = -3 to 3 with a half extent of 1, the range left is 1/3 to 2/3. A segment wholly
    // inside keeps 0 to 1 and counts as a hit.
    float tmin = 0.f, tmax = 1.f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < kShapeTiny) {
            // A segment parallel to this face pair never crosses it, so it is either between the
            // faces all along or misses.
            if (a[i] < -he[i] || a[i] > he[i]) return false;
            continue;
        }
        float t1 = (-he[i] - a[i]) / d[i];
        float t2 = (he[i] - a[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    return true;
}

bool SphereSphere(const WorldShape& a, const WorldShape& b) {
    glm::vec3 d = a.center - b.center;
    float r = a.radius + b.radius;
    // Comparing squares saves a root, and equality counts as touching: radii 1 and 2 with centres
    // 3 apart give 9 <= 9.
    return glm::dot(d, d) <= r * r;
}

bool SphereBox(const WorldShape& s, const WorldShape& b) {
    return SqrDistanceToBox(s.center, b.center, b.axes, b.halfExtents) <= s.radius * s.radius;
}

bool SphereCapsule(const WorldShape& s, const WorldShape& c) {
    float r = s.radius + c.radius;
    return SqrDistancePointSegment(s.center, c.SegmentStart(), c.SegmentEnd()) <= r * r;
}

bool CapsuleCapsule(const WorldShape& a, const WorldShape& b) {
    float r = a.radius + b.radius;
    return SqrDistanceSegments(a.SegmentStart(), a.SegmentEnd(), b.SegmentStart(),
                               b.SegmentEnd()) <= r * r;
}

// Exact: when the segment misses the box, the nearest pair of points is an end of the segment
// against the box, or the segment against one of the box's twelve edges.
bool BoxCapsule(const WorldShape& box, const WorldShape& cap) {
    // Moves a world point into the box's frame, where the box is axis-aligned and centred on the
    // origin. Dot products with the axes suffice because they form a rotation.
    auto toLocal = [&](const glm::vec3& p) {
        glm::vec3 d = p - box.center;
        return glm::vec3(glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]),
                         glm::dot(d, box.axes[2]));
    };
    const glm::vec3 a = toLocal(cap.SegmentStart()), b = toLocal(cap.SegmentEnd());
    const glm::vec3& he = box.halfExtents;
    const float r2 = cap.radius * cap.radius;
    // A cheap rejection only. The grown box has square corners, while the true reach is rounded:
    // with half extents and radius 1, the point (1.9, 1.9, 1.9) passes here although its squared
    // distance is 3 × 0.81 = 2.43.
    if (!SegmentHitsAabb(a, b, he + glm::vec3(cap.radius))) return false;
    if (SegmentHitsAabb(a, b, he)) return true;
    float best = std::min(SqrDistanceToAabb(a, he), SqrDistanceToAabb(b, he));
    if (best <= r2) return true;
    for (int i = 0; i < 3 && best > r2; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        // The two bits of corner pick the signs on the other two axes, giving the four edges
        // parallel to axis i.
        for (int corner = 0; corner < 4; ++corner) {
            glm::vec3 e0, e1;
            e0[j] = e1[j] = (corner & 1) ? he[j] : -he[j];
            e0[k] = e1[k] = (corner & 2) ? he[k] : -he[k];
            e0[i] = -he[i];
            e1[i] = he[i];
            best = std::min(best, SqrDistanceSegments(a, b, e0, e1));
        }
    }
    return best <= r2;
}

// Separating axes (Ericson, Real-Time Collision Detection 4.4.1).
bool BoxBox(const WorldShape& A, const WorldShape& B) {
    const glm::vec3& ea = A.halfExtents;
    const glm::vec3& eb = B.halfExtents;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // B's axes seen from A's frame. The tests below read both boxes' projections from this
            // table instead of going back to world space.
            R[i][j] = glm::dot(A.axes[i], B.axes[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + kParallel;
        }
    }
    glm::vec3 d = B.center - A.center;
    const float t[3] = {glm::dot(d, A.axes[0]), glm::dot(d, A.axes[1]), glm::dot(d, A.axes[2])};
    for (int i = 0; i < 3; ++i) {
        float ra = ea[i];
        float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        // The boxes are apart when the centre distance along an axis exceeds the sum of their half
        // widths there. One such axis is proof enough, while overlap needs all fifteen to fail.
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        float rb = eb[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    // A's axis i × B's axis j.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            // The cross product axis is not unit length, but distance and radii scale alike, so
            // the comparison holds. For parallel edges all three shrink towards zero, and the
            // small term in AbsR stops rounding from showing a false gap.
            float dist = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

// Expects a unit direction, as the quadratic has no leading factor. From (-5,0,0) along +x at a
// unit sphere on the origin, b = -5, cc = 24, disc = 1 and t = 4. A start exactly on the surface
// counts as inside.
bool RaySphere(const glm::vec3& o, const glm::vec3& dir, const glm::vec3& c, float r, float& t) {
    glm::vec3 m = o - c;
    float b = glm::dot(m, dir);
    float cc = glm::dot(m, m) - r * r;
    if (cc <= 0.f || b > 0.f) return false;  // inside, or pointing away
    float disc = b * b - cc;
    if (disc < 0.f) return false;
    t = std::max(0.f, -b - std::sqrt(disc));
    return true;
}

}  // namespace

Aabb Aabb::Empty() {
    const float inf = std::numeric_limits<float>::infinity();
    // Reversed infinities are also the right start for growing a box: the min and max with any
    // finite point give that point.
    return {glm::vec3(inf), glm::vec3(-inf)};
}

WorldShape WorldShape::Sphere(const glm::vec3& center, float radius) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = std::fabs(radius);
    return s;
}

WorldShape WorldShape::SphereIn(const glm::mat3& basis, const glm::vec3& localCenter,
                                float radius) {
    glm::vec3 len(glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2]));
    // A sphere cannot stretch, so a radius of 0.5 under scale (1, 2, 3) becomes 1.5 and covers the
    // widest axis.
    return Sphere(basis * localCenter, std::fabs(radius) * std::max({len.x, len.y, len.z}));
}

WorldShape WorldShape::BoxIn(const glm::mat3& basis, const glm::vec3& localCenter,
                             const glm::vec3& size) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = basis * localCenter;
    glm::vec3 len;
    SplitBasis(basis, s.axes, len);
    // Size (2, 1, 1) under scale (3, 1, 1) gives half extents (3, 0.5, 0.5). The abs keeps a
    // negative size from turning the box inside out.
    s.halfExtents = 0.5f * glm::abs(size) * len;
    return s;
}

WorldShape WorldShape::CapsuleIn(const glm::mat3& basis, const glm::vec3& localCenter, float radius,
                                 float height, int direction) {
    WorldShape s;
    s.kind = Kind::Capsule;
    s.center = basis * localCenter;
    glm::vec3 len;
    SplitBasis(basis, s.axes, len);
    s.axis = std::clamp(direction, 0, 2);
    const int o1 = (s.axis + 1) % 3, o2 = (s.axis + 2) % 3;
    // The radius follows the wider of the two cross axes, and the height follows the capsule's own
    // axis.
    s.radius = std::fabs(radius) * std::max(len[o1], len[o2]);
    float h = std::fabs(height) * len[s.axis];
    // Height includes both caps: height 2 and radius 0.5 leave a half segment of 0.5. When the
    // radius reaches half the height, the segment shrinks to zero and the capsule acts as a
    // sphere.
    s.halfSegment = std::max(0.f, 0.5f * h - s.radius);
    return s;
}

// Checks the fields of all kinds, since unused ones keep finite defaults. It matters before any
// test: with a NaN centre no comparison in BoxBox finds a gap, so the boxes would count as
// overlapping.
bool WorldShape::Finite() const {
    return IsFinite(center) && IsFinite(axes[0]) && IsFinite(axes[1]) && IsFinite(axes[2]) &&
           IsFinite(halfExtents) && std::isfinite(radius) && std::isfinite(halfSegment);
}

glm::vec3 WorldShape::Extents() const {
    glm::vec3 ext;
    switch (kind) {
        case Kind::Sphere:
            ext = glm::vec3(radius);
            break;
        case Kind::Box:
            for (int j = 0; j < 3; ++j) {
                // Adds up how far each box axis reaches along world axis j. A cube with half
                // extents of 1 turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 in x.
                ext[j] = std::fabs(axes[0][j]) * halfExtents[0] +
                         std::fabs(axes[1][j]) * halfExtents[1] +
                         std::fabs(axes[2][j]) * halfExtents[2];
            }
            break;
        case Kind::Capsule:
            ext = glm::abs(axes[axis]) * halfSegment + glm::vec3(radius);
            break;
    }
    return ext;
}

bool WorldShape::Overlap(const WorldShape& a, const WorldShape& b) {
    // Puts the lower kind first, leaving six pairs to handle. The cases below depend on the order
    // of the Kind enum.
    if (a.kind > b.kind) return Overlap(b, a);
    switch (a.kind) {
        case Kind::Sphere:
            if (b.kind == Kind::Sphere) return SphereSphere(a, b);
            if (b.kind == Kind::Box) return SphereBox(a, b);
            return SphereCapsule(a, b);
        case Kind::Box:
            if (b.kind == Kind::Box) return BoxBox(a, b);
            return BoxCapsule(a, b);
        case Kind::Capsule:
            return CapsuleCapsule(a, b);
    }
    return false;
}

bool WorldShape::Raycast(const glm::vec3& o, const glm::vec3& dir, float maxDistance,
                         float& distance, glm::vec3& normal) const {
    // The distance and normal arguments are written only on a hit, so a miss leaves the caller's
    // values alone.
    float t = 0.f;
    switch (kind) {
        case Kind::Sphere: {
            if (!RaySphere(o, dir, center, radius, t) || t > maxDistance) return false;
            // With zero radius the hit point is the centre and has no direction from it, so the
            // normal faces back along the ray.
            normal = radius > 0.f ? (o + dir * t - center) / radius : -dir;
            break;
        }
        case Kind::Box: {
            glm::vec3 d = o - center;
            glm::vec3 lo(glm::dot(d, axes[0]), glm::dot(d, axes[1]), glm::dot(d, axes[2]));
            glm::vec3 ld(glm::dot(dir, axes[0]), glm::dot(dir, axes[1]), glm::dot(dir, axes[2]));
            if (SqrDistanceToAabb(lo, halfExtents) <= 0.f) return false;  // starts inside
            float tmin = 0.f, tmax = maxDistance;
            int enter = -1;
            for (int i = 0; i < 3; ++i) {
                if (std::fabs(ld[i]) < kShapeTiny) {
                    if (lo[i] < -halfExtents[i] || lo[i] > halfExtents[i]) return false;
                    continue;
                }
                float t1 = (-halfExtents[i] - lo[i]) / ld[i];
                float t2 = (halfExtents[i] - lo[i]) / ld[i];
                if (t1 > t2) std::swap(t1, t2);
                // The last slab entered is the face that is hit. With half extents of 1, a start
                // at (-5,-3,0) and direction (0.8,0.6,0), x is entered at 5 and y at 3.33, so the
                // hit is at 5 on the x face.
                if (t1 > tmin) {
                    tmin = t1;
                    enter = i;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            if (enter < 0) return false;
            t = tmin;
            // The normal opposes the ray: moving along +x, it enters through the -x face.
            normal = axes[enter] * (ld[enter] > 0.f ? -1.f : 1.f);
            break;
        }
        case Kind::Capsule: {
            const glm::vec3 a = SegmentStart(), b = SegmentEnd();
            if (SqrDistancePointSegment(o, a, b) <= radius * radius) return false;
            float best = std::numeric_limits<float>::infinity();
            glm::vec3 bestNormal(0.f);
            // The side of the cylinder between the caps...
            const glm::vec3& ax = axes[axis];
            glm::vec3 m = o - center;
            // Dropping the part along the axis turns the cylinder into a circle in a plane. The
            // shortened direction is no longer unit length, so qa must stay in the quadratic.
            glm::vec3 dp = dir - glm::dot(dir, ax) * ax;
            glm::vec3 mp = m - glm::dot(m, ax) * ax;
            float qa = glm::dot(dp, dp);
            // A ray parallel to the axis cannot enter through the side, only through a cap.
            if (qa > kShapeTiny) {
                float qb = glm::dot(mp, dp);
                float qc = glm::dot(mp, mp) - radius * radius;
                float disc = qb * qb - qa * qc;
                if (disc >= 0.f) {
                    float tc = (-qb - std::sqrt(disc)) / qa;
                    glm::vec3 hit = m + dir * tc;
                    float h = glm::dot(hit, ax);
                    // Hits beyond the segment lie on the endless cylinder, not on the capsule;
                    // there only a cap can be struck.
                    if (tc >= 0.f && std::fabs(h) <= halfSegment) {
                        best = tc;
                        bestNormal = glm::normalize(hit - h * ax);
                    }
                }
            }
            // ...and the two caps: the first entry into the union is the earliest of the three.
            for (const glm::vec3& cap : {a, b}) {
                float tc;
                if (RaySphere(o, dir, cap, radius, tc) && tc < best) {
                    best = tc;
                    bestNormal = radius > 0.f ? (o + dir * tc - cap) / radius : -dir;
                }
            }
            if (!(best <= maxDistance)) return false;
            t = best;
            normal = bestNormal;
            break;
        }
    }
    distance = t;
    return true;
}

float WorldShape::SqrDistance(const glm::vec3& p) const {
    switch (kind) {
        case Kind::Sphere: {
            // The radius comes off before squaring: a point 5 from the centre of a sphere of
            // radius 2 is at 3² = 9, not 25 - 4.
            float d = std::max(0.f, glm::length(p - center) - radius);
            return d * d;
        }
        case Kind::Box:
            return SqrDistanceToBox(p, center, axes, halfExtents);
        case Kind::Capsule: {
            float d = std::max(
                0.f, std::sqrt(SqrDistancePointSegment(p, SegmentStart(), SegmentEnd())) - radius);
            return d * d;
        }
    }
    return 0.f;
}

glm::vec3 WorldShape::ClosestPoint(const glm::vec3& p) const {
    switch (kind) {
        case Kind::Sphere: {
            glm::vec3 d = p - center;
            float len = glm::length(d);
            // A point inside is its own nearest point. Past this check len exceeds a non-negative
            // radius, so the division is never by zero.
            return len <= radius ? p : center + d * (radius / len);
        }
        case Kind::Box: {
            glm::vec3 d = p - center;
            glm::vec3 q = center;
            for (int i = 0; i < 3; ++i) {
                // Clamping each local coordinate to the box leaves inside points in place, up to
                // rounding, and moves outside ones to the nearest face, edge or corner.
                q += axes[i] * std::clamp(glm::dot(d, axes[i]), -halfExtents[i], halfExtents[i]);
            }
            return q;
        }
        case Kind::Capsule: {
            const glm::vec3 a = SegmentStart(), ab = SegmentEnd() - a;
            float len2 = glm::dot(ab, ab);
            float t = len2 > kShapeTiny ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
            glm::vec3 s = a + ab * t;
            glm::vec3 d = p - s;
            float len = glm::length(d);
            // Works as for a sphere, but centred on the nearest point of the segment.
            return len <= radius ? p : s + d * (radius / len);
        }
    }
    return p;
}
