/*
 * Keeps a source's clip name, cached handle and pause flag, and leaves the voices themselves to
 * AudioSystem. The name is the authority: clipHandle compares it with the cached handle and
 * reloads on a mismatch, and Play goes through that check. Pausing sets the flag and then calls
 * Sync, while starting, stopping or disabling clears it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/scene/Registry.h"

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

void AudioSource::SetClip(AudioClipHandle handle) {
    // The name has to be read before the move below, which leaves the parameter null.
    clip = handle ? handle->name() : std::string();
    handle_ = std::move(handle);
}

void AudioSource::SetClip(std::string_view name) {
    // The old handle may stay for now; clipHandle notices that the names differ and replaces it.
    clip = std::string(name);
}

const AudioClipHandle& AudioSource::clipHandle() {
    // The name is an editor field that content or a script may change at any time.
    if (clip.empty()) {
        handle_.reset();
    } else if (!handle_ || handle_->name() != clip) {
        handle_ = AudioClips::Load(clip);
    }
    return handle_;
}

// Clears the pause flag before starting, since a source paused earlier would otherwise report
// isPlaying as false.
void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    const AudioClipHandle& c = clipHandle();
    if (!c) {
        Debug::LogWarning("AudioSource on \"{}\" has no clip to play", name());
        return;
    }
    paused_ = false;
    AudioSystem::Instance().Play(*this, c);
}

void AudioSource::Stop() {
    paused_ = false;
    AudioSystem::Instance().Stop(*this);
}

void AudioSource::Pause() {
    paused_ = true;
    AudioSystem::Instance().Sync(*this);
}

void AudioSource::UnPause() {
    paused_ = false;
    AudioSystem::Instance().Sync(*this);
}

bool AudioSource::isPlaying() const {
    return !paused_ && AudioSystem::Instance().HasMainVoice(*this);
}

float AudioSource::time() const {
    return AudioSystem::Instance().MainPosition(*this);
}

void AudioSource::PlayOneShot(const AudioClipHandle& c, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    if (!c) {
        Debug::LogWarning("AudioSource on \"{}\": PlayOneShot was given no clip", name());
        return;
    }
    AudioSystem::Instance().PlayOneShot(*this, c, volumeScale);
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
    // Tested here as well as in the overload below, so a disabled source does not load a clip it
    // will not play.
    if (!isActiveAndEnabled()) return;
    if (clipName.empty()) {
        Debug::LogWarning("AudioSource on \"{}\": PlayOneShot was given no clip", name());
        return;
    }
    PlayOneShot(AudioClips::Load(clipName), volumeScale);
}

void AudioSource::Awake() {
    // Called for its side effect: the recipe is rendered now rather than at the first Play.
    clipHandle();
}

void AudioSource::OnEnable() {
    // The clip test keeps a source used only for one-shots from logging Play's missing clip
    // warning.
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
    // A source disabled while paused comes back unpaused.
    paused_ = false;
    AudioSystem::Instance().Stop(*this);
}
