/*
 * Checks how sound recipes stored as JSON files become audio clips, by name and through a cache.
 * Each test points the content root at a fresh temporary folder, writes recipes into its "sounds"
 * subfolder and loads them. A recipe that is broken, absent or badly named must still give a
 * usable clip, one that is silent and marked invalid, together with an error text saying what is
 * wrong. The last test switches back to the real content root and loads every sound found there.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClips.h"
#include "engine/core/Debug.h"
#include "engine/scene/Resources.h"

namespace fs = std::filesystem;

namespace {
// A content folder of the test's own, so broken recipes never sit beside the game's.
class AudioClipsTest : public ::testing::Test {
protected:
    // Remembers the current content root before replacing it, so that TearDown can put it back for
    // later tests.
    void SetUp() override {
        original_ = Resources::ContentRoot();
        std::string pattern = (fs::temp_directory_path() / "chitin-sounds-XXXXXX").string();
        // mkdtemp fills in the X characters in place and creates the folder, so it needs the
        // string's own writable buffer. The path is copied to dir_ only after success; on failure
        // dir_ stays empty and TearDown has nothing to delete.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directories(dir_ / "sounds");
        Resources::SetContentRoot(dir_);
        // Clips are cached by name, so one loaded under another root would otherwise be returned
        // for the same name here.
        AudioClips::ClearCache();
        Debug::ClearRecorded();
    }
    void TearDown() override {
        Resources::SetContentRoot(original_);
        AudioClips::ClearCache();
        // With an error code, remove_all reports a failed deletion instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void Write(const std::string& name, const std::string& text) {
        fs::path p = dir_ / "sounds" / (name + ".json");
        // A name may hold a subfolder: "ui/click" becomes sounds/ui/click.json, and the stream
        // cannot create the ui folder itself.
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test loads it.
        std::ofstream(p) << text;
    }
    static int LoggedWith(const std::string& part) {
        const auto& lines = Debug::Recorded();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    // Also true for a clip with no samples at all, so a test that needs real silence has to check
    // the frame count too.
    static bool Silent(const AudioClip& c) {
        return std::all_of(c.samples().begin(), c.samples().end(),
                           [](float v) { return v == 0.f; });
    }

    fs::path original_, dir_;
};

TEST_F(AudioClipsTest, GoodRecipeWithCommentsLoadsOnceAndIsShared) {
    Write("beep", R"(// a test tone
        { "notes": [ { "wave": "sine", "freq": 880, "duration": 0.1 } ] /* one note */ })");
    // Starts out non-empty to show that a successful load clears the caller's error text.
    std::string error = "stale";
    auto a = AudioClips::Load("beep", &error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(a->valid());
    EXPECT_EQ(a->name(), "beep");
    // 0.1 s at 44100 frames a second.
    EXPECT_EQ(a->frames(), 4410u);
    EXPECT_FALSE(Silent(*a));
    fs::remove(dir_ / "sounds" / "beep.json");
    EXPECT_EQ(AudioClips::Load("beep"), a);  // from the cache, not the file
}

