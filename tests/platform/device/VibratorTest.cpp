#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "platform/device/RecordingVibrator.h"
#include "platform/device/Vibrator.h"

namespace {
class VibratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vibrator::Install(nullptr);
        Vibrator::Recording().ResetDevice();
        Debug::ClearRecorded();
    }
    void TearDown() override {
        Vibrator::Install(nullptr);
        Vibrator::Recording().ResetDevice();
    }
    static std::vector<std::string> Lines() { return Vibrator::Recording().lines(); }
};

// The three pulses the game plays: a pop, a peek and the "nope" double tap.
TEST_F(VibratorTest, RecordsOneShotsAndPatternsInOrder) {
    Vibrator& v = Vibrator::Get();
    EXPECT_TRUE(v.HasVibrator());
    EXPECT_TRUE(v.Vibrate(50));
    EXPECT_TRUE(v.Vibrate(100));
    // Timings alternate between waiting and buzzing, starting with a wait: 0 ms off, 50 on, 50
    // off, 50 on, 150 ms in total. A repeat of -1 plays the pattern once.
    EXPECT_TRUE(v.Vibrate({0, 50, 50, 50}, -1));
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"vibrate:50", "vibrate:100", "vibrate:[0,50,50,50]"}));

    const auto& effects = Vibrator::Recording().effects();
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_TRUE(effects[0].oneShot());
    EXPECT_EQ(effects[0].amplitudes(), (std::vector<int>{VibrationEffect::kDefaultAmplitude}));
    // A plain pattern alternates off and on, starting with the wait.
    EXPECT_EQ(effects[2].amplitudes(), (std::vector<int>{0, -1, 0, -1}));
    EXPECT_EQ(effects[2].duration(), 150);
    EXPECT_FALSE(Vibrator::Recording().repeating());
}

TEST_F(VibratorTest, RepeatingWaveformRunsUntilCancelled) {
    Vibrator& v = Vibrator::Get();
    // The three timings pair with three amplitudes, and repeat 1 is the index of the timing the
    // loop returns to, so the effect keeps running until Cancel.
    auto wave = VibrationEffect::CreateWaveform({100, 200, 100}, {0, 255, 128}, 1);
    ASSERT_TRUE(wave.valid()) << wave.error();
    EXPECT_TRUE(v.Vibrate(wave));
    EXPECT_TRUE(Vibrator::Recording().repeating());
    v.Cancel();
    EXPECT_FALSE(Vibrator::Recording().repeating());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"vibrate:[100,200,100] repeat 1", "cancel"}));
}

