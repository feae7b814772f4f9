/*
 * Keeps two parallel vectors, voices_ for what the sink sees and mix_ for the source id, volume
 * scale and start frame behind each voice, and edits them together. Start adds a voice, Remove
 * takes one out, and Refresh copies the source's current settings into one. LateFrame runs once a
 * frame to refresh, advance and end voices before closing the sink's frame. Sources are held by id
 * and looked up again at each refresh, so a voice cannot dangle on a destroyed one.
 */
#include "engine/audio/AudioSystem.h"

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace {
float Unit(float v) {
    return !(v > 0.f) ? 0.f : v > 1.f ? 1.f : v;
}  // also NaN → 0

// NaN falls back to normal speed. Negative values become 0, so a voice never plays backwards.
float Speed(float p) {
    return std::isnan(p) ? 1.f : p < 0.f ? 0.f : p > 3.f ? 3.f : p;
}

AudioSource* SourceOf(ObjectId id) {
    return dynamic_cast<AudioSource*>(Object::Resolve(id));
}
}  // namespace

AudioSystem& AudioSystem::Instance() {
    // Never destroyed: sources may still stop their voices while the program shuts down.
    static AudioSystem* instance = new AudioSystem();
    return *instance;
}

AudioSystem::AudioSystem() : sink_(&recording_) {}

void AudioSystem::SetSink(AudioSink* sink) {
    AudioSink* next = sink ? sink : &recording_;
    if (next == sink_) return;
    // Stops go out before sink_ changes and starts after it, so each sink gets a matching pair for
    // every live voice.
    for (const AudioVoice& v : voices_)
        sink_->VoiceStopped(v);
    sink_ = next;
    for (const AudioVoice& v : voices_)
        sink_->VoiceStarted(v);
}

void AudioSystem::MakeRoom() {
    if (voices_.size() < kMaxVoices) return;
    // With no one-shot to give up, index 0 stands and the oldest voice goes instead.
    size_t victim = 0;
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].oneShot) {
            victim = i;
            break;
        }
    }
    Remove(victim);
}

void AudioSystem::Start(AudioSource& source, const AudioClipHandle& clip, float volumeScale,
                        bool oneShot) {
    // Making room before the push keeps the count within kMaxVoices.
    MakeRoom();
    AudioVoice v;
    v.id = nextId_++;
    v.clip = clip;
    v.source = source.gameObject() ? source.gameObject()->name : std::string();
    v.oneShot = oneShot;
    v.startTime = Time::time;
    voices_.push_back(std::move(v));
    mix_.push_back({source.id(), Unit(volumeScale), Time::frameCount});
    // Fills in volume, pitch, pause and loop before the sink hears of the voice. Notification is
    // off because VoiceStarted already carries these values.
    Refresh(voices_.size() - 1, false);
    sink_->VoiceStarted(voices_.back());
}

void AudioSystem::Play(AudioSource& source, const AudioClipHandle& clip) {
    // Only the source's main voice is replaced; its one-shots play on. Counting down is safe
    // because Remove shifts only the indices already visited.
    for (size_t i = voices_.size(); i-- > 0;) {
        if (mix_[i].source == source.id() && !voices_[i].oneShot) Remove(i);
    }
    Start(source, clip, 1.f, false);
}

void AudioSystem::PlayOneShot(AudioSource& source, const AudioClipHandle& clip, float volumeScale) {
    Start(source, clip, volumeScale, true);
}

void AudioSystem::Stop(const AudioSource& source) {
    for (size_t i = voices_.size(); i-- > 0;) {
        if (mix_[i].source == source.id()) Remove(i);
    }
}

void AudioSystem::Sync(const AudioSource& source) {
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (mix_[i].source == source.id()) Refresh(i, true);
    }
}

bool AudioSystem::HasMainVoice(const AudioSource& source) const {
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (mix_[i].source == source.id() && !voices_[i].oneShot) return true;
    }
    return false;
}

float AudioSystem::MainPosition(const AudioSource& source) const {
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (mix_[i].source == source.id() && !voices_[i].oneShot) return voices_[i].position;
    }
    return 0.f;
}

bool AudioSystem::Refresh(size_t i, bool notify) {
    AudioSource* s = SourceOf(mix_[i].source);
    if (!s || !s->isActiveAndEnabled()) return false;
    AudioVoice& v = voices_[i];
    // For example, source volume 0.5, scale 0.5 and listener volume 1 give 0.25.
    float volume =
        s->mute ? 0.f : Unit(s->volume) * mix_[i].volumeScale * Unit(AudioListener::volume);
    float pitch = Speed(s->pitch);
    bool paused = s->paused() || AudioListener::pause;
    bool loop = !v.oneShot && s->loop;
    bool changed = volume != v.volume || pitch != v.pitch || paused != v.paused || loop != v.loop;
    v.volume = volume;
    v.pitch = pitch;
    v.paused = paused;
    v.loop = loop;
    if (changed && notify) sink_->VoiceChanged(v);
    return true;
}

void AudioSystem::Remove(size_t i) {
    // The voice is moved out first because the sink still needs it after both vectors have dropped
    // the entry.
    AudioVoice gone = std::move(voices_[i]);
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
    mix_.erase(mix_.begin() + static_cast<std::ptrdiff_t>(i));
    sink_->VoiceStopped(gone);
}

void AudioSystem::LateFrame() {
    const float dt = Time::unscaledDeltaTime;
    for (size_t i = voices_.size(); i-- > 0;) {
        if (!Refresh(i, true)) {
            Remove(i);
            continue;
        }
        AudioVoice& v = voices_[i];
        // A voice started this frame began after this frame's time had already passed.
        if (v.paused || mix_[i].startFrame == Time::frameCount) continue;
        v.position += dt * v.pitch;
        // A voice without a clip has length 0, so it ends on its first advance even when looping.
        const float length = v.clip ? v.clip->length() : 0.f;
        if (v.position < length) continue;
        if (v.loop && length > 0.f) {
            // Keeps the overshoot so the loop stays in time: position 2.3 in a 2 second clip
            // becomes 0.3.
            v.position = std::fmod(v.position, length);
        } else {
            Remove(i);
        }
    }
    sink_->EndFrame(voices_);
}

void AudioSystem::Reset() {
    while (!voices_.empty())
        Remove(voices_.size() - 1);
    // The voices were stopped on the old sink above. Clearing comes last, so those stops leave no
    // trace in the record.
    sink_ = &recording_;
    recording_.Clear();
    AudioListener::volume = 1.f;
    AudioListener::pause = false;
}
