#pragma once
// Plays clips on an object: one main clip (Play, Stop, Pause, loop) and any number of
// overlapping one-shots (PlayOneShot), all mixed by AudioSystem.
//
// A source that is disabled, or whose object is inactive, plays nothing: Play and PlayOneShot
// are ignored, and disabling a source stops what it was playing. That is how the game switches
// sound effects off, so it is silent rather than a logged fault. A muted source keeps playing
// at volume 0, so unmuting brings the sound back where it would have been.
//
// Volume, pitch, mute and loop are read by the mixer every frame, so changing them affects
// sounds already playing.

#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

template <class T>
class TypeBuilder;

class AudioSource : public Component {
public:
    // Editor fields.
    std::string clip;  // sound name (content/sounds/<clip>.json), made on Awake
    bool loop = false;
    float volume = 1.f;  // 0..1
    float pitch = 1.f;   // playback speed, 0..3
    bool mute = false;
    bool playOnAwake = true;  // plays the clip each time the source becomes enabled

    static void Describe(TypeBuilder<AudioSource>& t);

    // The main clip: by handle (also sets the name) or by name. Takes effect at the next Play.
    void SetClip(AudioClipHandle handle);
    void SetClip(std::string_view name);
    // The clip Play would start; null when no clip is named.
    const AudioClipHandle& clipHandle();

    // Starts the main clip from its beginning (restarting it if it plays or is paused).
    void Play();
    // Stops the main clip and every one-shot of this source.
    void Stop();
    // Holds every voice of this source where it is; UnPause resumes them.
    void Pause();
    void UnPause();
    // The main clip is playing and not paused. One-shots do not count.
    bool isPlaying() const;
    bool paused() const { return paused_; }
    // Seconds into the main clip; 0 when it is not playing.
    float time() const;

    // Plays clip once over whatever this source plays, at volume × volumeScale (0..1).
    void PlayOneShot(const AudioClipHandle& clip, float volumeScale = 1.f);
    void PlayOneShot(std::string_view clipName, float volumeScale = 1.f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioClipHandle handle_;
    bool paused_ = false;
};
