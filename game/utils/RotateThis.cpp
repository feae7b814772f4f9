/*
 * Turns the object by 150 degrees per second: a 0.02 second step adds 3 degrees.
 */
#include "game/utils/RotateThis.h"

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace ZareVizEvado {

void RotateThis::FixedUpdate() {
    transform()->Rotate(Vector3(0.f, kDegreesPerSecond * Time::fixedDeltaTime, 0.f));
}

}  // namespace ZareVizEvado
