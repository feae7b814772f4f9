#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

namespace {
TEST(RichTextTest, StripRemovesOnlyRealTags) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"<color=#ff0000>Eat</color> the <b>bug</b>", "Eat the bug"},
        {"<size=40><i>big</i></size>", "big"},
        {"<color=red>x</color><color=\"#00FF0080\">y</color>", "xy"},
        {"a < b > c", "a < b > c"},  // not a tag
        {"</b>stray", "</b>stray"},  // nothing open to close
        {"<color=nope>x</color>", "<color=nope>x</color>"},
        {"<size=0>x</size>", "<size=0>x</size>"},
        {"<b>unclosed", "unclosed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichText::Strip(c.in), c.out) << c.in;
    // A NUL inside a tag makes it plain text: the checks must see the whole value.
    const std::string nulSize("<size=12\0junk>x", 16);
    EXPECT_EQ(RichText::Strip(nulSize), nulSize);
    const std::string nulColor("<color=red\0x>y</color>", 23);
    EXPECT_EQ(RichText::Strip(nulColor), nulColor);
}

TEST(RichTextTest, BrokenUtf8NeverSwallowsATag) {
    // Each bad byte is one letter; the closing tag that Prefix appends and the tags that follow
    // stay whole.
    struct Case {
        std::string text;
        size_t count;
        std::string prefix;
        size_t visible;
    };
    const Case cases[] = {
        {"<b>a\xF0</b>z", 2, "<b>a\xF0</b>", 3},
        {"<b>\xE2\x82</b>", 5, "<b>\xE2\x82</b>", 2},
        {"<i>\xC3", 1, "<i>\xC3</i>", 1},
        {"\x80\xBF<b>x</b>", 3, "\x80\xBF<b>x</b>", 3},
        {"<b>\xF0\x9F\x90\x9B!</b>", 1, "<b>\xF0\x9F\x90\x9B</b>", 2},  // a bug: one letter
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RichText::Prefix(c.text, c.count), c.prefix) << c.text;
        EXPECT_EQ(RichText::VisibleLength(c.text), c.visible) << c.text;
        EXPECT_EQ(RichText::Strip(c.text).find('<'), std::string::npos) << c.text;
    }
}

TEST(RichTextTest, PrefixTypesLettersAndKeepsTagsWhole) {
    const char* text = "Hi <color=#ff0000>ré</color>d!";
    EXPECT_EQ(RichText::VisibleLength(text), 7u);
    struct Case {
        size_t count;
        const char* out;
    };
    const Case cases[] = {
        {0, ""},
        {3, "Hi "},
        {4, "Hi <color=#ff0000>r</color>"},
        {5, "Hi <color=#ff0000>ré</color>"},  // é is one letter of two bytes
        {6, "Hi <color=#ff0000>ré</color>d"},
        {99, "Hi <color=#ff0000>ré</color>d!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichText::Prefix(text, c.count), c.out) << c.count;
    EXPECT_EQ(RichText::Prefix("<b><i>ab</i></b>", 1), "<b><i>a</i></b>");
}

// Deep nesting, and a tag closed out of order in the middle of it: the prefix still closes
// exactly what is open, innermost first, and writing over a reused string leaves nothing behind.
TEST(RichTextTest, PrefixClosesDeeplyNestedTagsInOrder) {
    std::string open, close;
    for (int i = 0; i < 20; ++i) {
        open += i % 2 ? "<i>" : "<b>";
        close = (i % 2 ? "</i>" : "</b>") + close;
    }
    const std::string text = open + "xy" + close;
    EXPECT_EQ(RichText::Prefix(text, 1), open + "x" + close);
    // An early </b> closes the innermost <b> (the 19th tag), leaving 19 open around "y".
    const std::string skewed = open + "x</b>y" + close;
    std::string expected = open + "x</b>y";
    std::string rest;
    for (int i = 0; i < 20; ++i) {
        if (i == 18) continue;
        rest = (i % 2 ? "</i>" : "</b>") + rest;
    }
    std::string out = std::string(500, '#');
    RichText::Prefix(skewed, 2, out);
    EXPECT_EQ(out, expected + rest);
}

TEST(RichTextTest, ParseGivesStyledRuns) {
    auto runs =
        RichText::Parse("a<b>b<color=#0000ff>c</color></b><size=20>d</size>", Color::black());
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_FALSE(runs[0].bold);
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[1].color, Color::black());
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_EQ(runs[2].color, Color::blue());
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(runs[3].text, "d");
    EXPECT_EQ(runs[3].size, 20);
    EXPECT_FALSE(runs[3].bold);
}
}  // namespace
