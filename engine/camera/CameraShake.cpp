/*
 * Shake sets the strength and the countdown, and Advance runs that countdown and turns what is
 * left into an offset along the two axes passed in.
 */
#include "engine/camera/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Registry.h"

void CameraShake::Describe(TypeBuilder<CameraShake>& t) {
    t.Field("frequency", &CameraShake::frequency).Field("maxAmplitude", &CameraShake::maxAmplitude);
}

void CameraShake::Shake(float amplitude, float duration) {
    if (!(amplitude > 0.f) || !(duration > 0.f)) return;
    amplitude = std::min(amplitude, std::max(maxAmplitude, 0.f));
    // A running shake counts at its linear fade: 0.4 with 1 of 2 seconds left counts as 0.2.
    const float current = isShaking() ? amplitude_ * left_ / duration_ : 0.f;
    if (amplitude <= current && duration <= left_) return;
    amplitude_ = std::max(amplitude, current);
    duration_ = std::max(duration, left_);
    left_ = duration_;
}

Vector3 CameraShake::Advance(float dt, const Vector3& right, const Vector3& up) {
    if (!isShaking() || !(dt >= 0.f)) return Vector3();
    left_ = std::max(0.f, left_ - dt);
    phase_ += dt * std::clamp(frequency, 0.f, 120.f) * 6.2831853f;
    // Takes off 1000 turns, which are whole turns for the scaled sines too (2310, 1370 and 2930),
    // so the motion doesn't jump.
    if (phase_ > 6283.1853f) phase_ -= 6283.1853f;
    const float fade = duration_ > 0.f ? left_ / duration_ : 0.f;
    const float a = amplitude_ * fade * fade;
    const float x = std::sin(phase_) * 0.7f + std::sin(phase_ * 2.31f + 1.3f) * 0.3f;
    const float y = std::sin(phase_ * 1.37f + 0.6f) * 0.7f + std::sin(phase_ * 2.93f) * 0.3f;
    return right * (x * a) + up * (y * a);
}
