#pragma once
// The mixer's voices played through SDL2_mixer's device. The voices are summed by our own
// VoiceMixer (headroom and a limiter, so a pile of sounds over the music never clips) inside
// SDL_mixer's music hook. Each clip, at each pitch heard, is converted once to the device's
// 16-bit stereo format and kept while in use.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop/VoiceMixer.h"
#include "engine/audio/AudioSink.h"

class MixerAudioSink : public AudioSink {
public:
    MixerAudioSink();
    ~MixerAudioSink() override;
    MixerAudioSink(const MixerAudioSink&) = delete;
    MixerAudioSink& operator=(const MixerAudioSink&) = delete;

    // Opens the audio device; false with a message when there is none (the game runs silent).
    bool Open(std::string& error);
    void Close();
    bool isOpen() const { return open_; }

    void VoiceStarted(const AudioVoice& voice) override;
    void VoiceChanged(const AudioVoice& voice) override;
    void VoiceStopped(const AudioVoice& voice) override;
    void EndFrame(std::span<const AudioVoice> voices) override;

    // Interleaved 16-bit stereo at the device rate, resampled for the pitch; for the chunk
    // cache and its tests.
    static std::vector<int16_t> Convert(const AudioClip& clip, float pitch);

    // The voices are mixed here whether or not a device is open, so tests can pull samples.
    VoiceMixer& mixer() { return mixer_; }

private:
    struct Chunk {
        VoiceMixer::Samples samples;
        uint64_t lastUse = 0;
    };
    VoiceMixer::Samples SamplesFor(const AudioClipHandle& clip, float pitch);
    void DropUnused();
    static void Fill(void* self, uint8_t* stream, int bytes);

    bool open_ = false;
    uint64_t frame_ = 0;
    VoiceMixer mixer_;
    // Keyed by the clip and the pitch in hundredths; the handle keeps the clip's address valid.
    std::map<std::pair<const AudioClip*, int>, Chunk> chunks_;
    std::map<std::pair<const AudioClip*, int>, AudioClipHandle> holds_;
};
