#pragma once
// How a sound is made: a list of synthesized notes laid out in time. Sound files under
// content/sounds/ are recipes, so the game ships no binary audio.
//
//   {
//     "channels": 1,              // 1 mono, 2 stereo (then each note may "pan")
//     "volume": 0.8,              // gain of the whole clip, 0..1
//     "seed": 7,                  // noise source; same seed, same samples
//     "length": 0.4,              // optional: exact seconds (a loop's bar); notes must fit
//     "notes": [
//       { "wave": "square", "freq": 660, "freqEnd": 990, "duration": 0.12,
//         "attack": 0.005, "decay": 0.04, "sustain": 0.5, "release": 0.05, "volume": 0.6 },
//       { "wave": "sine", "note": "E5", "start": 0.1, "duration": 0.2 }
//     ]
//   }
//
// A note without "start" begins where the previous one ended, so a melody is a plain list.
// "freq" (Hz) or "note" ("A4", "C#5", "Bb3") gives the pitch; "freqEnd"/"noteEnd" make a
// linear sweep across the note. The envelope (attack, decay, release in seconds; sustain a
// level) fits inside the note's duration; it is scaled down when it would not fit.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct SoundNote {
    Waveform wave = Waveform::Sine;
    float start = 0.f;  // seconds from the clip's start
    float duration = 0.1f;
    float frequency = 440.f;     // Hz; for noise, how often the value changes (0: every sample)
    float frequencyEnd = 440.f;  // Hz at the note's end
    float attack = 0.005f;
    float decay = 0.f;
    float sustain = 1.f;
    float release = 0.01f;
    float volume = 1.f;
    float pan = 0.f;    // -1 left .. 1 right, stereo clips only
    float duty = 0.5f;  // square: share of the cycle spent high
};

struct SoundRecipe {
    int channels = 1;
    float volume = 1.f;
    uint32_t seed = 1;
    float length = 0.f;  // 0: the clip ends with its last note
    std::vector<SoundNote> notes;

    // Seconds of the clip: length, or until the last note ends.
    float Duration() const;

    // Reads a recipe. On a fault returns nullopt and sets error to every problem found, each
    // as "<label>: <JSON pointer>: <what is wrong>".
    static std::optional<SoundRecipe> Parse(const nlohmann::json& json, const std::string& label,
                                            std::string& error);

    // Hz of a note name ("A4" = 440, "C#5", "Bb3"), or nullopt.
    static std::optional<float> NoteFrequency(const std::string& name);

    static constexpr float kMaxDuration = 60.f;  // longest clip, seconds
    static constexpr float kMaxFrequency = 20000.f;
    static constexpr size_t kMaxNotes = 4096;
};
