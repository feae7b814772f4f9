#pragma once
// The engine's one random source. Seeded once per run so headless runs repeat exactly;
// its own generator (not the standard library's distributions) so every platform draws the
// same numbers for the same seed.

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Random {
public:
    static void InitState(uint64_t seed);
    // Inclusive of both ends.
    static float Range(float minInclusive, float maxInclusive);
    // Upper bound excluded; returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    static float value();  // [0, 1] inclusive
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    static uint32_t NextUInt();
};
