/*
 * Publishes the mover in Instance; a later Awake replaces an earlier one.
 */
#include "game/race/PathFollower1.h"

#include "engine/scene/Registry.h"

void PathFollower1::Awake() {
    Instance = this;
}

void PathFollower1::Describe(TypeBuilder<PathFollower1>& t) {
    t.Base<PathMover>();
}
