#pragma once
// A race runner's mover: the engine's path mover under the race's name, so the race can find
// every runner's mover (to hold them until the start, to speed or stop one) by its own type.

#include "engine/core/Ref.h"
#include "engine/spline/PathMover.h"

template <class T>
class TypeBuilder;

class PathFollower1 : public PathMover {
public:
    static inline Ref<PathFollower1> Instance;  // the last created mover

    void Awake() override;

    static void Describe(TypeBuilder<PathFollower1>& t);
};
