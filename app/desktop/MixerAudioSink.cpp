/*
 * Plays the engine's voices by handing 16-bit samples to a VoiceMixer, which SDL_mixer's music
 * hook drains through Fill. A started voice gets its samples from a cache keyed by clip and pitch,
 * filled by Convert on a miss; later changes and stops reach the mixer by voice id alone. EndFrame
 * advances the frame count that ages the cache.
 */
#include "app/desktop/MixerAudioSink.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace {
// Rounds pitch to hundredths so that near-equal pitches share one conversion: 1.234 gives 123, and
// 5 is clamped to 3 and gives 300.
int MixerPitchKey(float pitch) {
    return static_cast<int>(std::lround(std::clamp(pitch, 0.05f, 3.f) * 100.f));
}
}  // namespace

MixerAudioSink::MixerAudioSink() : mixer_(AudioClip::kSampleRate) {}

MixerAudioSink::~MixerAudioSink() {
    Close();
}

bool MixerAudioSink::Open(std::string& error) {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // The device format is fixed so converted clips can be summed as they are.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = Mix_GetError();
        // Undoes the subsystem start, so a failed Open holds nothing and can be tried again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_HookMusic(&MixerAudioSink::Fill, this);
    open_ = true;
    return true;
}

void MixerAudioSink::Close() {
    if (!open_) return;
    // Unhooked first, so the audio callback no longer reaches this sink while its voices and
    // samples are dropped.
    Mix_HookMusic(nullptr, nullptr);
    mixer_.StopAll();
    chunks_.clear();
    holds_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void MixerAudioSink::Fill(void* self, uint8_t* stream, int bytes) {
    if (bytes <= 0) return;
    auto* sink = static_cast<MixerAudioSink*>(self);
    sink->mixer_.Mix(reinterpret_cast<int16_t*>(stream),
                     static_cast<size_t>(bytes) / (2 * sizeof(int16_t)));
}

std::vector<int16_t> MixerAudioSink::Convert(const AudioClip& clip, float pitch) {
    const int channels = clip.channels();
    const size_t frames = clip.frames();
    std::vector<int16_t> out;
    if (channels <= 0 || frames == 0) return out;
    pitch = std::clamp(pitch, 0.05f, 3.f);
    // Higher pitch means fewer frames: 1000 become 500 at pitch 2 and 2000 at 0.5.
    const size_t outFrames = static_cast<size_t>(static_cast<double>(frames) / pitch);
    out.resize(outFrames * 2);
    const std::vector<float>& s = clip.samples();
    auto sample = [&](size_t frame, int ch) {
        // Interpolation reads one frame ahead, so the last frame is repeated at the end. Mono
        // feeds both sides.
        frame = std::min(frame, frames - 1);
        return s[frame * channels + std::min(ch, channels - 1)];
    };
    auto toI16 = [](float v) {
        return static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
    };
    for (size_t i = 0; i < outFrames; ++i) {
        // At pitch 1.5, output frame 1 falls at 1.5, an even blend of source frames 1 and 2.
        double at = static_cast<double>(i) * pitch;
        size_t f = static_cast<size_t>(at);
        float frac = static_cast<float>(at - static_cast<double>(f));
        for (int ch = 0; ch < 2; ++ch) {
            float v = sample(f, ch) * (1.f - frac) + sample(f + 1, ch) * frac;
            out[i * 2 + ch] = toI16(v);
        }
    }
    return out;
}

VoiceMixer::Samples MixerAudioSink::SamplesFor(const AudioClipHandle& clip, float pitch) {
    auto key = std::make_pair(clip.get(), MixerPitchKey(pitch));
    auto it = chunks_.find(key);
    if (it == chunks_.end()) {
        auto samples =
            std::make_shared<const std::vector<int16_t>>(Convert(*clip, key.second / 100.f));
        // An empty conversion is not cached, and the null result makes VoiceStarted skip the
        // voice.
        if (samples->empty()) return nullptr;
        it = chunks_.emplace(key, Chunk{std::move(samples), 0}).first;
        holds_[key] = clip;
    }
    it->second.lastUse = frame_;
    return it->second.samples;
}

void MixerAudioSink::VoiceStarted(const AudioVoice& voice) {
    if (!voice.clip) return;
    VoiceMixer::Samples samples = SamplesFor(voice.clip, voice.pitch);
    if (!samples) return;
    mixer_.Play(voice.id, std::move(samples), voice.volume, voice.loop);
    if (voice.paused) mixer_.SetPaused(voice.id, true);
}

void MixerAudioSink::VoiceChanged(const AudioVoice& voice) {
    mixer_.SetVolume(voice.id, voice.volume);
    mixer_.SetPaused(voice.id, voice.paused);
}

void MixerAudioSink::VoiceStopped(const AudioVoice& voice) {
    mixer_.Stop(voice.id);
}

void MixerAudioSink::EndFrame(std::span<const AudioVoice>) {
    ++frame_;
    if (frame_ % 600 == 0) DropUnused();
}

void MixerAudioSink::DropUnused() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        // A voice still playing holds its own reference to the samples.
        const bool inUse = it->second.samples.use_count() > 1;
        // Sweeps come every 600 frames, so an idle chunk goes 601 to 1200 frames after its last
        // request.
        if (!inUse && frame_ - it->second.lastUse > 600) {
            // The hold goes first, because erasing the chunk destroys the key that it->first
            // refers to.
            holds_.erase(it->first);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}
