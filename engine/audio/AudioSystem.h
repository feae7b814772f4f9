#pragma once
// The mixer: keeps the voices of every AudioSource, advances them once per frame on real time
// (sound does not slow down with the game's time scale), ends the ones that finished, and tells
// the sink what starts, changes and stops. Install once:
//   Engine::Get().AddSystem(&AudioSystem::Instance());
// Without a sink of its own it records into recording(), which tests and the scenario runner
// read. Reset (Engine::Reset) stops every voice, empties the record, puts the recording sink
// back and restores the listener's volume and pause.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioSink.h"
#include "engine/audio/RecordingAudioSink.h"
#include "engine/core/Object.h"
#include "engine/scene/EngineSystem.h"

class AudioSource;

class AudioSystem : public EngineSystem {
public:
    static AudioSystem& Instance();

    // Not owned; must outlive its use. Null returns to the recording sink. Voices already
    // playing are stopped on the old sink and started again on the new one.
    void SetSink(AudioSink* sink);
    AudioSink& sink() const { return *sink_; }
    RecordingAudioSink& recording() { return recording_; }

    // Live voices, in the order they started.
    const std::vector<AudioVoice>& voices() const { return voices_; }

    // The source's side; game code calls AudioSource.
    void Play(AudioSource& source, const AudioClipHandle& clip);
    void PlayOneShot(AudioSource& source, const AudioClipHandle& clip, float volumeScale);
    void Stop(const AudioSource& source);
    // Applies the source's pause, volume and pitch to its voices now rather than at frame end.
    void Sync(const AudioSource& source);
    bool HasMainVoice(const AudioSource& source) const;
    float MainPosition(const AudioSource& source) const;

    void LateFrame() override;
    void Reset() override;

    // More than this at once and the oldest one-shot makes room, as on a phone's mixer.
    static constexpr size_t kMaxVoices = 64;

private:
    AudioSystem();

    struct Mix {
        ObjectId source;
        float volumeScale = 1.f;
        int startFrame = 0;
    };

    void Start(AudioSource& source, const AudioClipHandle& clip, float volumeScale, bool oneShot);
    // Updates voice i from its source; false when the source is gone or disabled.
    bool Refresh(size_t i, bool notify);
    void Remove(size_t i);
    void MakeRoom();

    RecordingAudioSink recording_;
    AudioSink* sink_;
    std::vector<AudioVoice> voices_;
    std::vector<Mix> mix_;  // beside voices_, same index
    uint64_t nextId_ = 1;
};
