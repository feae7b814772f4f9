/*
 * Checks the samples computed from sound recipes: length, repeatability, envelope, waveform shape,
 * pitch, panning and note names. Most tests parse a short JSON recipe, render it and compare the
 * samples with figures worked out from 44100 frames a second. Pitch is measured by counting upward
 * zero crossings. Many recipes set attack and release to zero so that the envelope does not
 * disturb the measurement.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synthesizer.h"

namespace {
// A recipe that is refused fails the test with the reader's message, but an empty recipe is
// returned so the caller does not dereference an empty result.
SoundRecipe Parse(const std::string& text) {
    std::string error;
    auto recipe = SoundRecipe::Parse(nlohmann::json::parse(text), "test", error);
    EXPECT_TRUE(recipe) << error;
    return recipe ? *recipe : SoundRecipe{};
}

// Upward zero crossings in [from, to) of channel 0: one per cycle of a periodic wave.
int Crossings(const AudioClip& clip, size_t from, size_t to) {
    // Samples of the channels are interleaved, so channel 0 of frame i sits at i * ch.
    const auto& s = clip.samples();
    const int ch = clip.channels();
    int n = 0;
    // Starts one frame late because each step looks back at the frame before; a crossing exactly
    // at "from" is not counted.
    for (size_t i = from + 1; i < to; ++i)
        n += (s[(i - 1) * ch] < 0.f && s[i * ch] >= 0.f) ? 1 : 0;
    return n;
}

TEST(SynthesizerTest, SameRecipeSameSamplesAndDurationTimesRateFrames) {
    // Seconds is the expected clip length. Notes in sequence add up (0.05 + 0.2 = 0.25), a start
    // time shifts the end (0.4 + 0.1 = 0.5), and an explicit length may outlast the notes (1.5).
    struct Case {
        const char* recipe;
        float seconds;
        int channels;
    } cases[] = {
        {R"({"notes":[{"wave":"sine","freq":440,"duration":0.1}]})", 0.1f, 1},
        {R"({"channels":2,"notes":[{"wave":"square","freq":300,"duration":0.25,"pan":0.5}]})",
         0.25f, 2},
        {R"({"seed":9,"notes":[{"wave":"noise","freq":0,"duration":0.05},
                               {"wave":"saw","freq":200,"duration":0.2}]})",
         0.25f, 1},
        {R"({"notes":[{"wave":"triangle","duration":0.1,"start":0.4}]})", 0.5f, 1},
        {R"({"length":1.5,"notes":[{"wave":"sine","duration":0.1}]})", 1.5f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipe);
        SoundRecipe r = Parse(c.recipe);
        auto a = Synthesizer::Render(r, "a");
        auto b = Synthesizer::Render(r, "a");
        EXPECT_EQ(a->frames(), static_cast<size_t>(std::llround(c.seconds * 44100.0)));
        EXPECT_EQ(a->channels(), c.channels);
        EXPECT_EQ(a->samples().size(), a->frames() * c.channels);
        // Exact equality, not a tolerance: rendering twice must give identical samples, noise
        // included.
        EXPECT_EQ(a->samples(), b->samples());
        EXPECT_TRUE(std::any_of(a->samples().begin(), a->samples().end(),
                                [](float v) { return v != 0.f; }));
    }
}

TEST(SynthesizerTest, NoiseFollowsItsSeed) {
    const char* text = R"({"seed":%d,"notes":[{"wave":"noise","freq":0,"duration":0.05,
                          "attack":0,"release":0}]})";
    char one[256], two[256];
    std::snprintf(one, sizeof one, text, 1);
    std::snprintf(two, sizeof two, text, 2);
    auto a = Synthesizer::Render(Parse(one), "n");
    auto b = Synthesizer::Render(Parse(two), "n");
    EXPECT_NE(a->samples(), b->samples());
    // Parsing and rendering again with seed 1 gives the same noise, so the difference above comes
    // from the seed and not from chance.
    EXPECT_EQ(a->samples(), Synthesizer::Render(Parse(one), "n")->samples());
}

TEST(SynthesizerTest, EnvelopeRisesHoldsAndFallsToSilence) {
    SoundNote n;
    n.duration = 1.f;
    n.attack = 0.1f;
    n.decay = 0.2f;
    n.sustain = 0.5f;
    n.release = 0.4f;
    // The gain climbs to 1 at 0.1 s, decays to the sustain level 0.5 at 0.3 s, holds until 1 - 0.4
    // = 0.6 s and falls to 0 at 1 s. Halfway through the decay it is 0.75, halfway through the
    // release 0.25. Times outside the note give 0.
    struct Point {
        float t, gain;
    } points[] = {{0.f, 0.f},   {0.05f, 0.5f}, {0.1f, 1.f}, {0.2f, 0.75f}, {0.3f, 0.5f},
                  {0.6f, 0.5f}, {0.8f, 0.25f}, {1.f, 0.f},  {-0.1f, 0.f},  {2.f, 0.f}};
    for (const auto& p : points)
        EXPECT_NEAR(Synthesizer::Envelope(n, p.t), p.gain, 1e-5) << p.t;

    // An envelope longer than its note is squeezed to fit rather than cut off before release.
    n.duration = 0.35f;  // half of attack + decay + release
    // All three stages shrink by half, so the attack ends at 0.05 s instead of 0.1 s.
    EXPECT_NEAR(Synthesizer::Envelope(n, 0.05f), 1.f, 1e-5);
    // The release now takes 0.2 s. With 0.1 s left it is half done, so the sustain level 0.5 has
    // dropped to 0.25.
    EXPECT_NEAR(Synthesizer::Envelope(n, 0.35f - 0.1f), 0.25f, 1e-4);
}

TEST(SynthesizerTest, RenderedNoteStartsAndEndsAtSilence) {
    auto clip = Synthesizer::Render(Parse(R"({"notes":[{"wave":"square","freq":500,
        "duration":0.2,"attack":0.01,"release":0.05}]})"),
                                    "s");
    const auto& s = clip->samples();
    // Stops the test before the fixed indexes below could run past the end of a clip that is too
    // short.
    ASSERT_GT(s.size(), 1000u);
    EXPECT_EQ(s.front(), 0.f);
    // The last sample lies one step before the end of the release, so it is close to zero but need
    // not equal it.
    EXPECT_LT(std::abs(s.back()), 0.01f);
    // Half way through the attack the square sits at half height.
    EXPECT_NEAR(std::abs(s[220]), 0.5f, 0.01f);
    // Past the attack it is at full height, and 10 ms before the end at a fifth.
    EXPECT_NEAR(std::abs(s[4410]), 1.f, 1e-4f);
    EXPECT_NEAR(std::abs(s[s.size() - 441]), 0.2f, 0.01f);
}

TEST(SynthesizerTest, WaveformsSwingFullyAroundZero) {
    for (const char* wave : {"sine", "square", "triangle", "saw"}) {
        SCOPED_TRACE(wave);
        // 441 Hz: exactly 100 samples a cycle, 20 cycles.
        std::string text = std::string(R"({"notes":[{"wave":")") + wave +
                           R"(","freq":441,"duration":0.04535,"attack":0,"release":0}]})";
        // 0.04535 s x 44100 is 1999.9, which rounds to 2000 samples: exactly the 20 whole cycles
        // that the average and the crossing count rely on.
        auto clip = Synthesizer::Render(Parse(text), "w");
        const auto& s = clip->samples();
        auto [lo, hi] = std::minmax_element(s.begin(), s.end());
        // The tolerance allows for sampling: a saw moves 2/100 = 0.02 per sample and may step over
        // its exact peak.
        EXPECT_NEAR(*hi, 1.f, 0.03f);
        EXPECT_NEAR(*lo, -1.f, 0.03f);
        double sum = 0;
        for (size_t i = 0; i < 2000; ++i)
            sum += s[i];
        // Over whole cycles the wave must average out to zero; a constant offset would show up
        // here.
        EXPECT_NEAR(sum / 2000, 0.0, 0.02);
        // Each cycle starts with an upward crossing; the first has no sample before it.
        EXPECT_EQ(Crossings(*clip, 0, 2000), 19);
    }
}

TEST(SynthesizerTest, SweepChangesPitchAcrossTheNote) {
    auto clip = Synthesizer::Render(Parse(R"({"notes":[{"wave":"sine","freq":200,"freqEnd":2000,
        "duration":1,"attack":0,"release":0}]})"),
                                    "sweep");
    // A tenth of the clip is 0.1 s, so the crossings are a tenth of the average frequency. The
    // sweep is linear and gains 180 Hz per tenth: the first runs from 200 to 380 Hz, averaging
    // 290.
    size_t tenth = clip->frames() / 10;
    int start = Crossings(*clip, 0, tenth);
    int end = Crossings(*clip, clip->frames() - tenth, clip->frames());
    EXPECT_NEAR(start, 29, 3);  // ~290 Hz average over the first tenth
    EXPECT_NEAR(end, 191, 3);   // ~1910 Hz over the last
}

TEST(SynthesizerTest, PanAndOverlapStayInRange) {
    // The second note sets its start to 0, so it sounds together with the first instead of after
    // it. Both are panned fully left.
    auto clip = Synthesizer::Render(Parse(R"({"channels":2,"notes":[
            {"wave":"square","duration":0.1,"pan":-1,"attack":0,"release":0},
            {"wave":"square","duration":0.1,"pan":-1,"start":0,"attack":0,"release":0}]})"),
                                    "left");
    const auto& s = clip->samples();
    // Even indexes are the left channel, odd ones the right, which must be exactly zero. The
    // assertions end the test at the first bad frame rather than reporting thousands.
    for (size_t i = 0; i < clip->frames(); ++i) {
        ASSERT_LE(std::abs(s[2 * i]), 1.f);
        ASSERT_EQ(s[2 * i + 1], 0.f);
    }
    EXPECT_EQ(std::abs(s[200]), 1.f);  // two full notes summed are clipped, not wrapped
}

TEST(SynthesizerTest, NoteNames) {
    // One octave up doubles the frequency, as from A4 at 440 to A5 at 880. Lower-case letters,
    // sharps, flats and a negative octave are accepted.
    struct Case {
        const char* name;
        float hz;
    } good[] = {{"A4", 440.f},     {"A5", 880.f},     {"a3", 220.f},   {"C4", 261.626f},
                {"C#5", 554.365f}, {"Bb3", 233.082f}, {"C-1", 8.176f}, {"G9", 12543.9f}};
    for (const auto& c : good) {
        auto f = SoundRecipe::NoteFrequency(c.name);
        ASSERT_TRUE(f) << c.name;
        // The tolerance scales with the pitch: about 0.04 Hz at A4 but over 1 Hz at G9.
        EXPECT_NEAR(*f, c.hz, c.hz * 1e-4) << c.name;
    }
    // Refused for a letter beyond G, a missing letter or octave, a minus sign with no digit, an
    // octave of 10, or extra characters as in "C4x".
    for (const char* bad : {"", "H4", "A", "A10", "#4", "A#", "Ab-", "C4x", "E#b4"}) {
        EXPECT_FALSE(SoundRecipe::NoteFrequency(bad)) << bad;
    }
}
}  // namespace
