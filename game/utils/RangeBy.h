#pragma once
// An interval around a reference value: min and max are distances below and above from, so the
// interval is [from - min, from + max].

#include "game/utils/Range.h"

namespace ZareVizEvado {

class RangeBy : public Range {
public:
    float from = 0.f;

    RangeBy() = default;
    RangeBy(float from_, float min_, float max_) : Range(min_, max_), from(from_) {}

    float lower() const { return from - min; }
    float upper() const { return from + max; }

    bool Validate(float value) const override;
    float RandomValue() const override;
    float Clamp(float value) const override;

    static void Describe(TypeBuilder<RangeBy>& t);
};

}  // namespace ZareVizEvado
