#pragma once
// Where the mixer's voices go: the desktop hands them to its audio device; headless runs
// record them (RecordingAudioSink). The mixer calls a sink on the main thread only, and a
// voice passed in is valid for the duration of the call.

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

// One sound being played by a source: its main clip or one of its one-shots.
struct AudioVoice {
    uint64_t id = 0;
    AudioClipHandle clip;
    std::string source;     // name of the source's object, for logs
    float volume = 1.f;     // what the listener hears, 0..1: source, one-shot scale, mute, master
    float pitch = 1.f;      // playback speed, 0..3
    float position = 0.f;   // seconds into the clip
    float startTime = 0.f;  // Time::time when it started
    bool loop = false;
    bool oneShot = false;
    bool paused = false;  // by the source or by AudioListener::pause
};

class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void VoiceStarted(const AudioVoice& voice) = 0;
    // Its volume, pitch or paused state changed.
    virtual void VoiceChanged(const AudioVoice&) {}
    // Stopped, finished or its source went away.
    virtual void VoiceStopped(const AudioVoice&) {}
    // Once per frame, after the mixer advanced its voices: every voice still live.
    virtual void EndFrame(std::span<const AudioVoice>) {}
};
