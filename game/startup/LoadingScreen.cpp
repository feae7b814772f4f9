/*
 * Fills a slider from a timed routine and hides its own object at the end. StartScene is a second,
 * independent way to hide it, on a fixed delay.
 */
#include "game/startup/LoadingScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Slider.h"

namespace Loading {

void LoadingScreen::Start() {
    isComplete = false;
    StartCoroutine(Fill());
}

Routine LoadingScreen::Fill() {
    co_await WaitForSeconds{delay};
    while (true) {
        timer += kStepGrowth;
        Slider* s = slider.get();
        // Without a slider there is nothing to wait for.
        if (s && s->value() != 1.f) {
            // Steps grow: 0.001, 0.002, 0.003 give 0.006 after three. After 44 the sum is 0.99 and
            // the 45th adds 0.045, so the slider has to cap at exactly 1 for the test above to
            // end.
            s->SetValue(s->value() + timer);
        } else {
            // Set first: hiding the object ends this routine.
            isComplete = true;
            gameObject()->SetActive(false);
            co_return;
        }
        co_await WaitForSeconds{delay};
    }
}

void LoadingScreen::StartScene() {
    Invoke("DelayStart", kStartSceneDelay);
}

void LoadingScreen::DelayStart() {
    gameObject()->SetActive(false);
    // Without a name this drops every pending call, including those from repeated StartScene
    // calls. isComplete is left as it was.
    CancelInvoke();
}

void LoadingScreen::Describe(TypeBuilder<LoadingScreen>& t) {
    t.Field("delay", &LoadingScreen::delay)
        .Field("slider", &LoadingScreen::slider)
        .Field("timer", &LoadingScreen::timer)
        .Field("isComplete", &LoadingScreen::isComplete)
        .Method("StartScene", &LoadingScreen::StartScene)
        .Method("DelayStart", &LoadingScreen::DelayStart);
}

}  // namespace Loading
