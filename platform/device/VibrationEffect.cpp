#include "platform/device/VibrationEffect.h"

#include <algorithm>

VibrationEffect VibrationEffect::CreateOneShot(int64_t milliseconds, int amplitude) {
    VibrationEffect e;
    e.oneShot_ = true;
    e.timings_ = {milliseconds};
    e.amplitudes_ = {amplitude};
    if (milliseconds <= 0) {
        e.error_ =
            "a one-shot vibration needs a duration above 0 ms, not " + std::to_string(milliseconds);
    } else if (amplitude == 0) {
        e.error_ = "a one-shot vibration needs an amplitude of 1 to 255 or the default";
    }
    if (e.error_.empty()) e.Check();
    return e;
}

VibrationEffect VibrationEffect::CreateWaveform(std::vector<int64_t> timings, int repeat) {
    std::vector<int> amplitudes(timings.size());
    for (size_t i = 0; i < amplitudes.size(); ++i)
        amplitudes[i] = i % 2 ? kDefaultAmplitude : 0;
    return CreateWaveform(std::move(timings), std::move(amplitudes), repeat);
}

VibrationEffect VibrationEffect::CreateWaveform(std::vector<int64_t> timings,
                                                std::vector<int> amplitudes, int repeat) {
    VibrationEffect e;
    e.timings_ = std::move(timings);
    e.amplitudes_ = std::move(amplitudes);
    e.repeat_ = repeat;
    e.Check();
    return e;
}

void VibrationEffect::Check() {
    if (timings_.empty()) {
        error_ = "a waveform needs at least one timing";
    } else if (timings_.size() != amplitudes_.size()) {
        error_ = "a waveform needs one amplitude per timing (" + std::to_string(timings_.size()) +
                 " timings, " + std::to_string(amplitudes_.size()) + " amplitudes)";
    } else if (repeat_ < -1 || repeat_ >= static_cast<int>(timings_.size())) {
        error_ = "repeat " + std::to_string(repeat_) + " is not -1 or an index of the timings";
    } else if (std::all_of(timings_.begin(), timings_.end(), [](int64_t t) { return t == 0; })) {
        error_ = "a waveform needs at least one timing above 0 ms";
    }
    for (size_t i = 0; error_.empty() && i < timings_.size(); ++i) {
        if (timings_[i] < 0 || timings_[i] > kMaxSegmentMs) {
            error_ = "timing " + std::to_string(i) + " is " + std::to_string(timings_[i]) +
                     " ms; each must be 0 to " + std::to_string(kMaxSegmentMs);
        } else if (amplitudes_[i] != kDefaultAmplitude &&
                   (amplitudes_[i] < 0 || amplitudes_[i] > kMaxAmplitude)) {
            error_ = "amplitude " + std::to_string(i) + " is " + std::to_string(amplitudes_[i]) +
                     "; each must be 0 to 255 or the default (-1)";
        }
    }
}

int64_t VibrationEffect::duration() const {
    int64_t total = 0;
    for (int64_t t : timings_)
        total += std::max<int64_t>(0, std::min(t, kMaxSegmentMs));
    return total;
}

std::string VibrationEffect::ToString() const {
    if (oneShot_) return "vibrate:" + std::to_string(timings_.empty() ? 0 : timings_[0]);
    std::string out = "vibrate:[";
    for (size_t i = 0; i < timings_.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(timings_[i]);
    }
    out += ']';
    if (repeat_ >= 0) out += " repeat " + std::to_string(repeat_);
    return out;
}
