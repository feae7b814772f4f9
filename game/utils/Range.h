#pragma once
// A closed interval [min, max] of editor data.

#include "engine/scene/Registry.h"

namespace ZareVizEvado {

class Range {
public:
    float min = 0.f;
    float max = 0.f;

    Range() = default;
    Range(float min_, float max_) : min(min_), max(max_) {}
    virtual ~Range() = default;
    Range(const Range&) = default;
    Range& operator=(const Range&) = default;

    // Both ends count as inside.
    virtual bool Validate(float value) const;
    // Uniform over [min, max], both ends possible; from the engine's random source.
    virtual float RandomValue() const;
    virtual float Clamp(float value) const;

    static void Describe(TypeBuilder<Range>& t);
};

}  // namespace ZareVizEvado
