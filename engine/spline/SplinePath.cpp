/*
 * Turns control points into a table of samples and answers distance queries from it. BuildCurve
 * samples the spline in local space when points or settings change; BuildWorld then carries the
 * samples through the transform, sums the chords between them and groups segments into bounding
 * spheres for the closest-point search. EnsureBuilt runs whichever stage is stale, so queries
 * bring the table up to date themselves. Edits go through Changed, which also raises
 * OnPathChanged, whereas a moved transform is noticed by comparing matrices and raises no event.
 * Lengths are therefore sums of straight chords in world units.
 */
#include "engine/spline/SplinePath.h"
#include "engine/math/IsFinite.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"

namespace {
// Control points closer than this are one point: a zero-length span has no direction and
// would divide the centripetal knot spacing by zero.
constexpr float kSamePoint = 1e-5f;
// Table segments per pruning chunk of the closest-point search.
constexpr int kChunkSegments = 16;

// One curve span p1 → p2 as a cubic a·u³ + b·u² + c·u + d, u in [0, 1]. Centripetal knots
// (alpha 0.5) written in Hermite form: the tangents come from the neighbours p0 and p3.
struct Span {
    Vector3 a, b, c, d;

    Span(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3) {
        // A knot step is the square root of the chord, so points 4 units apart are 2 knots apart.
        // The floor keeps the divisions below finite if neighbours coincide.
        float t01 = std::max(std::sqrt(Vector3::Distance(p0, p1)), 1e-6f);
        float t12 = std::max(std::sqrt(Vector3::Distance(p1, p2)), 1e-6f);
        float t23 = std::max(std::sqrt(Vector3::Distance(p2, p3)), 1e-6f);
        // With equal knot steps this reduces to (p2 - p0) / 2, the plain Catmull-Rom tangent;
        // uneven spacing shifts the weight between the two chords. m2 is the same construction at
        // p2.
        glm::vec3 m1 = glm::vec3(p2 - p1) +
                       t12 * (glm::vec3(p1 - p0) / t01 - glm::vec3(p2 - p0) / (t01 + t12));
        glm::vec3 m2 = glm::vec3(p2 - p1) +
                       t12 * (glm::vec3(p3 - p2) / t23 - glm::vec3(p3 - p1) / (t12 + t23));
        // Hermite form rewritten as powers of u: u = 0 leaves d, which is p1, and at u = 1 the
        // four coefficients add up to p2, so neighbouring spans meet at their shared control
        // point.
        a = 2.f * glm::vec3(p1 - p2) + m1 + m2;
        b = -3.f * glm::vec3(p1 - p2) - 2.f * m1 - m2;
        c = m1;
        d = p1;
    }
    Vector3 Point(float u) const {
        return ((glm::vec3(a) * u + glm::vec3(b)) * u + glm::vec3(c)) * u + glm::vec3(d);
    }
    // The derivative by u, whose length depends on the span; BuildWorld normalizes it.
    Vector3 Tangent(float u) const {
        return (3.f * glm::vec3(a) * u + 2.f * glm::vec3(b)) * u + glm::vec3(c);
    }
};
}  // namespace

void SplinePath::Describe(TypeBuilder<SplinePath>& t) {
    t.Field("points", &SplinePath::points_)
        .Field("closed", &SplinePath::closed_)
        .Field("resolution", &SplinePath::resolution_)
        .Method("MarkChanged", &SplinePath::MarkChanged);
}

// ---- editing ------------------------------------------------------------------------------

bool SplinePath::AcceptPoint(const Vector3& p, const char* what) const {
    if (IsFinite(p)) return true;
    Debug::LogWarning("SplinePath '{}': {} refused a point that is not a finite number", name(),
                      what);
    return false;
}

void SplinePath::SetPoints(std::vector<Vector3> localPoints) {
    // The whole list is checked before anything is stored, so one bad point leaves the path as it
    // was.
    for (const Vector3& p : localPoints) {
        if (!AcceptPoint(p, "SetPoints")) return;
    }
    points_ = std::move(localPoints);
    Changed();
}

