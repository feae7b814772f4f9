/*
 * Puts the shared static clock back to the values it starts with.
 */
#include "engine/time/Time.h"

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0.f;
    fixedDeltaTime = 0.02f;
    timeScale = 1.f;
    time = fixedTime = unscaledTime = realtimeSinceStartup = 0.f;
    frameCount = 0;
    inFixedTimeStep = false;
}
