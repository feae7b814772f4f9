#pragma once
// One weighted outcome of OrnTools::GetRandomValue: a range of integers and its probability.

#include "engine/math/Random.h"
#include "engine/scene/Registry.h"

namespace ZareVizEvado {

struct RandomSelection {
    int minValue = 0;
    int maxValue = 0;
    float probability = 0.f;

    RandomSelection() = default;
    RandomSelection(int minValue_, int maxValue_, float probability_)
        : minValue(minValue_), maxValue(maxValue_), probability(probability_) {}

    // Uniform from minValue to maxValue, both included.
    int GetValue() const { return Random::Range(minValue, maxValue + 1); }

    static void Describe(TypeBuilder<RandomSelection>& t) {
        t.Field("minValue", &RandomSelection::minValue)
            .Field("maxValue", &RandomSelection::maxValue)
            .Field("probability", &RandomSelection::probability);
    }
};

}  // namespace ZareVizEvado
