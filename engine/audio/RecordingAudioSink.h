#pragma once
// The headless sink: keeps a list of what started playing, for tests and the scenario runner.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSink.h"

class RecordingAudioSink : public AudioSink {
public:
    struct Entry {
        AudioClipHandle clip;  // held, not its name copied: a start in play allocates nothing
        std::string source;
        float volume = 0.f;  // as heard: 0 when muted or the master volume is 0
        float time = 0.f;    // Time::time when it started
        bool loop = false;
        bool oneShot = false;
        const std::string& clipName() const;
        std::string Text() const { return "sound:" + clipName(); }
    };

    RecordingAudioSink();

    void VoiceStarted(const AudioVoice& voice) override;
    void VoiceStopped(const AudioVoice& voice) override;

    // Oldest first. A long run keeps the most recent entries only.
    const std::vector<Entry>& played() const { return played_; }
    // "sound:<clip>" of each start that could be heard (volume above 0).
    std::vector<std::string> Audible() const;
    int Count(std::string_view clip) const;
    // Starts minus stops: voices the sink believes are sounding.
    int live() const { return live_; }
    void Clear();

    static constexpr size_t kMaxEntries = 8192;

private:
    std::vector<Entry> played_;
    int live_ = 0;
};
