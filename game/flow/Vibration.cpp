#include "game/flow/Vibration.h"

#include "engine/app/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/device/Vibrator.h"

void Vibration::Init() {
    initialized_ = true;
}

bool Vibration::Enabled() {
    return PlayerPrefs::GetInt("Vibrate", 0) == 1 && Application::isMobilePlatform();
}

// The service is looked up at each pulse rather than kept from Init: the front end may install
// or replace it after the interface bound. The effects are made once: pulses come in play.
void Vibration::VibratePop() {
    static const VibrationEffect pop = VibrationEffect::CreateOneShot(kPopMs);
    if (Enabled()) Vibrator::Get().Vibrate(pop);
}

void Vibration::VibratePeek() {
    static const VibrationEffect peek = VibrationEffect::CreateOneShot(kPeekMs);
    if (Enabled()) Vibrator::Get().Vibrate(peek);
}

void Vibration::VibrateNope() {
    static const VibrationEffect nope = VibrationEffect::CreateWaveform(kNopePattern, -1);
    if (Enabled()) Vibrator::Get().Vibrate(nope);
}
