#pragma once
// The settings panel's two switches: entry 0 of togleStructs is vibration, entry 1 sound
// effects. A switch stores its setting at once; turning effects off disables the effects
// source, so the music keeps playing.

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/flow/TogleStruct.h"

template <class T>
class TypeBuilder;

class ToggleController : public Component {
public:
    static constexpr const char* kVibrateKey = "Vibrate";
    static constexpr const char* kSfxKey = "SFX";
    static constexpr float kKnobDuration = 0.4f;

    static inline Event<bool> onVibrate;
    static inline Event<bool> onSFX;

    int state1 = 0;  // vibration: 0 on, 1 off
    int state2 = 0;  // sound effects: 0 on, 1 off
    std::vector<TogleStruct> togleStructs;

    static int Vibration();
    static void SetVibration(int value);
    static int SFX();
    static void SetSFX(int value);

    void SwitchVibbration(bool on);
    void SwitchSFX(bool on);
    void OnVibrate(bool active);
    void OnSFX(bool active);

    void OnDestroy() override;

    static void Describe(TypeBuilder<ToggleController>& t);

protected:
    void MoveKnob(size_t index, bool on);
};
