/*
 * Turns raw numbers into effects: the Create functions fill a Data, and the constructor checks it,
 * renders its text and freezes it behind a shared pointer to const. Bad input does not throw; the
 * reason is stored beside the values, so an invalid effect still has a text and a duration.
 * One-shots test their own rules first and then go through the same Check as waveforms.
 */
#include "platform/device/VibrationEffect.h"

#include <algorithm>
#include <utility>

VibrationEffect::VibrationEffect(Data d) {
    // An error set by CreateOneShot is kept because it is more specific: Check would report a 0 ms
    // pulse as a waveform with no timing above 0.
    if (d.error.empty()) Check(d);
    d.text = Text(d);
    data_ = std::make_shared<const Data>(std::move(d));
}

const VibrationEffect::Data& VibrationEffect::data() const {
    // A move leaves data_ null. One static value answers instead, so the accessors can return
    // references without testing for null.
    static const Data moved{{}, {}, -1, false, "the effect was moved away", "vibrate:[]"};
    return data_ ? *data_ : moved;
}

VibrationEffect VibrationEffect::CreateOneShot(int64_t milliseconds, int amplitude) {
    Data d;
    d.oneShot = true;
    d.timings = {milliseconds};
    d.amplitudes = {amplitude};
    if (milliseconds <= 0) {
        d.error =
            "a one-shot vibration needs a duration above 0 ms, not " + std::to_string(milliseconds);
    } else if (amplitude == 0) {
        d.error = "a one-shot vibration needs an amplitude of 1 to 255 or the default";
    }
    return VibrationEffect(std::move(d));
}

VibrationEffect VibrationEffect::CreateWaveform(std::vector<int64_t> timings, int repeat) {
    std::vector<int> amplitudes(timings.size());
    // Odd positions are the pulses: timings {0,50,50,50} get amplitudes {0,-1,0,-1}, which is no
    // wait, 50 ms on, 50 off, 50 on.
    for (size_t i = 0; i < amplitudes.size(); ++i)
        amplitudes[i] = i % 2 ? kDefaultAmplitude : 0;
    return CreateWaveform(std::move(timings), std::move(amplitudes), repeat);
}

VibrationEffect VibrationEffect::CreateWaveform(std::vector<int64_t> timings,
                                                std::vector<int> amplitudes, int repeat) {
    Data d;
    d.timings = std::move(timings);
    d.amplitudes = std::move(amplitudes);
    d.repeat = repeat;
    return VibrationEffect(std::move(d));
}

void VibrationEffect::Check(Data& d) {
    const std::vector<int64_t>& timings = d.timings;
    const std::vector<int>& amplitudes = d.amplitudes;
    std::string& error = d.error;
    if (timings.empty()) {
        error = "a waveform needs at least one timing";
    } else if (timings.size() != amplitudes.size()) {
        error = "a waveform needs one amplitude per timing (" + std::to_string(timings.size()) +
                " timings, " + std::to_string(amplitudes.size()) + " amplitudes)";
    } else if (d.repeat < -1 || d.repeat >= static_cast<int>(timings.size())) {
        // Four timings allow a repeat of -1 to 3.
        error = "repeat " + std::to_string(d.repeat) + " is not -1 or an index of the timings";
    } else if (std::all_of(timings.begin(), timings.end(), [](int64_t t) { return t == 0; })) {
        error = "a waveform needs at least one timing above 0 ms";
    }
    // Runs only if the tests above passed, so both lists have the same length and one index serves
    // both. The first bad segment ends the loop and is the one reported.
    for (size_t i = 0; error.empty() && i < timings.size(); ++i) {
        if (timings[i] < 0 || timings[i] > kMaxSegmentMs) {
            error = "timing " + std::to_string(i) + " is " + std::to_string(timings[i]) +
                    " ms; each must be 0 to " + std::to_string(kMaxSegmentMs);
        } else if (amplitudes[i] != kDefaultAmplitude &&
                   (amplitudes[i] < 0 || amplitudes[i] > kMaxAmplitude)) {
            error = "amplitude " + std::to_string(i) + " is " + std::to_string(amplitudes[i]) +
                    "; each must be 0 to 255 or the default (-1)";
        }
    }
}

int64_t VibrationEffect::duration() const {
    // Clamping matters only for invalid effects, whose timings may be out of range: -5 counts as 0
    // and 70000 as 60000, which also keeps bad values from overflowing the sum. {0,50,50,50} gives
    // 150, whatever the repeat.
    int64_t total = 0;
    for (int64_t t : timings())
        total += std::max<int64_t>(0, std::min(t, kMaxSegmentMs));
    return total;
}

std::string VibrationEffect::Text(const Data& d) {
    // Amplitudes are left out, so effects differing only in strength have the same text.
    if (d.oneShot) return "vibrate:" + std::to_string(d.timings.empty() ? 0 : d.timings[0]);
    std::string out = "vibrate:[";
    for (size_t i = 0; i < d.timings.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(d.timings[i]);
    }
    out += ']';
    if (d.repeat >= 0) out += " repeat " + std::to_string(d.repeat);
    return out;
}
