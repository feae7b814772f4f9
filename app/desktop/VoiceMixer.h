#pragma once
// Sums the playing voices into the device's 16-bit stereo stream. The sum runs in floats with
// some headroom, then through a peak limiter (instant attack, smooth release), so however many
// sounds pile up the output never clips; a lone sound passes at its own level times the
// headroom. Called from the audio thread (Mix) and the main thread (the rest): every call locks.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class VoiceMixer {
public:
    using Samples = std::shared_ptr<const std::vector<int16_t>>;  // interleaved stereo

    static constexpr float kHeadroom = 0.8f;  // gain on the sum before the limiter
    static constexpr float kCeiling = 0.95f;  // the limiter's ceiling, of full scale
    static constexpr float kReleaseSeconds = 0.15f;

    explicit VoiceMixer(int sampleRate);

    // Starts a voice at its first frame; an empty or missing buffer plays nothing.
    void Play(uint64_t id, Samples samples, float volume, bool loop);
    void SetVolume(uint64_t id, float volume);  // 0..1
    void SetPaused(uint64_t id, bool paused);
    void Stop(uint64_t id);
    void StopAll();
    // Still sounding: started, not stopped, and (when not looping) not yet at its end.
    bool IsPlaying(uint64_t id) const;
    size_t voiceCount() const;

    // Fills `frames` stereo frames (2 × frames samples) and advances the voices.
    void Mix(int16_t* out, size_t frames);

    // The limiter's gain now, 1 when idle; for tests and the inspector.
    float gain() const;

private:
    struct Voice {
        Samples samples;
        size_t frame = 0;
        float volume = 1.f;
        bool loop = false;
        bool paused = false;
    };
    mutable std::mutex mutex_;
    std::map<uint64_t, Voice> voices_;
    std::vector<float> sum_;
    float envelope_ = 0.f;
    float release_;  // per-frame decay of the envelope
};
