#include "game/race/HurdleWave.h"

#include "engine/scene/Registry.h"
#include "engine/tween/TweenAnimation.h"

void HurdleWave::Start() {
    StartAnimation();
}

void HurdleWave::StartAnimation() {
    StartCoroutine(Wave());
}

Routine HurdleWave::Wave() {
    // Copied first: the wave must not walk a list the editor or a test changes meanwhile.
    const std::vector<Ref<TweenAnimation>> row = animatedHurdles;
    for (const Ref<TweenAnimation>& hurdle : row) {
        if (TweenAnimation* a = hurdle.get()) a->Restart();
        co_await WaitForSeconds{speed};
    }
}

void HurdleWave::Describe(TypeBuilder<HurdleWave>& t) {
    t.Field("animatedHurdles", &HurdleWave::animatedHurdles)
        .Field("speed", &HurdleWave::speed)
        .Method("StartAnimation", &HurdleWave::StartAnimation);
}
