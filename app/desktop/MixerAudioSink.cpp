#include "app/desktop/MixerAudioSink.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace {
int PitchKey(float pitch) {
    return static_cast<int>(std::lround(std::clamp(pitch, 0.05f, 3.f) * 100.f));
}
}  // namespace

MixerAudioSink::~MixerAudioSink() {
    Close();
}

bool MixerAudioSink::Open(std::string& error) {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // The device format is fixed so converted chunks can be handed over as they are.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

void MixerAudioSink::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_)
        Mix_FreeChunk(c.chunk);
    chunks_.clear();
    holds_.clear();
    voices_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

std::vector<int16_t> MixerAudioSink::Convert(const AudioClip& clip, float pitch) {
    const int channels = clip.channels();
    const size_t frames = clip.frames();
    std::vector<int16_t> out;
    if (channels <= 0 || frames == 0) return out;
    pitch = std::clamp(pitch, 0.05f, 3.f);
    const size_t outFrames = static_cast<size_t>(static_cast<double>(frames) / pitch);
    out.resize(outFrames * 2);
    const std::vector<float>& s = clip.samples();
    auto sample = [&](size_t frame, int ch) {
        frame = std::min(frame, frames - 1);
        return s[frame * channels + std::min(ch, channels - 1)];
    };
    auto toI16 = [](float v) {
        return static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
    };
    for (size_t i = 0; i < outFrames; ++i) {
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

Mix_Chunk* MixerAudioSink::ChunkFor(const AudioClipHandle& clip, float pitch) {
    auto key = std::make_pair(clip.get(), PitchKey(pitch));
    auto it = chunks_.find(key);
    if (it == chunks_.end()) {
        Chunk c;
        c.samples = Convert(*clip, key.second / 100.f);
        if (c.samples.empty()) return nullptr;
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()),
                                    static_cast<Uint32>(c.samples.size() * sizeof(int16_t)));
        if (!c.chunk) return nullptr;
        it = chunks_.emplace(key, std::move(c)).first;
        // The vector's buffer does not move with the map node, so the chunk stays valid.
        holds_[key] = clip;
    }
    it->second.lastUse = frame_;
    return it->second.chunk;
}

void MixerAudioSink::Apply(const AudioVoice& voice, const Playing& p) {
    Mix_Volume(p.channel,
               static_cast<int>(std::lround(std::clamp(voice.volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    if (voice.paused) {
        Mix_Pause(p.channel);
    } else if (Mix_Paused(p.channel)) {
        Mix_Resume(p.channel);
    }
}

void MixerAudioSink::VoiceStarted(const AudioVoice& voice) {
    if (!open_ || !voice.clip) return;
    Mix_Chunk* chunk = ChunkFor(voice.clip, voice.pitch);
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, voice.loop ? -1 : 0);
    if (channel < 0) {
        Debug::LogWarning("audio: no free channel for {} ({})", voice.clip->name(), Mix_GetError());
        return;
    }
    Playing p{channel, chunk};
    Apply(voice, p);
    voices_[voice.id] = p;
}

void MixerAudioSink::VoiceChanged(const AudioVoice& voice) {
    auto it = voices_.find(voice.id);
    if (it == voices_.end()) return;
    Apply(voice, it->second);
}

void MixerAudioSink::VoiceStopped(const AudioVoice& voice) {
    auto it = voices_.find(voice.id);
    if (it == voices_.end()) return;
    // A channel that finished on its own may already play another voice's sound.
    if (Mix_GetChunk(it->second.channel) == it->second.chunk && Mix_Playing(it->second.channel))
        Mix_HaltChannel(it->second.channel);
    voices_.erase(it);
}

void MixerAudioSink::EndFrame(std::span<const AudioVoice>) {
    ++frame_;
    if (frame_ % 600 == 0) DropUnused();
}

void MixerAudioSink::DropUnused() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        bool inUse = false;
        for (const auto& [id, p] : voices_)
            inUse = inUse || p.chunk == it->second.chunk;
        for (int ch = 0; ch < kChannels && !inUse; ++ch)
            inUse = Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk;
        if (!inUse && frame_ - it->second.lastUse > 600) {
            Mix_FreeChunk(it->second.chunk);
            holds_.erase(it->first);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}
