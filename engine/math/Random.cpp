/*
 * Draws pseudo-random values from one process-wide state, which InitState seeds and NextUInt
 * advances; the floats, ranges, points and rotations all derive from those draws. An extra draw
 * anywhere shifts the later results for a given seed. Without InitState, the sequence starts from
 * the same fixed state on every run.
 */
#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace {
// xoshiro128** with a splitmix64 seeding.
struct RandomState {
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};
};
RandomState& RandomSlot() {
    static RandomState st;
    return st;
}
uint32_t Rotl(uint32_t x, int k) {
    // k must be 1 to 31: at 0 the right shift would be by 32, which is undefined.
    return (x << k) | (x >> (32 - k));
}
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    auto& s = RandomSlot().s;
    s[0] = static_cast<uint32_t>(a);
    s[1] = static_cast<uint32_t>(a >> 32);
    s[2] = static_cast<uint32_t>(b);
    s[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would stay zero forever, since the step only xors, shifts and rotates it.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t Random::NextUInt() {
    auto& s = RandomSlot().s;
    uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::value() {
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 makes both 0 and 1 reachable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    float v = minInclusive + (maxInclusive - minInclusive) * value();
    // Rounding in the sum may step just past an end; the ends are promised.
    float lo = std::min(minInclusive, maxInclusive), hi = std::max(minInclusive, maxInclusive);
    return std::clamp(v, lo, hi);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns without drawing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the difference of two ints can exceed int's range.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the draw unbiased enough for game use and free of division.
    uint64_t r = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    // r lies in 0 to span - 1: with span 6, a draw of 2^31 gives 3.
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

Vector2 Random::insideUnitCircle() {
    float a = Range(0.f, 2.f * Mathf::PI);
    // The square root spreads points evenly by area; a plain radius would crowd them at the
    // centre.
    float r = std::sqrt(value());
    return {std::cos(a) * r, std::sin(a) * r};
}

Vector3 Random::onUnitSphere() {
    // Bands of equal height on a sphere have equal area, so a uniform z covers the surface evenly.
    float z = Range(-1.f, 1.f);
    float a = Range(0.f, 2.f * Mathf::PI);
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 Random::insideUnitSphere() {
    // Volume grows with the cube of the radius, so the cube root keeps the density even.
    return glm::vec3(onUnitSphere()) * std::cbrt(value());
}

Quaternion Random::rotation() {
    return Quaternion::Euler(Range(0.f, 360.f), Range(0.f, 360.f), Range(0.f, 360.f));
}