void SplinePath::SetPoint(int index, const Vector3& localPoint) {
    if (index < 0 || index >= pointCount()) {
        Debug::LogWarning("SplinePath '{}': SetPoint index {} is outside 0..{}", name(), index,
                          pointCount() - 1);
        return;
    }
    if (!AcceptPoint(localPoint, "SetPoint")) return;
    points_[static_cast<size_t>(index)] = localPoint;
    Changed();
}

void SplinePath::AddPoint(const Vector3& localPoint) {
    InsertPoint(pointCount(), localPoint);
}

void SplinePath::InsertPoint(int index, const Vector3& localPoint) {
    // An index equal to the count is accepted, unlike in SetPoint; AddPoint appends through it.
    if (index < 0 || index > pointCount()) {
        Debug::LogWarning("SplinePath '{}': InsertPoint index {} is outside 0..{}", name(), index,
                          pointCount());
        return;
    }
    if (!AcceptPoint(localPoint, "InsertPoint")) return;
    points_.insert(points_.begin() + index, localPoint);
    Changed();
}

void SplinePath::RemovePoint(int index) {
    if (index < 0 || index >= pointCount()) {
        Debug::LogWarning("SplinePath '{}': RemovePoint index {} is outside 0..{}", name(), index,
                          pointCount() - 1);
        return;
    }
    points_.erase(points_.begin() + index);
    Changed();
}

void SplinePath::SetClosed(bool closed) {
    if (closed_ == closed) return;
    closed_ = closed;
    Changed();
}

void SplinePath::SetResolution(int samplesPerSegment) {
    // Compared after clamping, so a repeated request above the maximum causes no second rebuild or
    // event.
    int r = std::clamp(samplesPerSegment, 1, kMaxResolution);
    if (r == resolution_) return;
    resolution_ = r;
    Changed();
}

void SplinePath::MarkChanged() {
    // Has no equality check, so it forces a rebuild and an event even if nothing differs.
    Changed();
}

void SplinePath::Changed() {
    curveDirty_ = true;
    // Built before the event, so listeners that re-project themselves already read the new shape.
    EnsureBuilt();
    OnPathChanged.Invoke();
}

// ---- the table ----------------------------------------------------------------------------

void SplinePath::EnsureBuilt() const {
    if (curveDirty_) {
        BuildCurve();
        curveDirty_ = false;
        // The world table derives from the local one, so it is stale now even if the matrix has
        // not changed.
        worldValid_ = false;
    }
    // The table holds world positions and lengths, so a move, turn or rescale of the transform
    // makes it stale too. The cheaper local stage is not repeated for that.
    const glm::mat4& m = transform()->localToWorldMatrix();
    if (!worldValid_ || m != builtMatrix_) {
        BuildWorld(m);
        builtMatrix_ = m;
        worldValid_ = true;
    }
}

