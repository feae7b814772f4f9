/*
 * Scalar helpers that keep no state of their own; SmoothDamp carries its motion between calls in
 * the caller's velocity. The angle helpers work in degrees and, like PingPong, rest on Repeat,
 * while the integer conversions share one saturating cast.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Mathf {
float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.f;
}
float Repeat(float t, float length) {
    // Using floor brings negatives into range too: Repeat(-90, 360) is -90 + 360 = 270. The clamp
    // absorbs rounding at the ends.
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
}
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    // More than half a turn is shorter the other way: from 10 to 350 the raw 340 becomes -20.
    return d > 180.f ? d - 360.f : d;
}
float LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    return a + DeltaAngle(a, b) * Clamp01(t);
}
float MoveTowards(float current, float target, float maxDelta) {
    // Snapping within maxDelta prevents stepping past the target. A negative maxDelta never snaps
    // and moves away from it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    // One period covers the way there and back: with length 3, t = 4 gives 3 - |4 - 3| = 2.
    return length - std::fabs(t - length);
}
float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
}
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The lower bound keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x, the decay of a critically damped spring, without calling exp.
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float result = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0.f) == (result > target)) {
        result = target;
        velocity = deltaTime > 0.f ? (result - target) / deltaTime : 0.f;
    }
    return result;
}
float Sign(float v) {
    return v >= 0.f ? 1.f : -1.f;
}
float Abs(float v) {
    return std::fabs(v);
}
float Min(float a, float b) {
    return a < b ? a : b;
}
float Max(float a, float b) {
    return a > b ? a : b;
}
bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 near 1000. The Epsilon term lets
    // two zeros pass the strict comparison.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
}
namespace {
// A float outside int's range (or NaN) has no int; casting it is undefined, so saturate.
int ToInt(float whole) {
    if (std::isnan(whole)) return 0;
    // 2^31 is the first float above int's range, whereas -2^31 is itself a valid int, hence >=
    // here and < below.
    if (whole >= 2147483648.f) return std::numeric_limits<int>::max();
    if (whole < -2147483648.f) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}
}  // namespace

float Round(float v) {
    return std::nearbyint(v);
}  // default rounding mode: ties to even
int RoundToInt(float v) {
    return ToInt(std::nearbyint(v));
}
int FloorToInt(float v) {
    return ToInt(std::floor(v));
}
int CeilToInt(float v) {
    return ToInt(std::ceil(v));
}
}  // namespace Mathf
