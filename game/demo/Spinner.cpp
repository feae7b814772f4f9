/*
 * Each Update rotates the object by its rate times the frame's delta: 90 over 0.02 s gives 1.8.
 */
#include "game/demo/Spinner.h"

#include "engine/time/Time.h"

void Spinner::Update() {
    float dt = unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    transform()->Rotate(glm::vec3(degreesPerSecond) * dt);
}

void Spinner::Describe(TypeBuilder<Spinner>& t) {
    t.Field("degreesPerSecond", &Spinner::degreesPerSecond)
        .Field("unscaledTime", &Spinner::unscaledTime)
        .Method("Reverse", &Spinner::Reverse);
}
