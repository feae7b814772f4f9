// The desktop's mix of voices, checked on the samples it hands the device: piles of loud
// sounds never clip, a lone sound passes straight, the limiter lets go after a peak, and
// voices pause, loop, end and stop as the sink tells them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/desktop/MixerAudioSink.h"
#include "app/desktop/VoiceMixer.h"
#include "engine/audio/AudioClip.h"

namespace {
constexpr int kVoiceMixerRate = 44100;

// A stereo tone at `level` of full scale, `frames` long.
VoiceMixer::Samples VoiceMixerTone(float level, size_t frames, float hz = 441.f) {
    auto v = std::make_shared<std::vector<int16_t>>(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const float s = level * std::sin(6.2831853f * hz * static_cast<float>(i) / kVoiceMixerRate);
        (*v)[i * 2] = (*v)[i * 2 + 1] = static_cast<int16_t>(std::lround(s * 32767.f));
    }
    return v;
}

std::vector<int16_t> VoiceMixerPull(VoiceMixer& m, size_t frames) {
    std::vector<int16_t> out(frames * 2, 12345);
    m.Mix(out.data(), frames);
    return out;
}

int VoiceMixerPeak(const std::vector<int16_t>& s, size_t from = 0) {
    int peak = 0;
    for (size_t i = from; i < s.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}
}  // namespace

TEST(VoiceMixerTest, APileOfLoudSoundsNeverClips) {
    VoiceMixer m(kVoiceMixerRate);
    for (uint64_t id = 1; id <= 12; ++id)  // in phase: the worst case, twelve times full scale
        m.Play(id, VoiceMixerTone(1.f, 44100), 1.f, true);
    const std::vector<int16_t> out = VoiceMixerPull(m, 22050);
    const int ceiling = static_cast<int>(VoiceMixer::kCeiling * 32767.f) + 1;
    EXPECT_LE(VoiceMixerPeak(out), ceiling);
    EXPECT_GE(VoiceMixerPeak(out), ceiling * 9 / 10) << "limited, not silenced";
    EXPECT_LT(m.gain(), 0.2f);
    // No flat tops once the limiter has met the first peak (it has no look-ahead, so the very
    // first rise is held at the ceiling): a clipped sine sits on its peak for many samples.
    int run = 0, longest = 0;
    for (size_t i = 2 * 441; i < out.size(); i += 2) {
        run = std::abs(out[i]) >= ceiling - 1 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LT(longest, 4);
}

TEST(VoiceMixerTest, ALoneSoundPassesAtItsLevelAndTheLimiterLetsGoAfterAPeak) {
    VoiceMixer m(kVoiceMixerRate);
    const VoiceMixer::Samples quiet = VoiceMixerTone(0.5f, 44100 * 3);
    m.Play(1, quiet, 0.5f, false);
    std::vector<int16_t> out = VoiceMixerPull(m, 1000);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], (*quiet)[i] * 0.5f * VoiceMixer::kHeadroom, 1.5f) << i;

    // A blast over it pulls the gain down; a second after it ends the quiet one is back.
    for (uint64_t id = 2; id <= 6; ++id)
        m.Play(id, VoiceMixerTone(1.f, 4410), 1.f, false);
    VoiceMixerPull(m, 4410);
    EXPECT_LT(m.gain(), 0.5f);
    EXPECT_EQ(m.voiceCount(), 1u) << "the blast's voices ended";
    VoiceMixerPull(m, 44100);
    EXPECT_FLOAT_EQ(m.gain(), 1.f);
    const size_t at = 1000 + 4410 + 44100;
    out = VoiceMixerPull(m, 100);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], (*quiet)[at * 2 + i] * 0.5f * VoiceMixer::kHeadroom, 1.5f) << i;
}

TEST(VoiceMixerTest, VoicesPauseLoopEndAndStop) {
    VoiceMixer m(kVoiceMixerRate);
    auto ramp = std::make_shared<std::vector<int16_t>>();
    for (int i = 1; i <= 4; ++i)
        ramp->insert(ramp->end(), {static_cast<int16_t>(i * 1000), static_cast<int16_t>(i * 1000)});
    const int16_t k = static_cast<int16_t>(std::lround(1000 * VoiceMixer::kHeadroom));

    m.Play(1, ramp, 1.f, /*loop=*/true);
    std::vector<int16_t> out = VoiceMixerPull(m, 6);
    EXPECT_EQ(out[0], k);
    EXPECT_EQ(out[8], k) << "a loop starts over";
    m.SetPaused(1, true);
    EXPECT_EQ(VoiceMixerPeak(VoiceMixerPull(m, 10)), 0) << "silence, and zeros written";
    m.SetPaused(1, false);
    EXPECT_EQ(VoiceMixerPull(m, 1)[0], 3 * k) << "a pause keeps its place";
    m.Stop(1);
    EXPECT_FALSE(m.IsPlaying(1));

    m.Play(2, ramp, 1.f, false);
    out = VoiceMixerPull(m, 6);
    EXPECT_EQ(out[6], 4 * k);
    EXPECT_EQ(out[8], 0) << "a one-shot ends at its last frame";
    EXPECT_FALSE(m.IsPlaying(2));

    // Odd input is safe: no samples, a bad volume, calls for voices that are gone.
    m.Play(3, nullptr, 1.f, false);
    m.Play(4, std::make_shared<std::vector<int16_t>>(), 1.f, true);
    m.Play(5, ramp, std::nanf(""), true);
    m.SetVolume(99, 1.f);
    m.SetPaused(99, true);
    m.Stop(99);
    EXPECT_FALSE(m.IsPlaying(3));
    EXPECT_FALSE(m.IsPlaying(4));
    EXPECT_EQ(VoiceMixerPeak(VoiceMixerPull(m, 8)), 0);
    m.SetVolume(5, 2.f);  // held to full; eight frames of the four-frame loop went by
    EXPECT_EQ(VoiceMixerPull(m, 1)[0], k);
}

// The sink feeds the engine's voices to its mixer with no device open, so the mix is checked
// end to end: a started voice sounds, its volume follows, and a stopped one goes quiet.
TEST(VoiceMixerTest, TheSinkMixesTheEnginesVoices) {
    MixerAudioSink sink;
    AudioVoice voice;
    voice.id = 7;
    voice.clip = std::make_shared<const AudioClip>("c", 1, std::vector<float>(1000, 0.5f));
    voice.volume = 1.f;
    sink.VoiceStarted(voice);
    std::vector<int16_t> out = VoiceMixerPull(sink.mixer(), 10);
    EXPECT_NEAR(out[0], 16384 * VoiceMixer::kHeadroom, 2.f);
    voice.volume = 0.5f;
    sink.VoiceChanged(voice);
    out = VoiceMixerPull(sink.mixer(), 10);
    EXPECT_NEAR(out[0], 8192 * VoiceMixer::kHeadroom, 2.f);
    sink.VoiceStopped(voice);
    EXPECT_EQ(VoiceMixerPeak(VoiceMixerPull(sink.mixer(), 10)), 0);
}
