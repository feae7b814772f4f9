/*
 * Checks how typed values are kept in the preference store: booleans in an integer slot,
 * structured values and lists as JSON text. The tests look at both ends, the value that
 * ExtendedPrefs reads back and the raw text under the key. A read that fails gives the caller's
 * default and logs a warning that quotes the key, and a refused write warns too. Store and log are
 * therefore both cleared before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/ExtendedPrefs.h"

namespace {

struct Spawn {
    std::string name;
    Vector3 position;
    int count = 0;
    bool operator==(const Spawn&) const = default;
};
// Has to stand in the same namespace as Spawn, where argument-dependent lookup finds the
// conversions. The position goes through Vector3's own conversion and becomes a nested object.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Spawn, name, position, count)

struct ExtendedPrefsTest : ::testing::Test {
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        Debug::SetLogEnabled(true);  // warnings are part of what is checked
        Debug::ClearRecorded();
    }
    void TearDown() override { PlayerPrefs::DeleteAll(); }

    // The key is matched together with its quotes, so a warning about a longer key that merely
    // contains this one does not count.
    static bool Warned(const std::string& key) {
        for (const std::string& l : Debug::Recorded()) {
            if (l.find("'" + key + "'") != std::string::npos) return true;
        }
        return false;
    }
    // Parses the raw text and throws if it is not JSON, so it suits only keys that were written as
    // JSON.
    static nlohmann::json Stored(const char* key) {
        return nlohmann::json::parse(PlayerPrefs::GetString(key));
    }
};

TEST_F(ExtendedPrefsTest, BoolsLiveInTheIntegerSlotAndOnlyOneIsTrue) {
    struct Case {
        int stored;
        bool expected;
    };
    // Only 1 reads as true; 2 and -1 do not. The second read passes true as the default to show
    // that a default applies to a missing key, not to an odd value.
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        PlayerPrefs::SetInt("Flag", c.stored);
        EXPECT_EQ(ExtendedPrefs::GetBool("Flag"), c.expected) << c.stored;
        EXPECT_EQ(ExtendedPrefs::GetBool("Flag", true), c.expected) << c.stored;
    }
    EXPECT_TRUE(ExtendedPrefs::GetBool("Missing", true));
    EXPECT_FALSE(ExtendedPrefs::GetBool("Missing"));
    ExtendedPrefs::SetBool("Tutorial", true);
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial"), 1);
    ExtendedPrefs::SetBool("Tutorial", false);
    // The default of 7 would show up if SetBool had removed the key; 0 proves that a value was
    // stored.
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial", 7), 0);
}

TEST_F(ExtendedPrefsTest, MissingKeysGiveTheTypedDefaults) {
    // The default rotation is the identity with w = 1, not four zeros, which would be no rotation
    // at all.
    EXPECT_EQ(ExtendedPrefs::GetQuaternion("None"), Quaternion(0.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(ExtendedPrefs::GetColor("None"), Color(0.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(ExtendedPrefs::GetVector3("None"), Vector3(0.f, 0.f, 0.f));
    EXPECT_EQ(ExtendedPrefs::GetVector4("None", Vector4(1.f, 2.f, 3.f, 4.f)),
              Vector4(1.f, 2.f, 3.f, 4.f));
    EXPECT_TRUE(ExtendedPrefs::GetList<int>("None").empty());
    EXPECT_EQ(ExtendedPrefs::GetList<int>("None", {3, 1, 2}), (std::vector<int>{3, 1, 2}));
    EXPECT_FALSE(PlayerPrefs::HasKey("None"));  // reads write nothing
    // A missing key is an ordinary case and logs nothing, unlike text that is there but cannot be
    // read.
    EXPECT_TRUE(Debug::Recorded().empty());
}

TEST_F(ExtendedPrefsTest, ValuesReadBackBitForBitWithTheirMemberNames) {
    // Each value strains the text form in some way: many digits, a negative zero, the largest
    // float, the smallest subnormal. The literal 16777217 is 2^24 + 1, which a float cannot hold,
    // so 16777216 is what gets stored.
    const float awkward[] = {0.1f,
                             -0.f,
                             1e-38f,
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::denorm_min(),
                             16777217.f,
                             -123.456f};
    for (float f : awkward) {
        ExtendedPrefs::SetVector2("V2", {f, -f});
        ExtendedPrefs::SetVector3("V3", {f, 1.f, f});
        ExtendedPrefs::SetVector4("V4", {f, 2.f, 3.f, f});
        ExtendedPrefs::SetColor("C", {f, 0.5f, 0.25f, f});
        ExtendedPrefs::SetQuaternion("Q", Quaternion(f, 0.f, 0.f, 0.7f));
        Vector2 v2 = ExtendedPrefs::GetVector2("V2");
        Vector3 v3 = ExtendedPrefs::GetVector3("V3");
        Vector4 v4 = ExtendedPrefs::GetVector4("V4");
        Color c = ExtendedPrefs::GetColor("C");
        Quaternion q = ExtendedPrefs::GetQuaternion("Q");
        // Equality treats -0 and 0 as the same, so the sign needs its own check.
        EXPECT_EQ(std::signbit(v2.x), std::signbit(f));
        EXPECT_TRUE(v2.x == f && v2.y == -f && v3.x == f && v3.z == f && v4.x == f && v4.w == f &&
                    c.r == f && c.a == f && q.x == f && q.w == 0.7f)
            << f;
    }
    // The names are listed alphabetically because the JSON object keeps its keys sorted: w comes
    // before x, and a colour reads a, b, g, r.
    const std::pair<const char*, std::vector<std::string>> members[] = {
        {"V2", {"x", "y"}},          {"V3", {"x", "y", "z"}},     {"V4", {"w", "x", "y", "z"}},
        {"C", {"a", "b", "g", "r"}}, {"Q", {"w", "x", "y", "z"}},
    };
    for (const auto& [key, names] : members) {
        std::vector<std::string> found;
        // A named value is needed: items() refers to the object it is called on, and a temporary
        // would be gone before the loop ran.
        const nlohmann::json stored = Stored(key);
        for (const auto& [name, value] : stored.items())
            found.push_back(name);
        EXPECT_EQ(found, names) << key;
    }
}

TEST_F(ExtendedPrefsTest, ListsAreWrappedInTheirOneMemberAndKeepTheirOrder) {
    std::vector<Vector3> points{{1, 2, 3}, {-4, 5.5f, 0}, {0, 0, 0}};
    ExtendedPrefs::SetList("Path", points);
    nlohmann::json stored = Stored("Path");
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored["list"][1], (nlohmann::json{{"x", -4.f}, {"y", 5.5f}, {"z", 0.f}}));
    EXPECT_EQ(ExtendedPrefs::GetList<Vector3>("Path"), points);

    ExtendedPrefs::SetList<std::string>("Names", {"b", "a", "b"});
    // Compares the exact text: no spaces, order kept, and the repeated "b" still there.
    EXPECT_EQ(PlayerPrefs::GetString("Names"), R"({"list":["b","a","b"]})");
    ExtendedPrefs::SetList<bool>("Flags", {true, false});
    // std::vector<bool> hands out proxies instead of references to its elements, so it gets a
    // check of its own.
    EXPECT_EQ(ExtendedPrefs::GetList<bool>("Flags"), (std::vector<bool>{true, false}));
}

TEST_F(ExtendedPrefsTest, RecordsRoundTripThroughTheirOwnFields) {
    Spawn s{"Beetle", {1.5f, 0.f, -2.f}, 3};
    ExtendedPrefs::SetObject("Spawn", s);
    EXPECT_EQ(ExtendedPrefs::GetObject<Spawn>("Spawn"), s);
    EXPECT_EQ(Stored("Spawn")["position"]["z"], -2.f);
    // With no default given, a missing record is a default-constructed one; for an int that means
    // 0.
    EXPECT_EQ(ExtendedPrefs::GetObject<Spawn>("Other"), Spawn{});
    EXPECT_EQ(ExtendedPrefs::GetObject<int>("Int"), 0);
}

TEST_F(ExtendedPrefsTest, UnreadableStoredTextGivesTheDefaultWarnsAndKeepsTheText) {
    const Vector3 fallback{9.f, 9.f, 9.f};
    struct Case {
        const char* key;
        const char* text;
    };
    // Every case has its own key, so a warning left by an earlier case cannot satisfy a later one.
    // 1e300 fits a double but not a float, while 1e400 fits neither.
    const Case cases[] = {
        {"NotJson", "{x:1"},
        {"BareArray", "[1,2,3]"},
        {"MissingMember", R"({"x":1,"y":2})"},
        {"WrongKind", R"({"x":"1","y":2,"z":3})"},
        {"NullMember", R"({"x":null,"y":2,"z":3})"},
        {"Empty", ""},
        {"BeyondFloat", R"({"x":1e300,"y":2,"z":3})"},
        {"BeyondDouble", R"({"x":1e400,"y":2,"z":3})"},
    };
    for (const Case& c : cases) {
        PlayerPrefs::SetString(c.key, c.text);
        EXPECT_EQ(ExtendedPrefs::GetVector3(c.key, fallback), fallback) << c.key;
        EXPECT_TRUE(Warned(c.key)) << c.key;
        // The read must not overwrite or delete what it could not understand.
        EXPECT_EQ(PlayerPrefs::GetString(c.key), c.text) << c.key;
    }
    PlayerPrefs::SetString("ListAsArray", "[1,2]");
    EXPECT_EQ(ExtendedPrefs::GetList<int>("ListAsArray", {5}), (std::vector<int>{5}));
    PlayerPrefs::SetString("ListOfText", R"({"list":["a"]})");
    EXPECT_TRUE(ExtendedPrefs::GetList<int>("ListOfText").empty());
    // Numbers an int cannot hold read as no value, never as whatever a cast makes of them.
    for (const char* text : {R"({"list":[1, 3e9]})", R"({"list":[1e300]})",
                             R"({"list":[-2147483649.5]})", R"({"list":[1e400]})"}) {
        PlayerPrefs::SetString("HugeInts", text);
        // One bad element rejects the whole list: [1, 3e9] gives {7} and not {1}, because 3e9 is
        // above the int limit of 2147483647.
        EXPECT_EQ(ExtendedPrefs::GetList<int>("HugeInts", {7}), (std::vector<int>{7})) << text;
    }
    // 2.0 is written as a fraction but is whole and in range, so it reads as 2.
    PlayerPrefs::SetString("HugeInts", R"({"list":[1, 2.0, -3]})");
    EXPECT_EQ(ExtendedPrefs::GetList<int>("HugeInts"), (std::vector<int>{1, 2, -3}));
    // Written as an integer: the text read falls back to the default's text.
    PlayerPrefs::SetInt("IntKey", 4);
    EXPECT_EQ(ExtendedPrefs::GetColor("IntKey", Color::red()), Color::red());
}

TEST_F(ExtendedPrefsTest, ValuesJsonCannotHoldAreRefusedAndTheOldValueStays) {
    ExtendedPrefs::SetVector3("Pos", {1.f, 2.f, 3.f});
    // Left to itself the JSON library writes NaN and infinity as null, which would replace a good
    // value with text that no longer reads back.
    ExtendedPrefs::SetVector3("Pos", {std::nanf(""), 0.f, 0.f});
    ExtendedPrefs::SetList<float>("Pos", {std::numeric_limits<float>::infinity()});
    // All refused writes aim at the key holding the vector, so if one of them got through, the
    // vector read below would fail.
    ExtendedPrefs::SetObject<std::string>("Pos", "\xff\xfe");  // not UTF-8
    EXPECT_EQ(ExtendedPrefs::GetVector3("Pos"), Vector3(1.f, 2.f, 3.f));
    EXPECT_TRUE(Warned("Pos"));
}
}  // namespace
