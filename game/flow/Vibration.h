#pragma once
// The game's three haptic pulses. Each plays only when the player's vibration setting
// ("Vibrate" = 1) is on and the game runs on a phone.

#include <cstdint>
#include <vector>

class Vibration {
public:
    static constexpr int64_t kPopMs = 50;
    static constexpr int64_t kPeekMs = 100;
    static inline const std::vector<int64_t> kNopePattern{0, 50, 50, 50};

    // Binds to the device's vibrator service. The pulses look the service up each time, so one
    // played before Init (or after the front end swapped the service) still reaches the device.
    static void Init();
    static bool initialized() { return initialized_; }

    static void VibratePop();
    static void VibratePeek();
    static void VibrateNope();

    // "Vibrate" = 1 and a mobile platform.
    static bool Enabled();

private:
    static inline bool initialized_ = false;
};
