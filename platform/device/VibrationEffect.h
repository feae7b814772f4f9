#pragma once
// What the vibrator is asked to play: one pulse, or a waveform of alternating off/on segments.
// Built through the Create functions, which check the values as the phone's service does; an
// effect that fails the check carries its reason in error() and is never played. An effect
// never changes once made, so copies share it: passing one on or recording it costs no memory.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VibrationEffect {
public:
    // The motor's own strength; what a plain one-shot uses.
    static constexpr int kDefaultAmplitude = -1;
    static constexpr int kMaxAmplitude = 255;
    // A longer segment is refused: nothing the game plays lasts near this, and a stuck motor
    // drains the battery.
    static constexpr int64_t kMaxSegmentMs = 60000;

    // One pulse of milliseconds (> 0), amplitude 1..255 or kDefaultAmplitude.
    static VibrationEffect CreateOneShot(int64_t milliseconds, int amplitude = kDefaultAmplitude);
    // timings alternate off, on, off, on... starting with a wait (ms, >= 0, one above 0);
    // repeat is the index to loop back to, or -1 to play once.
    static VibrationEffect CreateWaveform(std::vector<int64_t> timings, int repeat);
    // Each segment with its own amplitude (0 = off, 1..255, or kDefaultAmplitude).
    static VibrationEffect CreateWaveform(std::vector<int64_t> timings, std::vector<int> amplitudes,
                                          int repeat);

    bool oneShot() const { return data().oneShot; }
    const std::vector<int64_t>& timings() const { return data().timings; }
    const std::vector<int>& amplitudes() const { return data().amplitudes; }
    int repeat() const { return data().repeat; }
    // Milliseconds of one pass through the timings.
    int64_t duration() const;

    bool valid() const { return data().error.empty(); }
    const std::string& error() const { return data().error; }

    // "vibrate:50" for a one-shot; "vibrate:[0,50,50,50]" for a waveform, with " repeat 1"
    // when it loops.
    const std::string& ToString() const { return data().text; }

private:
    struct Data {
        std::vector<int64_t> timings;
        std::vector<int> amplitudes;
        int repeat = -1;
        bool oneShot = false;
        std::string error;
        std::string text;
    };
    explicit VibrationEffect(Data d);
    static void Check(Data& d);
    static std::string Text(const Data& d);
    // A moved-from effect reads as an empty, invalid one.
    const Data& data() const;

    std::shared_ptr<const Data> data_;
};
