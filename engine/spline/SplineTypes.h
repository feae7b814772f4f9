#pragma once

class Registry;

// SplinePath, SplineFollower and PathMover, registered once at start-up.
void RegisterSplineTypes(Registry& registry);
