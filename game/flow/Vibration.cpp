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
// or replace it after the interface bound.
void Vibration::VibratePop() {
    if (Enabled()) Vibrator::Get().Vibrate(kPopMs);
}

void Vibration::VibratePeek() {
    if (Enabled()) Vibrator::Get().Vibrate(kPeekMs);
}

void Vibration::VibrateNope() {
    if (Enabled()) Vibrator::Get().Vibrate(kNopePattern, -1);
}
