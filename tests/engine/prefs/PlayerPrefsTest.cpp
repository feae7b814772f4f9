/*
 * Checks that int, float and string values are kept by key, both in memory and in the store file.
 * A typical test opens a store in its own temporary folder, sets values, and calls Reopen so that
 * the next reads must come from the file. The store is shared by the whole process, so the
 * PrefsTest fixture closes it before and after each test. Small sample helpers let one test body
 * cover the three kinds. The last fixture opens no store: it changes environment variables and
 * checks which data folder they lead to.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PrefsTestDir.h"

namespace {

using Kind = PlayerPrefs::Kind;

// Sentinels no stored sample equals, so a default is told apart from a stored value.
constexpr int32_t kIntDefault = -777;
// The fraction .5 is exact in binary, so comparing with == is reliable.
constexpr float kFloatDefault = -777.5f;
const std::string kStringDefault = "<default>";

// Only the field that matches kind carries the value; the other two stay at their defaults.
struct Sample {
    Kind kind;
    int32_t i = 0;
    float f = 0.f;
    std::string s;
};

Sample Int(int32_t v) {
    return {Kind::Int, v, 0.f, {}};
}
Sample Flt(float v) {
    return {Kind::Float, 0, v, {}};
}
Sample Str(std::string v) {
    return {Kind::String, 0, 0.f, std::move(v)};
}

const Sample kSamples[] = {Int(42), Flt(1.5f), Str("hello")};

// Ignores the result of the setters. Callers find a failed write by reading the value back.
void Store(std::string_view key, const Sample& v) {
    switch (v.kind) {
        case Kind::Int:
            PlayerPrefs::SetInt(key, v.i);
            break;
        case Kind::Float:
            PlayerPrefs::SetFloat(key, v.f);
            break;
        case Kind::String:
            PlayerPrefs::SetString(key, v.s);
            break;
    }
}

// Only the getter of the stored kind sees the value; the others answer their default.
void ExpectOnly(std::string_view key, const std::optional<Sample>& v) {
    // With nullopt all three flags are false, so the key must be absent and each getter must
    // return its default.
    const bool isInt = v && v->kind == Kind::Int;
    const bool isFloat = v && v->kind == Kind::Float;
    const bool isString = v && v->kind == Kind::String;
    EXPECT_EQ(PlayerPrefs::HasKey(key), v.has_value());
    EXPECT_EQ(PlayerPrefs::GetInt(key, kIntDefault), isInt ? v->i : kIntDefault);
    EXPECT_EQ(PlayerPrefs::GetFloat(key, kFloatDefault), isFloat ? v->f : kFloatDefault);
    EXPECT_EQ(PlayerPrefs::GetString(key, kStringDefault), isString ? v->s : kStringDefault);
}

// Lets a test compare floats exactly: -0.f == 0.f is true, but their bits differ in the sign.
uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

TEST_F(PrefsTest, MissingKeyAndDefaultArgumentsGiveDefaults) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    ExpectOnly("missing", std::nullopt);
    // Without a default argument the getters fall back to 0, 0.f and the empty string.
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
}

TEST_F(PrefsTest, ReadOfAnotherKindGivesDefaultAndSetOfAnotherKindReplaces) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    // Covers all 9 ordered pairs, including a kind followed by itself. The key is not cleared
    // between pairs, so storing the first sample also replaces what the previous pair left.
    for (const Sample& first : kSamples) {
        for (const Sample& second : kSamples) {
            SCOPED_TRACE(testing::Message() << PlayerPrefs::KindName(first.kind) << " then "
                                            << PlayerPrefs::KindName(second.kind));
            Store("key", first);
            ExpectOnly("key", first);
            Store("key", second);
            ExpectOnly("key", second);
            // The file must have replaced the kind too, not kept two rows or the old kind.
            Reopen();
            ExpectOnly("key", second);
            ASSERT_EQ(PlayerPrefs::Keys().size(), 1u);
        }
    }
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllReachTheFile) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("b", 2.f);
    PlayerPrefs::SetString("c", "3");

    PlayerPrefs::DeleteKey("b");
    // Deleting a key that does not exist must leave the other entries alone.
    PlayerPrefs::DeleteKey("never-set");
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    // The checks after this read the file, which shows that the delete was not made in memory
    // only.
    Reopen();
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetString("c"), "3");

    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
    Reopen();
    EXPECT_TRUE(PlayerPrefs::Keys().empty());

    // The store stays usable after DeleteAll.
    PlayerPrefs::SetInt("a", 5);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
}

TEST_F(PrefsTest, OddKeysAndValuesSurviveReopen) {
    const std::string longKey(10'000, 'k');
    // Builds "0,1,2,..." until it reaches at least 1,000,000 characters. As the text keeps
    // changing, a lost or misplaced piece would show, which a run of one letter could hide.
    const std::string longValue = [] {
        std::string s;
        for (int i = 0; s.size() < 1'000'000; ++i)
            s += std::to_string(i) + ",";
        return s;
    }();
    struct Case {
        std::string key;
        Sample value;
    };
    // Keys and values that would break SQL built by pasting text, C string handling or number
    // formatting. The strings with a NUL inside are given explicit lengths, 10 and 3, because a
    // constructor without a length would stop at the NUL.
    const std::vector<Case> cases = {
        {"", Str("empty key")},
        {"ключ 🐜 甲虫", Str("значение 🐞")},
        {"it's \"quoted\"", Str("'\"`\\")},
        {"'); DROP TABLE prefs; --", Str("'); DELETE FROM prefs; --")},
        {std::string("nul\0inside", 10), Str(std::string("a\0b", 3))},
        {"%s %n {} ?1", Str("%s {}")},
        {longKey, Str(longValue)},
        {"empty value", Str("")},
        {"int max", Int(std::numeric_limits<int32_t>::max())},
        {"int min", Int(std::numeric_limits<int32_t>::min())},
        {"float max", Flt(std::numeric_limits<float>::max())},
        {"float lowest", Flt(std::numeric_limits<float>::lowest())},
        {"float denormal", Flt(std::numeric_limits<float>::denorm_min())},
        {"float tenth", Flt(0.1f)},
        {"float minus zero", Flt(-0.f)},
        {"float inf", Flt(std::numeric_limits<float>::infinity())},
        {"float minus inf", Flt(-std::numeric_limits<float>::infinity())},
    };
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    for (const Case& c : cases)
        Store(c.key, c.value);
    Reopen();
    // An equal count shows that no two odd keys were merged and no row was skipped on load.
    ASSERT_EQ(PlayerPrefs::Keys().size(), cases.size());
    for (const Case& c : cases) {
        // Keeps the 10,000-character key from flooding a failure message.
        SCOPED_TRACE(c.key.substr(0, 40));
        ExpectOnly(c.key, c.value);
        if (c.value.kind == Kind::Float) {
            EXPECT_EQ(Bits(PlayerPrefs::GetFloat(c.key)), Bits(c.value.f));  // keeps -0 apart
        }
    }
}

TEST_F(PrefsTest, EmptyViewWithoutDataIsTheEmptyKey) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    // A default string_view has a null data pointer. SQLite binds a null text pointer as NULL
    // rather than as empty text, so this case needs its own test. Reading with "" below, whose
    // pointer is not null, must find the same entry.
    PlayerPrefs::SetInt(std::string_view{}, 5);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt(""), 5);
    PlayerPrefs::DeleteKey(std::string_view{});
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey(""));
}

TEST_F(PrefsTest, KeysListsEveryEntrySortedWithKindAndText) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    PlayerPrefs::SetString("sound", "on");
    PlayerPrefs::SetInt("coins", -30);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetFloat("Zoom", 2.f);
    // Setting the key again must leave one entry holding the later value, 250.
    PlayerPrefs::SetInt("coins", 250);

    const auto keys = PlayerPrefs::Keys();
    struct Want {
        std::string key;
        Kind kind;
        std::string text;
    };
    // The order is by byte value, so "Zoom" comes before "coins" because capital letters sort
    // before small ones. Floats are shown in short form: 0.1 and not 0.100000001, and 2 without a
    // fraction.
    const std::vector<Want> want = {
        {"Zoom", Kind::Float, "2"},
        {"coins", Kind::Int, "250"},
        {"sound", Kind::String, "on"},
        {"volume", Kind::Float, "0.1"},
    };
    // Stops the test on a size mismatch, since the loop below indexes both lists.
    ASSERT_EQ(keys.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(keys[i].key, want[i].key);
        EXPECT_EQ(keys[i].kind, want[i].kind) << keys[i].key;
        EXPECT_EQ(keys[i].value, want[i].text) << keys[i].key;
    }
}

TEST_F(PrefsTest, NanIsRefusedAndTheOldValueKept) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    PlayerPrefs::SetFloat("volume", 0.5f);
    // SQLite turns a NaN into NULL, and a float row holding NULL is skipped on load. Accepting it
    // would therefore lose the old value as well.
    PlayerPrefs::SetFloat("volume", std::nanf(""));
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_TRUE(Logged("NaN"));
    // The first read covered the value in memory; this one covers the file.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
}

TEST_F(PrefsTest, BeforeOpenTheStoreWorksInMemoryAndWarnsOnce) {
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("b"), "x");
    // Two writes, yet one warning.
    EXPECT_EQ(Debug::Recorded().size(), 1u);
    EXPECT_TRUE(Logged("memory only"));

    // The file is the truth: what was set before Open does not leak into it.
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::SetInt("c", 3);

    // After Close nothing reaches the file any more.
    PlayerPrefs::Close();
    // Close also drops the values from memory, so c can be read again only after the next Open.
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    PlayerPrefs::SetInt("d", 4);
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("d"));
}

TEST_F(PrefsTest, UnusableDataFolderFallsBackToMemory) {
    std::ofstream(dir_ / "not-a-folder") << "x";
    // Two folders that cannot be used: an empty path, and one below a regular file, where no
    // folder can be created.
    for (const std::filesystem::path& bad :
         {std::filesystem::path(), dir_ / "not-a-folder" / "chitin"}) {
        SCOPED_TRACE(bad.string());
        Debug::ClearRecorded();
        EXPECT_FALSE(PlayerPrefs::Open(bad));
        EXPECT_FALSE(PlayerPrefs::IsOpen());
        EXPECT_FALSE(Debug::Recorded().empty());
        // A failed Open must leave a working store in memory, so the game can go on.
        PlayerPrefs::SetInt("a", 1);
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    }
}

TEST_F(PrefsTest, OpenCreatesMissingFoldersAndSwitchesStores) {
    const auto first = dir_ / "deep" / "er" / "one";
    const auto second = dir_ / "two";
    ASSERT_TRUE(PlayerPrefs::Open(first));
    EXPECT_EQ(PlayerPrefs::StorePath(), first / "prefs.db");
    PlayerPrefs::SetInt("which", 1);
    // Opens another store with no Close in between. The first store's entry must not show up here.
    ASSERT_TRUE(PlayerPrefs::Open(second));
    EXPECT_FALSE(PlayerPrefs::HasKey("which"));
    PlayerPrefs::SetInt("which", 2);
    ASSERT_TRUE(PlayerPrefs::Open(first));
    // Reading 1 and not 2 shows that the write to the second store did not touch the first.
    EXPECT_EQ(PlayerPrefs::GetInt("which"), 1);
}

TEST_F(PrefsTest, WritesAreCommittedWithoutSaveOrClose) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    // Another connection, as the prefs tool would open, sees each write while this one is open.
    PlayerPrefs::SetInt("a", 1);
    // The count comes from a separate read-only connection, which sees committed data only. An
    // error would give -1 and fail the check too.
    EXPECT_EQ(RawRowCount(File()), 1);
    PlayerPrefs::SetString("b", "2");
    PlayerPrefs::Save();
    EXPECT_EQ(RawRowCount(File()), 2);
    PlayerPrefs::DeleteKey("a");
    EXPECT_EQ(RawRowCount(File()), 1);
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(RawRowCount(File()), 0);
}

// Environment variables belong to the whole process, so they are saved before each test and put
// back afterwards.
class DefaultDataDirTest : public ::testing::Test {
protected:
    static constexpr const char* kVars[] = {"CHITIN_DATA_DIR", "XDG_DATA_HOME", "HOME"};

    void SetUp() override {
        for (const char* v : kVars) {
            const char* value = getenv(v);
            // Copies the text, because a later setenv may invalidate the pointer from getenv. A
            // null pointer is kept as nullopt, so an unset variable stays distinct from an empty
            // one.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        // Relies on saved_ being filled in the order of kVars.
        for (size_t i = 0; i < saved_.size(); ++i)
            Set(kVars[i], saved_[i]);
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::vector<std::optional<std::string>> saved_;
};

TEST_F(DefaultDataDirTest, FollowsTheEnvironmentInOrder) {
    using O = std::optional<std::string>;
    struct Case {
        O chitin, xdg, home;
        std::string want;
    };
    // CHITIN_DATA_DIR is used as it stands, while XDG_DATA_HOME gets "/chitin" added and HOME gets
    // "/.local/share/chitin". An empty variable counts as unset, and a relative XDG_DATA_HOME is
    // passed over. With nothing to go on the result is an empty path, which Open refuses.
    const Case cases[] = {
        {"/d/chitin-data", "/x", "/h", "/d/chitin-data"},
        {std::nullopt, "/x", "/h", "/x/chitin"},
        {"", "/x", "/h", "/x/chitin"},
        {std::nullopt, std::nullopt, "/h", "/h/.local/share/chitin"},
        {std::nullopt, "", "/h", "/h/.local/share/chitin"},
        {std::nullopt, "relative/dir", "/h", "/h/.local/share/chitin"},
        {std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        // All three are set or unset on each pass, so nothing carries over from the previous case
        // or the real environment.
        Set("CHITIN_DATA_DIR", c.chitin);
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(PlayerPrefs::DefaultDataDir(), std::filesystem::path(c.want))
            << c.chitin.value_or("-") << " " << c.xdg.value_or("-") << " " << c.home.value_or("-");
    }
}

}  // namespace
