/*
 * Renders a recipe by adding each note into one zeroed, interleaved float buffer, then applying
 * the clip volume and clamping. Each sample is a waveform or held noise value, shaped by Envelope
 * and the note's volume.
 */
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kRate = AudioClip::kSampleRate;

size_t Frames(float seconds) {
    return static_cast<size_t>(std::llround(seconds * kRate));
}

// Small, fast and the same everywhere; the noise only has to sound like noise.
struct Noise {
    // Must not be 0, since the shifts and XORs would then yield 0 forever; Render sets the lowest
    // bit of the seed for this.
    uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.f - 1.f;
    }
};

// Phase 0 is the start of a rising edge; the envelope's attack keeps the square from clicking.
float Wave(Waveform w, double phase, float duty) {
    switch (w) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        case Waveform::Square:
            return phase < duty ? 1.f : -1.f;
        case Waveform::Triangle:
            // Rises from 0 to 1, falls to -1, then returns to 0: phase 0.125 gives 0.5, 0.5 gives
            // 0 and 0.875 gives -0.5.
            if (phase < 0.25) return static_cast<float>(4.0 * phase);
            if (phase < 0.75) return static_cast<float>(2.0 - 4.0 * phase);
            return static_cast<float>(4.0 * phase - 4.0);
        case Waveform::Saw: {
            // The half-cycle shift makes the saw start at 0 and puts its jump at phase 0.5.
            double p = phase + 0.5;
            if (p >= 1.0) p -= 1.0;
            return static_cast<float>(2.0 * p - 1.0);
        }
        case Waveform::Noise:
            break;
    }
    return 0.f;
}
}  // namespace

float Synthesizer::Envelope(const SoundNote& n, float t) {
    float d = n.duration;
    if (t < 0.f || t >= d || d <= 0.f) return 0.f;
    float a = n.attack, dc = n.decay, r = n.release;
    if (float sum = a + dc + r; sum > d) {
        // Shrinks all three by one factor: 0.1, 0.1 and 0.2 in a 0.2 second note become 0.05, 0.05
        // and 0.1.
        float k = d / sum;
        a *= k;
        dc *= k;
        r *= k;
    }
    if (t < a) return t / a;
    if (t < a + dc) return 1.f - (1.f - n.sustain) * (t - a) / dc;
    if (r > 0.f && t > d - r) return n.sustain * (d - t) / r;
    return n.sustain;
}

AudioClipHandle Synthesizer::Render(const SoundRecipe& recipe, std::string name) {
    const int ch = recipe.channels == 2 ? 2 : 1;
    const size_t total = Frames(recipe.Duration());
    std::vector<float> out(total * ch, 0.f);

    for (size_t index = 0; index < recipe.notes.size(); ++index) {
        const SoundNote& n = recipe.notes[index];
        const size_t first = Frames(n.start);
        // Start, duration and total are rounded separately: 1.5 + 1.5 frames become 2 + 2 against
        // a total of 3. The cap keeps writes inside the buffer.
        const size_t count = std::min(Frames(n.duration), total > first ? total - first : 0);
        // Noise of each note has its own stream, so editing one note leaves the others alone.
        Noise noise{(recipe.seed ^ static_cast<uint32_t>(0x9E3779B9u * (index + 1))) | 1u};
        float held = noise.Next();
        // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1.
        const float left = ch == 2 ? std::min(1.f, 1.f - n.pan) : 1.f;
        const float right = std::min(1.f, 1.f + n.pan);
        double phase = 0.0;
        for (size_t i = 0; i < count; ++i) {
            // Reaches 1 on the last sample; a one-sample note would otherwise divide by zero.
            const double along = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
            const double freq = n.frequency + (n.frequencyEnd - n.frequency) * along;
            float v;
            if (n.wave == Waveform::Noise) {
                if (freq <= 0.0) held = noise.Next();
                v = held;
            } else {
                v = Wave(n.wave, phase, n.duty);
            }
            // Accumulating phase keeps the wave continuous while the frequency sweeps.
            phase += freq / kRate;
            if (phase >= 1.0) {
                phase -= std::floor(phase);
                // Noise changes once per cycle, so at 441 Hz each value lasts about 100 samples.
                if (n.wave == Waveform::Noise) held = noise.Next();
            }
            v *= Envelope(n, static_cast<float>(i / kRate)) * n.volume;
            float* frame = &out[(first + i) * ch];
            if (ch == 2) {
                frame[0] += v * left;
                frame[1] += v * right;
            } else {
                frame[0] += v;
            }
        }
    }
    // Clamping waits for the full sum, so two notes adding up to 1.6 at clip volume 0.5 come out
    // intact at 0.8.
    for (float& s : out)
        s = std::clamp(s * recipe.volume, -1.f, 1.f);
    return std::make_shared<const AudioClip>(std::move(name), ch, std::move(out));
}