void SplinePath::BuildCurve() const {
    localPos_.clear();
    localTan_.clear();

    std::vector<Vector3> pts;
    pts.reserve(points_.size());
    for (const Vector3& p : points_) {
        if (!IsFinite(p)) continue;  // content can hold anything; the editing API refuses these
        // Compared with the last point kept, not the last one read, so a run of near-identical
        // points collapses to its first.
        if (!pts.empty() && Vector3::Distance(p, pts.back()) < kSamePoint) continue;
        pts.push_back(p);
    }
    // A closed path drawn with its first point repeated at the end means the same loop.
    if (closed_ && pts.size() > 2 && Vector3::Distance(pts.front(), pts.back()) < kSamePoint) {
        pts.pop_back();
    }

    const int n = static_cast<int>(pts.size());
    // An empty table gives length 0, and point queries answer with the transform's position.
    if (n == 0) return;
    if (n == 1) {
        localPos_.push_back(pts[0]);
        // A single sample also has length 0; its zero tangent is not used for directions, which
        // come from FallbackDirection below two samples.
        localTan_.push_back(Vector3::zero());
        return;
    }

    const bool loop = closed_;
    const int spans = loop ? n : n - 1;
    // resolution_ is also a described field, so a value from content may not have passed through
    // SetResolution's clamp.
    const int res = std::clamp(resolution_, 1, kMaxResolution);
    // A loop has one extra span from the last point back to the first: 4 points at resolution 10
    // make 41 samples when closed and 31 when open.
    localPos_.reserve(static_cast<size_t>(spans * res + 1));
    localTan_.reserve(static_cast<size_t>(spans * res + 1));
    // The second modulo handles negative indices: with 4 points, -1 gives 3 and 5 gives 1.
    auto at = [&](int i) { return pts[static_cast<size_t>(((i % n) + n) % n)]; };

    for (int s = 0; s < spans; ++s) {
        Vector3 p1 = at(s), p2 = at(s + 1);
        // Open ends get a mirrored neighbour, so the curve leaves the end point straight.
        Vector3 p0 = (loop || s > 0) ? at(s - 1) : Vector3(2.f * glm::vec3(p1) - glm::vec3(p2));
        Vector3 p3 = (loop || s + 2 < n) ? at(s + 2) : Vector3(2.f * glm::vec3(p2) - glm::vec3(p1));
        Span span(p0, p1, p2, p3);
        // Stops short of u = 1, which is the next span's u = 0; sampling both would put a
        // zero-length segment at the joint. The last span adds its end sample below.
        for (int k = 0; k < res; ++k) {
            float u = static_cast<float>(k) / static_cast<float>(res);
            localPos_.push_back(span.Point(u));
            localTan_.push_back(span.Tangent(u));
        }
        if (s == spans - 1) {
            // Copying the first sample closes the loop exactly, with no rounding gap at the seam.
            localPos_.push_back(loop ? pts[0] : p2);
            localTan_.push_back(loop ? localTan_.front() : span.Tangent(1.f));
        }
    }
}

void SplinePath::BuildWorld(const glm::mat4& m) const {
    const size_t count = localPos_.size();
    worldPos_.resize(count);
    worldTan_.resize(count);
    cumulative_.assign(count, 0.f);
    chunks_.clear();
    // Tangents are directions, so they take the matrix without its translation, and normalizing
    // removes the scale.
    const glm::mat3 linear(m);
    for (size_t i = 0; i < count; ++i) {
        worldPos_[i] = Vector3(glm::vec3(m * glm::vec4(glm::vec3(localPos_[i]), 1.f)));
        worldTan_[i] = Vector3(linear * glm::vec3(localTan_[i])).normalized();
    }
    for (size_t i = 1; i < count; ++i) {
        // Summed after the transform, so scale counts. Samples 3 and then 4 units apart give 0, 3,
        // 7; the sums do not decrease, which Locate's binary search relies on.
        cumulative_[i] = cumulative_[i - 1] + Vector3::Distance(worldPos_[i - 1], worldPos_[i]);
    }
    // Where the curve's own tangent vanishes (a two-point loop turns back on itself), the chord
    // through the neighbours still says which way the path runs.
    for (size_t i = 0; i < count && count > 1; ++i) {
        if (worldTan_[i].sqrMagnitude() > 0.f) continue;
        // At either end of the table the missing neighbour is replaced by the sample itself.
        size_t a = i > 0 ? i - 1 : 0, b = i + 1 < count ? i + 1 : count - 1;
        worldTan_[i] = Vector3(worldPos_[b] - worldPos_[a]).normalized();
    }

    const int segments = static_cast<int>(count) - 1;
    for (int first = 0; first < segments; first += kChunkSegments) {
        Chunk c;
        c.first = first;
        // last is the end of the segment range and also the index of its final sample: 40 segments
        // split into 0..16, 16..32 and 32..40. Neighbouring chunks share a boundary sample, so the
        // box below must include it to cover the last segment.
        c.last = std::min(segments, first + kChunkSegments);
        glm::vec3 lo = worldPos_[static_cast<size_t>(first)], hi = lo;
        for (int i = first; i <= c.last; ++i) {
            lo = glm::min(lo, glm::vec3(worldPos_[static_cast<size_t>(i)]));
            hi = glm::max(hi, glm::vec3(worldPos_[static_cast<size_t>(i)]));
        }
        c.center = (lo + hi) * 0.5f;
        // Half the box's diagonal reaches its corners, so the sphere encloses the chunk's
        // segments; a smaller radius could make the search skip the right chunk.
        c.radius = glm::length(hi - lo) * 0.5f;
        chunks_.push_back(c);
    }
}