TEST_F(VibratorTest, MalformedEffectsAreRefusedAndLogged) {
    // An effect that breaks a rule is still constructed, but is invalid and carries its reason.
    // The repeat cases mark both ends of the range: with two timings, 2 is one past the last index
    // and -2 lies below the play-once value.
    struct Case {
        VibrationEffect effect;
        const char* reason;
    } cases[] = {
        {VibrationEffect::CreateOneShot(0), "above 0 ms"},
        {VibrationEffect::CreateOneShot(-20), "above 0 ms"},
        {VibrationEffect::CreateOneShot(50, 0), "amplitude of 1 to 255"},
        {VibrationEffect::CreateOneShot(50, 256), "amplitude 0 is 256"},
        {VibrationEffect::CreateOneShot(50, -7), "amplitude 0 is -7"},
        {VibrationEffect::CreateOneShot(3600000), "each must be 0 to 60000"},
        {VibrationEffect::CreateWaveform({}, -1), "at least one timing"},
        {VibrationEffect::CreateWaveform({0, 0, 0}, -1), "one timing above 0"},
        {VibrationEffect::CreateWaveform({0, -50}, -1), "timing 1 is -50"},
        {VibrationEffect::CreateWaveform({0, 50}, 2), "repeat 2"},
        {VibrationEffect::CreateWaveform({0, 50}, -2), "repeat -2"},
        {VibrationEffect::CreateWaveform({0, 50}, {0}, -1), "one amplitude per timing"},
        {VibrationEffect::CreateWaveform({0, 50}, {0, 300}, -1), "amplitude 1 is 300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_FALSE(c.effect.valid());
        EXPECT_NE(c.effect.error().find(c.reason), std::string::npos) << c.effect.error();
        // Cleared for each case so that the line found below comes from this refusal and not from
        // an earlier one.
        Debug::ClearRecorded();
        EXPECT_FALSE(Vibrator::Get().Vibrate(c.effect));
        ASSERT_FALSE(Debug::Recorded().empty());
        EXPECT_NE(Debug::Recorded().back().find(c.reason), std::string::npos);
    }
    EXPECT_FALSE(Vibrator::Get().Vibrate(int64_t{0}));
    EXPECT_TRUE(Lines().empty());
}

TEST_F(VibratorTest, DeviceWithoutVibratorIgnoresEverything) {
    // A missing vibrator is not an error: Vibrate returns false as it does for a malformed effect,
    // but nothing is logged, and even Cancel leaves no line.
    Vibrator::Recording().hasVibrator = false;
    Vibrator& v = Vibrator::Get();
    EXPECT_FALSE(v.Vibrate(50));
    EXPECT_FALSE(v.Vibrate({0, 50, 50, 50}, -1));
    v.Cancel();
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(Debug::Recorded().empty());
}

TEST_F(VibratorTest, InstalledServiceReplacesTheStandIn) {
    // Implements just the three virtual calls; Vibrate and Cancel in the base class lead to Play
    // and Stop. Storing total durations is enough to tell the calls apart, 100 for the one-shot
    // and 150 for the pattern.
    struct Motor : Vibrator {
        std::vector<int64_t> played;
        int stops = 0;
        bool HasVibrator() const override { return true; }
        void Play(const VibrationEffect& e) override { played.push_back(e.duration()); }
        void Stop() override { ++stops; }
    } motor;
    Vibrator::Install(&motor);
    Vibrator::Get().Vibrate(100);
    Vibrator::Get().Vibrate({0, 50, 50, 50}, -1);
    Vibrator::Get().Cancel();
    // motor lives on this stack, so it has to be uninstalled before the body returns. The next
    // pulse then goes to the recording, whose only line is "vibrate:50".
    Vibrator::Install(nullptr);
    Vibrator::Get().Vibrate(50);
    EXPECT_EQ(motor.played, (std::vector<int64_t>{100, 150}));
    EXPECT_EQ(motor.stops, 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"vibrate:50"}));
}

TEST_F(VibratorTest, ALongRunKeepsTheRecentHalfOfTheRecordInOrder) {
    Vibrator& v = Vibrator::Get();
    const auto pulse = VibrationEffect::CreateOneShot(30);
    // Fills the record to its limit, so the cancel and the 70 ms pulse that follow force old
    // entries out.
    for (size_t i = 0; i < RecordingVibrator::kMaxEntries; ++i)
        v.Vibrate(pulse);
    v.Cancel();
    v.Vibrate(70);
    const std::vector<std::string> lines = Lines();
    ASSERT_LE(lines.size(), RecordingVibrator::kMaxEntries);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "cancel");
    EXPECT_EQ(lines.back(), "vibrate:70");
    // A cancel adds a line but no effect, and the one cancel is among the lines kept. Trimming
    // therefore has to drop lines and effects in step, leaving exactly one effect fewer than
    // lines.
    EXPECT_EQ(Vibrator::Recording().effects().size(), lines.size() - 1);
}

TEST_F(VibratorTest, AMovedAwayEffectIsRefusedNotPlayed) {
    auto effect = VibrationEffect::CreateOneShot(40);
    // The move leaves the source invalid, so Vibrate refuses it like any malformed effect, and
    // only the 40 ms pulse from the new owner is recorded.
    const VibrationEffect kept = std::move(effect);
    EXPECT_TRUE(kept.valid());
    EXPECT_FALSE(effect.valid());  // NOLINT(bugprone-use-after-move): what is left must be safe
    EXPECT_FALSE(Vibrator::Get().Vibrate(effect));
    EXPECT_TRUE(Vibrator::Get().Vibrate(kept));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"vibrate:40"}));
}
}  // namespace
