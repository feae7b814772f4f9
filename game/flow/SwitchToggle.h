#pragma once
// The settings switches with their start-up wiring: the knobs' rest positions are recorded,
// the controls wired to the handlers and the stored states applied.

#include "game/flow/ToggleController.h"

template <class T>
class TypeBuilder;

class SwitchToggle : public ToggleController {
public:
    void Start() override;

    static void Describe(TypeBuilder<SwitchToggle>& t);
};
