#pragma once
// The rich-text tags texts may carry: <b>…</b>, <i>…</i>, <color=#RRGGBB[AA]|name>…</color> and
// <size=N>…</size>. A tag is always treated whole: it is never cut, counted or typed out
// letter by letter. Anything else in angle brackets, and a closing tag with nothing open to
// close, is plain text.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

class RichText {
public:
    // A stretch of text with one style.
    struct Run {
        std::string text;
        Color color;
        bool bold = false;
        bool italic = false;
        int size = 0;  // 0: the text's own font size
    };
    // Splits into styled runs; untagged parts use the base colour.
    static std::vector<Run> Parse(std::string_view text, Color baseColor = Color::white());
    // The text without its tags: what shows, for measuring and comparing.
    static std::string Strip(std::string_view text);
    // Characters that show (UTF-8 code points), tags excluded.
    static size_t VisibleLength(std::string_view text);
    // The first `count` visible characters with every tag met on the way kept whole, and the
    // tags still open at the cut closed, so a text typed out letter by letter stays well formed.
    static std::string Prefix(std::string_view text, size_t count);
    // The same, written over `out` (its storage reused: a typewriter calls it every frame).
    static void Prefix(std::string_view text, size_t count, std::string& out);
};
