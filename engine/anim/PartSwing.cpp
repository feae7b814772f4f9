/*
 * Turns an animator's cycle count into a sine swing and registers the settings shaping it.
 */
#include "engine/anim/PartSwing.h"

#include <cmath>
#include <numbers>

float PartSwing::AngleAt(float cycles, bool walking) const {
    if (!walking && !always) return 0.f;
    // With angle 20, rate 1 and phase 0, a quarter cycle gives sin(pi/2), so 20 degrees.
    const float a = angle * std::sin(2.f * std::numbers::pi_v<float> * (rate * cycles + phase));
    return std::isfinite(a) ? a : 0.f;
}

void PartSwing::Describe(TypeBuilder<PartSwing>& t) {
    t.Field("axis", &PartSwing::axis)
        .Field("angle", &PartSwing::angle)
        .Field("phase", &PartSwing::phase)
        .Field("rate", &PartSwing::rate)
        .Field("always", &PartSwing::always);
}
