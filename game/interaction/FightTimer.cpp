/*
 * Drives a countdown from the physics step. InitializeTimer, called by Awake and also registered
 * as a method, loads the start value and opens the isFightStarted gate; FixedUpdate then gathers
 * time, lowers the number and closes the gate at the end. With maxTime 10 and resetFactor 1 that
 * takes ten counts, about ten seconds.
 */
#include "game/interaction/FightTimer.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"

namespace InteractSyetem {

namespace {
// The number as the label shows it: 10 as "10", 7.5 as "7.5".
std::string FightTimerLabel(float value) {
    return fmt::format("{}", value);
}
}  // namespace

void FightTimer::Awake() {
    InitializeTimer();
}

void FightTimer::InitializeTimer() {
    if (timerText) timerText->text = FightTimerLabel(maxTime);
    isFightStarted = true;
    timePassed = fillerTime = maxTime;
    timer = 0.f;
    if (noThanks) noThanks->SetActive(false);
}

void FightTimer::FixedUpdate() {
    if (!isFightStarted) return;
    timer += Time::fixedDeltaTime;
    // The gathered time restarts from 0, so any overshoot is dropped: with steps of 0.3 and a
    // resetFactor of 1, a count comes every 1.2 seconds.
    if (timer >= resetFactor) {
        timePassed -= 1.f;
        timer = 0.f;
        if (timerText) timerText->text = FightTimerLabel(timePassed);
        if (textAnimation) textAnimation->Restart();
    }
    // Tests for 0 or less because a fractional start skips 0: 7.5 goes down to 0.5 and then -0.5.
    // Clearing the flag makes this ending run once.
    if (timePassed <= 0.f) {
        isFightStarted = false;
        if (noThanks) noThanks->SetActive(true);
        if (timerText) timerText->gameObject()->SetActive(false);
    }
}

void FightTimer::Describe(TypeBuilder<FightTimer>& t) {
    t.Field("noThanks", &FightTimer::noThanks)
        .Field("timerText", &FightTimer::timerText)
        .Field("textAnimation", &FightTimer::textAnimation)
        .Field("maxTime", &FightTimer::maxTime)
        .Field("resetFactor", &FightTimer::resetFactor)
        .Field("timePassed", &FightTimer::timePassed)
        .Field("timer", &FightTimer::timer)
        .Field("fillerTime", &FightTimer::fillerTime)
        .Field("isFightStarted", &FightTimer::isFightStarted)
        .Field("isTimeFinished", &FightTimer::isTimeFinished)
        .Method("InitializeTimer", &FightTimer::InitializeTimer);
}

}  // namespace InteractSyetem
