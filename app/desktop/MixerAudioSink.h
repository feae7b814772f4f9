#pragma once
// The mixer's voices played through SDL2_mixer: each voice gets a channel, each clip (at each
// pitch heard) is converted once to the device's 16-bit stereo format and kept while in use.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSink.h"

struct Mix_Chunk;

class MixerAudioSink : public AudioSink {
public:
    static constexpr int kChannels = 64;

    MixerAudioSink() = default;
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

private:
    struct Chunk {
        std::vector<int16_t> samples;
        Mix_Chunk* chunk = nullptr;
        uint64_t lastUse = 0;
    };
    struct Playing {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const AudioClipHandle& clip, float pitch);
    void Apply(const AudioVoice& voice, const Playing& p);
    void DropUnused();

    bool open_ = false;
    uint64_t frame_ = 0;
    // Keyed by the clip and the pitch in hundredths.
    std::map<std::pair<const AudioClip*, int>, Chunk> chunks_;
    std::map<std::pair<const AudioClip*, int>, AudioClipHandle> holds_;
    std::map<uint64_t, Playing> voices_;
};