TEST_F(AudioClipsTest, BrokenRecipeNamesFileAndPointerAndPlaysAsSilence) {
    // Pointers count notes from zero, so a bad second note is reported under /notes/1. Notes
    // without a start time follow one another, which is how lengths of 30 and 31 add up to 61.
    struct Case {
        const char* text;
        const char* where;  // the JSON pointer, or the fault for unparsable text
    } cases[] = {
        {R"({"notes":[{"wave":"sqare","duration":0.1}]})", "/notes/0/wave: unknown waveform"},
        {R"({"notes":[{"duration":0.1},{"duration":-1}]})", "/notes/1/duration"},
        {R"({"notes":[{"duration":0.1,"freq":"high"}]})", "/notes/0/freq: expected a number"},
        {R"({"notes":[{"duration":0.1,"freq":90000}]})", "/notes/0/freq: 90000 is out of range"},
        {R"({"notes":[{"duration":0.1,"note":"H9"}]})", "/notes/0/note"},
        {R"({"notes":[{"duration":0.1,"freq":200,"note":"A4"}]})", "/notes/0/note: give either"},
        {R"({"notes":[{"freq":200}]})", "/notes/0/duration: missing"},
        {R"({"notes":[{"duration":0.1,"volum":0.5}]})", "/notes/0/volum: unknown field"},
        {R"({"notes":[{"duration":0.1,"sustain":2}]})", "/notes/0/sustain"},
        {R"({"notes":[]})", "/notes: expected a list"},
        {R"({"note":[{"duration":0.1}]})", "/note: unknown field"},
        {R"({"channels":3,"notes":[{"duration":0.1}]})", "/channels"},
        {R"({"seed":-4,"notes":[{"duration":0.1}]})", "/seed"},
        {R"({"length":0.1,"notes":[{"duration":0.2}]})", "/length: the notes run to 0.2"},
        {R"({"notes":[{"duration":30},{"duration":31}]})", "/notes: the sound would last 61"},
        {R"({"notes":[7]})", "/notes/0: a note is an object"},
        {R"([1, 2])", ": /: a sound recipe is an object"},
        {R"({"notes":[{"duration":0.1})", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case reuses the name "bad", so without clearing the cache each one would get the
        // first case's clip and error back.
        AudioClips::ClearCache();
        Debug::ClearRecorded();
        Write("bad", c.text);
        std::string error;
        auto clip = AudioClips::Load("bad", &error);
        ASSERT_NE(clip, nullptr);
        EXPECT_NE(error.find("sounds/bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        EXPECT_FALSE(clip->valid());
        EXPECT_EQ(clip->name(), "bad");
        EXPECT_GT(clip->frames(), 0u);
        EXPECT_TRUE(Silent(*clip));
        // Logged once, however often the game asks for it; the error stays readable.
        std::string again;
        EXPECT_EQ(AudioClips::Load("bad", &again), clip);
        EXPECT_EQ(again, error);
        EXPECT_EQ(LoggedWith("sounds/bad.json"), 1);
    }
}

// The two faults sit in different notes and both must appear in the one error text, so checking
// may not stop at the first.
TEST_F(AudioClipsTest, EveryFaultOfARecipeIsReported) {
    Write("bad", R"({"notes":[{"wave":"hum","duration":0.1},{"duration":0.1,"pan":3}]})");
    std::string error;
    AudioClips::Load("bad", &error);
    EXPECT_NE(error.find("/notes/0/wave"), std::string::npos) << error;
    EXPECT_NE(error.find("/notes/1/pan"), std::string::npos) << error;
}

TEST_F(AudioClipsTest, MissingOrUnsafeNamesPlayAsSilence) {
    // This recipe is well formed and lies inside the content root but outside "sounds". Simply
    // joining the paths would find it through "../secret/key", so only the check on the name keeps
    // it from loading.
    fs::create_directories(dir_ / "secret");
    std::ofstream(dir_ / "secret" / "key.json") << R"({"notes":[{"duration":0.1}]})";
    // The first name is acceptable but has no file; the others are turned down as names, with a
    // different message.
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"nothing", "no sound named \"nothing\""}, {"../secret/key", "is not a sound name"},
        {"/etc/passwd", "is not a sound name"},    {"", "is not a sound name"},
        {"a\\b", "is not a sound name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto clip = AudioClips::Load(c.name, &error);
        ASSERT_NE(clip, nullptr);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_FALSE(clip->valid());
        EXPECT_TRUE(Silent(*clip));
    }
}

TEST_F(AudioClipsTest, NamesIncludeSubfolders) {
    Write("ui/click", R"({"notes":[{"duration":0.1}]})");
    Write("eat", R"({"notes":[{"duration":0.1}]})");
    std::ofstream(dir_ / "sounds" / "notes.txt") << "not a recipe";
    // Names are paths below "sounds" without the extension, and the text file is left out. "eat"
    // comes first although it was written second.
    EXPECT_EQ(AudioClips::AllNames(), (std::vector<std::string>{"eat", "ui/click"}));
    EXPECT_TRUE(AudioClips::Load("ui/click")->valid());
}

TEST_F(AudioClipsTest, ShippedSoundsAllMake) {
    // No clip has been loaded since SetUp cleared the cache, so everything below is read from the
    // real content folder.
    Resources::SetContentRoot(original_);
    auto names = AudioClips::AllNames();
    // A required minimum: further sounds may exist, and the loop below holds them to the same
    // standard.
    for (const char* expected :
         {"click", "pop", "eat", "hurt", "coin", "levelup", "fail", "win", "music_loop"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    }
    for (const auto& name : names) {
        std::string error;
        auto clip = AudioClips::Load(name, &error);
        EXPECT_EQ(error, "") << name;
        EXPECT_TRUE(clip->valid()) << name;
        EXPECT_FALSE(Silent(*clip)) << name;
    }
    // The music loops on the beat: exactly two bars at 120 beats a minute.
    auto music = AudioClips::Load("music_loop");
    // Two bars are eight beats of 0.5 s, so 4 s. Frames are counted per channel, so stereo does
    // not double the figure.
    EXPECT_EQ(music->frames(), 4u * 44100u);
    EXPECT_EQ(music->channels(), 2);
}
}  // namespace
