/*
 * Tests, draws and clamps floats against two kinds of interval. Range takes min and max as the
 * ends themselves, while RangeBy works its ends out of its reference value on every call.
 */
#include "game/utils/Range.h"

#include "engine/math/Random.h"
#include "game/utils/RangeBy.h"

namespace ZareVizEvado {

namespace {
// A NaN fails both comparisons and comes back unchanged.
float ClampTo(float value, float lo, float hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}
}  // namespace

bool Range::Validate(float value) const {
    return min <= value && value <= max;
}
float Range::RandomValue() const {
    return Random::Range(min, max);
}
float Range::Clamp(float value) const {
    return ClampTo(value, min, max);
}

void Range::Describe(TypeBuilder<Range>& t) {
    t.Field("min", &Range::min).Field("max", &Range::max);
}

// With from 10, min 2 and max 3 the ends are 8 and 13, so 8 passes and 13.5 fails.
bool RangeBy::Validate(float value) const {
    return lower() <= value && value <= upper();
}
float RangeBy::RandomValue() const {
    return Random::Range(lower(), upper());
}
float RangeBy::Clamp(float value) const {
    return ClampTo(value, lower(), upper());
}

void RangeBy::Describe(TypeBuilder<RangeBy>& t) {
    t.Field("from", &RangeBy::from).Field("min", &RangeBy::min).Field("max", &RangeBy::max);
}

}  // namespace ZareVizEvado
