#pragma once
// A row of moving hurdles started one after another, so the row moves as a wave.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

class TweenAnimation;
template <class T>
class TypeBuilder;

class HurdleWave : public Component {
public:
    std::vector<Ref<TweenAnimation>> animatedHurdles;  // in wave order
    float speed = 0.2f;                                // seconds between two starts

    void Start() override;

    void StartAnimation();

    static void Describe(TypeBuilder<HurdleWave>& t);

private:
    Routine Wave();
};