// Finds the segment holding a distance and how far along it lies; needs at least two samples. With
// sums 0, 3, 7, a distance of 5 gives segment 1 and fraction 0.5. A distance of 7 lies past the
// last entry, so the clamp brings it back to segment 1 with fraction 1.
int SplinePath::Locate(float distance, float& fraction) const {
    const int segments = static_cast<int>(worldPos_.size()) - 1;
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    int i = std::clamp(static_cast<int>(it - cumulative_.begin()) - 1, 0, segments - 1);
    float span = cumulative_[static_cast<size_t>(i) + 1] - cumulative_[static_cast<size_t>(i)];
    fraction = span > 0.f
                   ? std::clamp((distance - cumulative_[static_cast<size_t>(i)]) / span, 0.f, 1.f)
                   : 0.f;
    return i;
}

// Gives direction queries something to return when the path has none: the transform's forward, or
// the world's if that has no length.
Vector3 SplinePath::FallbackDirection() const {
    Vector3 f = transform()->forward().normalized();
    return f.sqrMagnitude() > 0.f ? f : Vector3::forward();
}

const std::vector<Vector3>& SplinePath::worldSamples() const {
    EnsureBuilt();
    return worldPos_;
}

// ---- queries ------------------------------------------------------------------------------

float SplinePath::length() const {
    EnsureBuilt();
    return cumulative_.empty() ? 0.f : cumulative_.back();
}

float SplinePath::MapDistance(float distance, EndOfPathInstruction end, bool* returning) const {
    if (returning) *returning = false;
    const float len = length();
    // A NaN distance or a path without length maps to 0 here, before fmod could divide by zero.
    if (!(len > 0.f) || std::isnan(distance)) return 0.f;
    switch (end) {
        case EndOfPathInstruction::Stop:
            return std::clamp(distance, 0.f, len);
        case EndOfPathInstruction::Loop: {
            // fmod of an infinity is NaN, so it maps to 0. Under Stop an infinity simply clamps to
            // an end.
            if (!std::isfinite(distance)) return 0.f;
            // On a length of 10, 23 gives 3, -2 gives 8 and exactly 10 gives 0.
            float d = std::fmod(distance, len);
            if (d < 0.f) d += len;
            return std::clamp(d, 0.f, len);
        }
        case EndOfPathInstruction::Reverse: {
            if (!std::isfinite(distance)) return 0.f;
            // On a length of 10, 13 gives 7 returning, 27 gives 7 going out again, and -3 becomes
            // 17, which gives 3 returning.
            float d = std::fmod(distance, 2.f * len);
            if (d < 0.f) d += 2.f * len;
            if (d > len) {
                if (returning) *returning = true;
                d = 2.f * len - d;
            }
            return std::clamp(d, 0.f, len);
        }
    }
    return 0.f;
}

Vector3 SplinePath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
    EnsureBuilt();
    // Locate needs a segment, so tables with no sample or just one are answered first.
    if (worldPos_.empty()) return transform()->position();
    if (worldPos_.size() == 1) return worldPos_[0];
    float f = 0.f;
    int i = Locate(MapDistance(distance, end), f);
    return Vector3::LerpUnclamped(worldPos_[static_cast<size_t>(i)],
                                  worldPos_[static_cast<size_t>(i) + 1], f);
}

