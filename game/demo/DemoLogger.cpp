/*
 * Runs an endless counting routine beside a repeating call that reverses the spinner.
 */
#include "game/demo/DemoLogger.h"

#include "engine/core/Debug.h"
#include "engine/time/Time.h"

void DemoLogger::Start() {
    StartCoroutine(Heartbeat());
    // A period of zero or less turns reversing off. The name must match the method registered in
    // Describe.
    if (reverseEvery > 0.f) InvokeRepeating("ReverseSpinner", reverseEvery, reverseEvery);
}

Routine DemoLogger::Heartbeat() {
    while (true) {
        co_await WaitForSeconds{interval};
        ++beats;
        Debug::Log("{} {} at {:.2f} s", message, beats, Time::time);
    }
}

void DemoLogger::ReverseSpinner() {
    // Without a spinner the call does nothing.
    if (spinner) spinner->Reverse();
}

void DemoLogger::Describe(TypeBuilder<DemoLogger>& t) {
    t.Field("message", &DemoLogger::message)
        .Field("interval", &DemoLogger::interval)
        .Field("spinner", &DemoLogger::spinner)
        .Field("reverseEvery", &DemoLogger::reverseEvery)
        .Field("beats", &DemoLogger::beats)
        .Method("ReverseSpinner", &DemoLogger::ReverseSpinner);
}
