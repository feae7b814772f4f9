#pragma once
// Turns a recipe into samples. Pure and deterministic: the same recipe gives the same samples,
// bit for bit, on every run (noise comes from the recipe's seed, never from the engine random).

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

class Synthesizer {
public:
    // round(Duration() × 44100) frames, each sample in [-1, 1].
    static AudioClipHandle Render(const SoundRecipe& recipe, std::string name);

    // The note's gain t seconds after it starts: rises over attack, falls to sustain over decay,
    // holds, and falls to 0 over the release that ends the note.
    static float Envelope(const SoundNote& note, float t);
};
