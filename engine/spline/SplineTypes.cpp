/*
 * Registers the three spline component types by name, with their headers included so that Add has
 * the full classes.
 */
#include "engine/spline/SplineTypes.h"

#include "engine/scene/Registry.h"
#include "engine/spline/PathMover.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"

void RegisterSplineTypes(Registry& registry) {
    registry.Add<SplinePath>("SplinePath");
    registry.Add<SplineFollower>("SplineFollower");
    registry.Add<PathMover>("PathMover");
}
