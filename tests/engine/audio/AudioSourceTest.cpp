/*
 * Follows sounds from an AudioSource through the AudioSystem to a sink, without real audio output.
 * Tests start clips on a source, step the engine in fixed frames of 0.02 s and then look at the
 * live voices and the recorded starts. Clips are mostly rendered in memory at a chosen length, so
 * the frame in which a voice ends can be worked out. Where volume changes or pauses matter, a
 * logging sink takes the calls instead, and it has to be detached before it goes out of scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synthesizer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace {
// Voice positions below are multiples of this, for example 5 frames for 0.1 s.
constexpr float kFrameAudioSource = 0.02f;

// Renders a clip from a single note with default settings, so the clip lasts as long as the note
// and no recipe file is needed.
AudioClipHandle Tone(const std::string& name, float seconds) {
    SoundRecipe r;
    SoundNote n;
    n.duration = seconds;
    r.notes.push_back(n);
    return Synthesizer::Render(r, name);
}

// Keeps every call, to check what a device sink would be told.
struct LogSink : AudioSink {
    std::vector<std::string> calls;
    void VoiceStarted(const AudioVoice& v) override { calls.push_back("start " + v.clip->name()); }
    void VoiceChanged(const AudioVoice& v) override {
        // Cutting the number to four characters gives two decimals, so 0.25 is logged as "0.25"
        // rather than "0.250000".
        calls.push_back("change " + v.clip->name() + (v.paused ? " paused" : "") + " " +
                        std::to_string(v.volume).substr(0, 4));
    }
    void VoiceStopped(const AudioVoice& v) override { calls.push_back("stop " + v.clip->name()); }
};

// Registers the audio types and adds the audio system to the engine, so that stepping a frame also
// advances the voices.
class AudioSourceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterAudioTypes(Registry::Get());
        Engine::Get().AddSystem(&AudioSystem::Instance());
    }
    void TearDown() override { EngineFixture::TearDown(); }

    AudioSource* MakeSource(const std::string& name = "Speaker") {
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        return s;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Get().Tick(kFrameAudioSource);
    }
    static RecordingAudioSink& Rec() { return AudioSystem::Instance().recording(); }
    // Counts main clips and one-shots alike, across all sources.
    static size_t Live() { return AudioSystem::Instance().voices().size(); }
};

TEST_F(AudioSourceTest, PlayRecordsClipVolumeAndTimeAndEndsWithTheClip) {
    AudioSource* s = MakeSource();
    s->SetClip(Tone("beep", 0.1f));
    s->volume = 0.5f;
    // Moves the clock off zero first, so the start time recorded below is a real reading and not
    // just a default.
    Frames(3);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    ASSERT_EQ(Rec().played().size(), 1u);
    const auto& e = Rec().played()[0];
    EXPECT_EQ(e.Text(), "sound:beep");
    EXPECT_EQ(e.source, "Speaker");
    EXPECT_FLOAT_EQ(e.volume, 0.5f);
    EXPECT_FLOAT_EQ(e.time, Time::time);
    EXPECT_FALSE(e.oneShot);

    Frames(4);  // 0.08 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.08f, 1e-4f);
    // Brings the total to 0.12 s, clearly past the 0.1 s clip, so the result does not hang on
    // rounding at exactly 0.1.
    Frames(2);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Live(), 0u);
    // The system's list of voices and the sink's own count are kept apart, and both must drop to
    // zero.
    EXPECT_EQ(Rec().live(), 0);
}

TEST_F(AudioSourceTest, PlayOneShotsOverlapAndScaleBySourceVolume) {
    AudioSource* s = MakeSource();
    s->volume = 0.8f;
    auto pop = Tone("pop", 0.05f);
    s->PlayOneShot(pop, 0.5f);
    s->PlayOneShot(pop);
    s->PlayOneShot(pop, 7.f);  // clamped: one-shots never play louder than their source
    ASSERT_EQ(Rec().played().size(), 3u);
    // A one-shot plays at source volume times its scale: 0.8 x 0.5 = 0.4. With no scale given it
    // plays at the full 0.8, and a scale of 7 is held to 1.
    EXPECT_FLOAT_EQ(Rec().played()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(Rec().played()[1].volume, 0.8f);
    EXPECT_FLOAT_EQ(Rec().played()[2].volume, 0.8f);
    EXPECT_TRUE(Rec().played()[0].oneShot);
    EXPECT_FALSE(s->isPlaying());  // one-shots are not the main clip
    EXPECT_EQ(Live(), 3u);
    // Three frames make 0.06 s, just past the 0.05 s clip.
    Frames(3);
    EXPECT_EQ(Live(), 0u);
}

TEST_F(AudioSourceTest, PlayOneShotByNameUsesTheShippedRecipe) {
    AudioSource* s = MakeSource();
    s->PlayOneShot("click", 0.5f);
    EXPECT_EQ(Rec().Audible(), (std::vector<std::string>{"sound:click"}));
    EXPECT_EQ(Rec().Count("click"), 1);
}

// Covers both ways of being off: the component itself disabled, and an enabled component on an
// inactive object. Both get a clip first, so the silence cannot come from a missing one.
TEST_F(AudioSourceTest, DisabledOrInactiveSourcesPlayNothing) {
    auto pop = Tone("pop", 0.05f);
    AudioSource* disabled = MakeSource("Disabled");
    disabled->SetEnabled(false);
    AudioSource* hidden = MakeSource("Hidden");
    hidden->gameObject()->SetActive(false);
    for (AudioSource* s : {disabled, hidden}) {
        s->SetClip(pop);
        s->Play();
        s->PlayOneShot(pop);
        s->PlayOneShot("click");
        EXPECT_FALSE(s->isPlaying());
    }
    EXPECT_TRUE(Rec().played().empty());
    EXPECT_EQ(Live(), 0u);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingASourceStopsItsVoices) {
    auto music = Tone("music", 1.f);
    AudioSource* a = MakeSource("A");
    a->SetClip(music);
    a->loop = true;
    a->Play();
    a->PlayOneShot(music);
    AudioSource* b = MakeSource("B");
    b->SetClip(music);
    b->Play();
    // A's looping clip, A's one-shot and B's clip.
    EXPECT_EQ(Live(), 3u);
    // Takes both of A's voices away at once, before any frame runs. B's voice is checked only
    // after the frame that follows Destroy.
    a->SetEnabled(false);
    EXPECT_EQ(Live(), 1u);
    EXPECT_FALSE(a->isPlaying());
    Destroy(b->gameObject());
    Frames(1);
    EXPECT_EQ(Live(), 0u);
    EXPECT_EQ(Rec().live(), 0);
}

TEST_F(AudioSourceTest, MutedSourcePlaysSilentlyAndUnmutingIsHeard) {
    LogSink sink;
    // Installed before Play so that the start is logged as well.
    AudioSystem::Instance().SetSink(&sink);
    AudioSource* s = MakeSource();
    s->SetClip(Tone("song", 1.f));
    s->mute = true;
    s->Play();
    // Muting affects only what is heard: the voice exists and advances, which is why unmuting
    // needs no new start.
    EXPECT_TRUE(s->isPlaying());
    s->mute = false;
    s->volume = 0.25f;
    Frames(1);
    // Unmuting and the new volume are picked up together in the next frame and reach the sink as
    // one change.
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"start song", "change song 0.25"}));
    EXPECT_EQ(AudioSystem::Instance().voices()[0].volume, 0.25f);
    // The sink is a local variable, so the system must let go of it before the test returns.
    AudioSystem::Instance().SetSink(nullptr);
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlayingAndStopEndsIt) {
    AudioSource* s = MakeSource();
    s->SetClip(Tone("loop", 0.05f));
    s->loop = true;
    s->Play();
    // 0.2 s, or four passes through the 0.05 s clip. The position stays below 0.05 because it
    // wraps round on each pass.
    Frames(10);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 0.05f);
    EXPECT_EQ(Rec().played().size(), 1u);  // looping is one voice, not a start per pass
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Live(), 0u);
}

TEST_F(AudioSourceTest, PlayRestartsTheMainClipButKeepsOneShots) {
    AudioSource* s = MakeSource();
    s->SetClip(Tone("long", 1.f));
    s->Play();
    s->PlayOneShot(Tone("shot", 1.f));
    Frames(5);
    s->Play();
    // The old main voice is replaced, not joined by another: position back at zero, two live
    // voices instead of three, but two recorded starts for "long".
    EXPECT_EQ(s->time(), 0.f);
    EXPECT_EQ(Live(), 2u);
    EXPECT_EQ(Rec().Count("long"), 2);
}

TEST_F(AudioSourceTest, PauseHoldsPositionAndSoundRunsOnRealTime) {
    AudioSource* s = MakeSource();
    s->SetClip(Tone("long", 2.f));
    s->Play();
    Frames(5);
    // A paused source reports that it is not playing but keeps its place, so the next five frames
    // leave it at 0.1 s.
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Frames(5);
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f);
    s->UnPause();
    Time::timeScale = 0.f;  // the game paused behind a panel; its music goes on
    // Another 0.1 s is added although the time scale is zero, so voices advance by unscaled frame
    // time.
    Frames(5);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, ListenerVolumeAndPauseApplyToEveryVoice) {
    LogSink sink;
    AudioSystem::Instance().SetSink(&sink);
    AudioSource* s = MakeSource();
    s->volume = 0.5f;
    s->SetClip(Tone("song", 2.f));
    s->Play();
    AudioListener::volume = 0.5f;
    AudioListener::pause = true;
    // Three paused frames yield a single change call, since the sink is told only when something
    // differs. The logged volume is source times listener, 0.5 x 0.5 = 0.25.
    Frames(3);
    EXPECT_EQ(s->time(), 0.f);
    AudioListener::pause = false;
    Frames(1);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"start song", "change song paused 0.25",
                                                    "change song 0.25"}));
    AudioSystem::Instance().SetSink(nullptr);

    // Engine::Reset restores the master controls.
    AudioListener::volume = 0.f;
    Engine::Reset();
    EXPECT_EQ(AudioListener::volume, 1.f);
    EXPECT_TRUE(Rec().played().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheNamedClipWhenEnabled) {
    GameObject* go = GameObject::Create("Music");
    // Inactive while the component is added, so clip and loop can be set before the source is
    // first enabled. Activating the object then starts the sound with no call to Play.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = "music_loop";
    s->loop = true;
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Rec().Audible(), (std::vector<std::string>{"sound:music_loop"}));
    EXPECT_TRUE(Rec().played()[0].loop);
    EXPECT_EQ(s->clipHandle()->length(), 4.f);
}

TEST_F(AudioSourceTest, SourceWithoutAClipWarnsAndStaysQuiet) {
    AudioSource* s = MakeSource();
    // Three ways of having nothing to play: no main clip, an empty handle and an empty name. None
    // may crash or record a start.
    s->Play();
    s->PlayOneShot(AudioClipHandle{});
    s->PlayOneShot(std::string_view{});
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Rec().played().empty());
}

TEST_F(AudioSourceTest, VoiceLimitDropsTheOldestOneShot) {
    AudioSource* s = MakeSource();
    s->SetClip(Tone("music", 5.f));
    s->Play();
    auto pop = Tone("pop", 5.f);
    // With the music this makes kMaxVoices + 4 starts. No frame runs in between, so no clip can
    // end by itself and four one-shots must have been dropped.
    for (size_t i = 0; i < AudioSystem::kMaxVoices + 3; ++i)
        s->PlayOneShot(pop);
    EXPECT_EQ(Live(), AudioSystem::kMaxVoices);
    EXPECT_TRUE(s->isPlaying());  // the music is not the one that makes room
}

}  // namespace
