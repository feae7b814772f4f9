/*
 * Sums any number of interleaved stereo 16-bit voices into one output buffer and turns the result
 * down when it gets too loud. Play, SetVolume, SetPaused and Stop edit the voice map by id, and
 * Mix advances each unpaused voice and drops finished ones. Voices and limiter state are guarded
 * by one mutex, so control calls wait while a buffer is mixed.
 */
#include "app/desktop/VoiceMixer.h"

#include <algorithm>
#include <cmath>

// Per-frame decay factor: after kReleaseSeconds of quiet the envelope has fallen to 1/e, about
// 37%. A rate below 1 counts as 1, keeping the divisor from reaching zero.
VoiceMixer::VoiceMixer(int sampleRate)
    : release_(std::exp(-1.f / (kReleaseSeconds * static_cast<float>(std::max(sampleRate, 1))))) {}

void VoiceMixer::Play(uint64_t id, Samples samples, float volume, bool loop) {
    std::lock_guard lock(mutex_);
    // Less than one stereo frame silences the id; Mix relies on this, since a looping voice with
    // no frames would read past the end.
    if (!samples || samples->size() < 2) {
        voices_.erase(id);
        return;
    }
    Voice v;
    v.samples = std::move(samples);
    // std::clamp lets NaN through, which would then spread into the sum and envelope.
    v.volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    v.loop = loop;
    voices_[id] = std::move(v);
}

void VoiceMixer::SetVolume(uint64_t id, float volume) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(id);
    if (it != voices_.end())
        it->second.volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
}

void VoiceMixer::SetPaused(uint64_t id, bool paused) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(id);
    if (it != voices_.end()) it->second.paused = paused;
}

void VoiceMixer::Stop(uint64_t id) {
    std::lock_guard lock(mutex_);
    voices_.erase(id);
}

void VoiceMixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

// Paused voices count too, as they stay in the map.
bool VoiceMixer::IsPlaying(uint64_t id) const {
    std::lock_guard lock(mutex_);
    return voices_.count(id) > 0;
}

size_t VoiceMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

float VoiceMixer::gain() const {
    std::lock_guard lock(mutex_);
    return envelope_ > kCeiling ? kCeiling / envelope_ : 1.f;
}

void VoiceMixer::Mix(int16_t* out, size_t frames) {
    std::lock_guard lock(mutex_);
    sum_.assign(frames * 2, 0.f);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const std::vector<int16_t>& s = *v.samples;
        // An odd trailing sample is ignored: 5 samples give 2 frames.
        const size_t total = s.size() / 2;
        if (!v.paused) {
            const float g = v.volume / 32768.f;
            for (size_t i = 0; i < frames; ++i) {
                if (v.frame >= total) {
                    if (!v.loop) break;
                    v.frame = 0;
                }
                sum_[i * 2] += static_cast<float>(s[v.frame * 2]) * g;
                sum_[i * 2 + 1] += static_cast<float>(s[v.frame * 2 + 1]) * g;
                ++v.frame;
            }
        }
        if (!v.loop && v.frame >= total) {
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    // The envelope jumps to each new peak at once, so the gain is already down when the peak
    // plays: |sample| × ceiling / envelope never passes the ceiling.
    for (size_t i = 0; i < frames; ++i) {
        float l = sum_[i * 2] * kHeadroom, r = sum_[i * 2 + 1] * kHeadroom;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        envelope_ = std::max(peak, envelope_ * release_);
        const float g = envelope_ > kCeiling ? kCeiling / envelope_ : 1.f;
        l *= g;
        r *= g;
        // Scaling by 32767 keeps +1 within int16_t, whose maximum is 32767.
        out[i * 2] = static_cast<int16_t>(std::lround(std::clamp(l, -1.f, 1.f) * 32767.f));
        out[i * 2 + 1] = static_cast<int16_t>(std::lround(std::clamp(r, -1.f, 1.f) * 32767.f));
    }
}
