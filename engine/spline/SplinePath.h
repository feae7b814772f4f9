#pragma once
// A path container: control points local to this object, joined by a smooth curve that passes
// through every one of them (centripetal Catmull-Rom, so tight corners do not loop or cusp).
//
// Contents
//   1. data: points, closed flag, resolution (all editable from content)
//   2. editing: SetPoints and friends, each followed by OnPathChanged
//   3. queries in world space by distance along the path (world units)
//   4. closest distance / point to a world position
//
// Distances are arc length, so equal steps along the path are equal steps in the world. The
// curve is sampled once into a table when the points change; the table follows the object's
// transform (moving, turning or scaling the path object needs no edit). Past an end, a distance
// clamps on an open path and wraps on a closed one, unless the caller names an end rule.
// A path with no points answers its own position, one with a single point that point; both
// have length 0.

#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/spline/EndOfPathInstruction.h"

template <class T>
class TypeBuilder;

class SplinePath : public Component {
public:
    static void Describe(TypeBuilder<SplinePath>& t);

    static constexpr int kDefaultResolution = 16;
    static constexpr int kMaxResolution = 256;

    // Raised after an edit through the calls below, once the table has been rebuilt, so
    // handlers can query the new shape at once. Movers use it to re-project themselves.
    Event<> OnPathChanged;

    // 1. Data.
    const std::vector<Vector3>& points() const { return points_; }  // local to the transform
    int pointCount() const { return static_cast<int>(points_.size()); }
    bool closed() const { return closed_; }
    // Curve samples between two neighbouring control points.
    int resolution() const { return resolution_; }

    // 2. Editing. Bad input (non-finite coordinates, an index out of range) is refused with a
    // warning and leaves the path as it was.
    void SetPoints(std::vector<Vector3> localPoints);
    void SetPoint(int index, const Vector3& localPoint);
    void AddPoint(const Vector3& localPoint);
    void InsertPoint(int index, const Vector3& localPoint);
    void RemovePoint(int index);
    void SetClosed(bool closed);
    void SetResolution(int samplesPerSegment);  // clamped to [1, kMaxResolution]
    // For tools that wrote the fields directly (content reload, inspector): rebuild and notify.
    void MarkChanged();

    // 3. Queries by distance, world space.
    float length() const;
    // The default end rule: Loop on a closed path, Stop on an open one.
    EndOfPathInstruction defaultEnd() const {
        return closed_ ? EndOfPathInstruction::Loop : EndOfPathInstruction::Stop;
    }
    // Folds any distance into [0, length()] by the rule. *returning is set when the Reverse
    // rule puts the distance on a way back (the mover then runs against the path).
    float MapDistance(float distance, EndOfPathInstruction end, bool* returning = nullptr) const;

    Vector3 GetPointAtDistance(float distance) const {
        return GetPointAtDistance(distance, defaultEnd());
    }
    Vector3 GetPointAtDistance(float distance, EndOfPathInstruction end) const;
    // Unit tangent in the direction of increasing distance.
    Vector3 GetDirectionAtDistance(float distance) const {
        return GetDirectionAtDistance(distance, defaultEnd());
    }
    Vector3 GetDirectionAtDistance(float distance, EndOfPathInstruction end) const;
    // Forward along the path, up as close to world up as the path allows: no roll, so a mover
    // stays upright on slopes and bends.
    Quaternion GetRotationAtDistance(float distance) const {
        return GetRotationAtDistance(distance, defaultEnd());
    }
    Quaternion GetRotationAtDistance(float distance, EndOfPathInstruction end) const;

    // 4. The distance along the path of the path point nearest to worldPoint (0 for an empty
    // path), and that point.
    float GetClosestDistanceAlongPath(const Vector3& worldPoint) const;
    Vector3 GetClosestPointOnPath(const Vector3& worldPoint) const;

    // The sampled curve in world space, first to last (closed: last equals first); for drawing
    // the track. Valid until the next edit or transform change.
    const std::vector<Vector3>& worldSamples() const;

private:
    struct Chunk {  // a run of table segments with its bounding sphere, to prune closest-point
        int first = 0, last = 0;  // segment indices [first, last)
        Vector3 center;
        float radius = 0.f;
    };

    bool AcceptPoint(const Vector3& p, const char* what) const;
    void Changed();
    void EnsureBuilt() const;
    void BuildCurve() const;
    void BuildWorld(const glm::mat4& m) const;
    // Index i of the table segment [i, i+1] holding the (already folded) distance, and the
    // fraction along it.
    int Locate(float distance, float& fraction) const;
    Vector3 FallbackDirection() const;

    // Editor data.
    std::vector<Vector3> points_;
    bool closed_ = false;
    int resolution_ = kDefaultResolution;

    // The table, rebuilt lazily: content writes the fields without calling the editing API.
    mutable bool curveDirty_ = true;
    mutable bool worldValid_ = false;
    mutable glm::mat4 builtMatrix_{1.f};
    mutable std::vector<Vector3> localPos_, localTan_;
    mutable std::vector<Vector3> worldPos_, worldTan_;
    mutable std::vector<float> cumulative_;  // arc length up to each sample
    mutable std::vector<Chunk> chunks_;
};
