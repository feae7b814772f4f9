/*
 * Logs each start as an entry and keeps a separate count of live voices, which stops lower without
 * touching the log.
 */
#include "engine/audio/RecordingAudioSink.h"

const std::string& RecordingAudioSink::Entry::clipName() const {
    static const std::string none;
    return clip ? clip->name() : none;
}

RecordingAudioSink::RecordingAudioSink() {
    played_.reserve(kMaxEntries);
}

void RecordingAudioSink::VoiceStarted(const AudioVoice& v) {
    if (played_.size() >= kMaxEntries) {
        // Drops the oldest 4096 of 8192 at once, so the costly shift happens rarely and the
        // reserved storage is enough.
        played_.erase(played_.begin(), played_.begin() + kMaxEntries / 2);
    }
    played_.push_back({v.clip, v.source, v.volume, v.startTime, v.loop, v.oneShot});
    ++live_;
}

void RecordingAudioSink::VoiceStopped(const AudioVoice&) {
    // Stops after a Clear must not push the count below zero.
    if (live_ > 0) --live_;
}

std::vector<std::string> RecordingAudioSink::Audible() const {
    std::vector<std::string> out;
    for (const auto& e : played_) {
        if (e.volume > 0.f) out.push_back(e.Text());
    }
    return out;
}

int RecordingAudioSink::Count(std::string_view clip) const {
    int n = 0;
    for (const auto& e : played_)
        n += e.clipName() == clip ? 1 : 0;
    return n;
}

void RecordingAudioSink::Clear() {
    played_.clear();
    live_ = 0;
}
