#pragma once
// The race's runner mover: sets its object onto a SplinePath at distanceTravelled, which grows
// by currentSpeed every physics step. Nothing else drives it: it runs while the component is
// enabled, so the race holds runners by disabling it and a hurdle stops one the same way.
//
// The distance is kept as covered (it keeps growing past the end); the end rule only decides
// where on the path that puts the runner. The pose is the path's point and rotation there,
// shifted by laneOffset to the path's right, so several runners can share one path in lanes.
// Editing the path re-projects the runner: its distance becomes the new shape's closest
// distance to where it stands.
//
// Game movers derive from this and describe themselves with Base<PathMover>().

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/spline/EndOfPathInstruction.h"
#include "engine/spline/SplinePath.h"

template <class T>
class TypeBuilder;

class PathMover : public Component {
public:
    static void Describe(TypeBuilder<PathMover>& t);

    // Editor fields.
    Ref<SplinePath> path;  // may be empty: the mover then does nothing
    EndOfPathInstruction endOfPathInstruction = EndOfPathInstruction::Stop;
    float currentSpeed = 5.f;  // world units per second
    float laneOffset = 0.f;    // world units to the path's right

    // Run-time state: world units along the path covered so far.
    float distanceTravelled = 0.f;

    // Where distanceTravelled puts the runner, as a share of the path's length (0 when empty).
    float percent() const;

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Bind(SplinePath* p);
    void OnPathEdited();
    void ApplyPose(SplinePath& p);

    Ref<SplinePath> bound_;
    Event<>::Token pathToken_ = 0;
};