Vector3 SplinePath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
    EnsureBuilt();
    if (worldPos_.size() < 2) return FallbackDirection();
    float f = 0.f;
    int i = Locate(MapDistance(distance, end), f);
    const size_t a = static_cast<size_t>(i), b = a + 1;
    // Opposite tangents can cancel when blended. The segment's own chord then gives the direction,
    // and the transform's forward if that has no length either.
    Vector3 dir = Vector3::LerpUnclamped(worldTan_[a], worldTan_[b], f).normalized();
    if (dir.sqrMagnitude() > 0.f) return dir;
    dir = Vector3(worldPos_[b] - worldPos_[a]).normalized();
    return dir.sqrMagnitude() > 0.f ? dir : FallbackDirection();
}

Quaternion SplinePath::GetRotationAtDistance(float distance, EndOfPathInstruction end) const {
    // World up is the reference for roll, so tilting the path's transform does not by itself bank
    // the rotation.
    return Quaternion::LookRotation(GetDirectionAtDistance(distance, end), Vector3::up());
}

float SplinePath::GetClosestDistanceAlongPath(const Vector3& worldPoint) const {
    EnsureBuilt();
    // Without a segment, or for a point that is not finite, the answer is the start of the path.
    if (worldPos_.size() < 2 || !IsFinite(worldPoint)) return 0.f;

    float best = std::numeric_limits<float>::infinity();
    float bestAlong = 0.f;
    auto scan = [&](const Chunk& c) {
        for (int i = c.first; i < c.last; ++i) {
            const size_t a = static_cast<size_t>(i);
            glm::vec3 p = worldPos_[a], ab = glm::vec3(worldPos_[a + 1]) - p;
            float l2 = glm::dot(ab, ab);
            // The point's projection onto the segment, held to its ends: for a segment from 0 to
            // 4, a point at 5 gives 1. A zero-length segment uses its start.
            float t =
                l2 > 0.f ? std::clamp(glm::dot(glm::vec3(worldPoint) - p, ab) / l2, 0.f, 1.f) : 0.f;
            glm::vec3 q = p + ab * t;
            float d2 = glm::dot(glm::vec3(worldPoint) - q, glm::vec3(worldPoint) - q);
            float along = cumulative_[a] + t * (cumulative_[a + 1] - cumulative_[a]);
            // Ties go to the earlier distance, whatever order the chunks were scanned in.
            if (d2 < best || (d2 == best && along < bestAlong)) {
                best = d2;
                bestAlong = along;
            }
        }
    };
    // No point of the chunk can be nearer than this. It is negative when the query point lies
    // inside the sphere.
    auto bound = [&](const Chunk& c) { return Vector3::Distance(worldPoint, c.center) - c.radius; };

    // Start from the chunk most likely to hold the answer, so the bound prunes most others.
    size_t seed = 0;
    float seedBound = std::numeric_limits<float>::infinity();
    for (size_t k = 0; k < chunks_.size(); ++k) {
        float b = bound(chunks_[k]);
        if (b < seedBound) {
            seedBound = b;
            seed = k;
        }
    }
    // Two samples or more make at least one chunk, so the seed index is valid.
    scan(chunks_[seed]);
    for (size_t k = 0; k < chunks_.size(); ++k) {
        if (k == seed) continue;
        float b = bound(chunks_[k]);
        // With a best squared distance of 9, a chunk whose bound is 4 is skipped because 16
        // exceeds it. A bound of 0 or less is tested apart, since squaring would lose its sign.
        // Equality still scans, so a tie at an earlier distance is found.
        if (b <= 0.f || b * b <= best) scan(chunks_[k]);
    }
    // The seam of a loop is distance 0, not its length.
    if (closed_ && bestAlong >= cumulative_.back()) bestAlong = 0.f;
    return bestAlong;
}

Vector3 SplinePath::GetClosestPointOnPath(const Vector3& worldPoint) const {
    // Going through the distance keeps the point on the same sampled chords that the movers travel
    // along.
    return GetPointAtDistance(GetClosestDistanceAlongPath(worldPoint));
}
