#pragma once
// A short shake of the camera it sits on, for a hit or a blast. The camera brain adds the offset
// on top of the live shot each frame, so the shot itself never drifts. The motion is a sum of
// sines at unrelated rates (no random source), so runs and screenshots repeat.

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

template <class T>
class TypeBuilder;

class CameraShake : public Component {
public:
    // Editor fields.
    float frequency = 18.f;     // shakes a second
    float maxAmplitude = 0.5f;  // world units; a stack of shakes never goes past it

    // Shakes by up to `amplitude` world units, easing out over `duration` seconds. A stronger
    // or longer shake over a running one takes over; a weaker one changes nothing.
    void Shake(float amplitude, float duration);
    bool isShaking() const { return left_ > 0.f; }

    // Advances by dt seconds and returns the offset to add to the camera's position this frame
    // (zero once the shake is over). `right` and `up` are the camera's own axes.
    Vector3 Advance(float dt, const Vector3& right, const Vector3& up);

    static void Describe(TypeBuilder<CameraShake>& t);

private:
    float amplitude_ = 0.f;
    float duration_ = 0.f;
    float left_ = 0.f;
    float phase_ = 0.f;
};
