#pragma once
// Logs a heartbeat from a routine and reverses a spinner now and then: enough moving parts for
// the demo scene to show the loop, routines, invokes and references all working.

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "game/demo/Spinner.h"

class DemoLogger : public Component {
public:
    std::string message = "tick";
    float interval = 1.f;
    Ref<Spinner> spinner;
    float reverseEvery = 3.f;

    int beats = 0;

    void Start() override;
    void ReverseSpinner();

    static void Describe(TypeBuilder<DemoLogger>& t);

private:
    Routine Heartbeat();
};
