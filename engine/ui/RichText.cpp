/*
 * Reads a small tag markup in one forward pass that the public functions share. Walk splits the
 * text into tags that take effect and visible code points, and hands them to two callbacks; Strip,
 * VisibleLength, Prefix and Parse differ only in what their callbacks collect. ReadTag decides
 * whether a bracket starts a valid tag, and OpenTags tells Walk whether a closing tag has
 * something to close. Since they rely on the same pass, a count from VisibleLength matches the
 * characters that Prefix counts.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {
enum class TagKind { Bold, Italic, Color, Size };

// The tags open at a point of the text, innermost last. Kept inline: a typewriter asks for a
// prefix every frame, and nesting deeper than a few tags is rare enough to spill to the heap.
class OpenTags {
public:
    void Push(TagKind k) {
        // The first 16 tags live in the array and deeper ones in spill_, so spill_ holds n_ - 16
        // entries once n_ passes 16, and none before.
        if (n_ < inline_.size()) {
            inline_[n_] = k;
        } else {
            spill_.push_back(k);
        }
        ++n_;
    }
    // Closes the innermost open tag of this kind; false when none is open.
    bool Close(TagKind k) {
        for (size_t i = n_; i-- > 0;) {
            if (At(i) != k) continue;
            // Tags may overlap, so the one closed need not be the last: after <b><i></b> the
            // italic slides down one slot and stays open.
            for (size_t j = i; j + 1 < n_; ++j)
                Slot(j) = Slot(j + 1);
            --n_;
            // n_ is already reduced here. Going from 17 to 16 drops the single spilled entry;
            // going from 16 to 15 finds spill_ empty and must not pop.
            if (n_ >= inline_.size()) spill_.pop_back();
            return true;
        }
        return false;
    }
    size_t size() const { return n_; }
    TagKind At(size_t i) const {
        return i < inline_.size() ? inline_[i] : spill_[i - inline_.size()];
    }

private:
    TagKind& Slot(size_t i) { return i < inline_.size() ? inline_[i] : spill_[i - inline_.size()]; }

    std::array<TagKind, 16> inline_{};
    std::vector<TagKind> spill_;
    size_t n_ = 0;
};

struct Tag {
    TagKind kind;
    bool closing = false;
    std::string value;  // colour or size text
    size_t length = 0;  // bytes, brackets included
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips one pair of matching quotes, single or double; a lone or mismatched quote stays in the
// value, which then fails the colour or size check.
std::string Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return std::string(v);
}

std::optional<Color> ParseColor(const std::string& value) {
    Color c;
    // A '#' value that FromHex refuses falls through to the names, matches none of them and ends
    // as no colour.
    if (!value.empty() && value[0] == '#' && Color::FromHex(value.c_str(), c)) return c;
    static const std::pair<const char*, Color> kNames[] = {
        {"aqua", {0.f, 1.f, 1.f}},
        {"black", {0.f, 0.f, 0.f}},
        {"blue", {0.f, 0.f, 1.f}},
        {"brown", {0.647f, 0.165f, 0.165f}},
        {"cyan", {0.f, 1.f, 1.f}},
        {"darkblue", {0.f, 0.f, 0.627f}},
        {"fuchsia", {1.f, 0.f, 1.f}},
        {"green", {0.f, 0.502f, 0.f}},
        {"grey", {0.502f, 0.502f, 0.502f}},
        {"lightblue", {0.678f, 0.847f, 0.902f}},
        {"lime", {0.f, 1.f, 0.f}},
        {"magenta", {1.f, 0.f, 1.f}},
        {"maroon", {0.502f, 0.f, 0.f}},
        {"navy", {0.f, 0.f, 0.502f}},
        {"olive", {0.502f, 0.502f, 0.f}},
        {"orange", {1.f, 0.647f, 0.f}},
        {"purple", {0.502f, 0.f, 0.502f}},
        {"red", {1.f, 0.f, 0.f}},
        {"silver", {0.753f, 0.753f, 0.753f}},
        {"teal", {0.f, 0.502f, 0.502f}},
        {"white", {1.f, 1.f, 1.f}},
        {"yellow", {1.f, 1.f, 0.f}},
    };
    std::string lower = Lower(value);
    for (const auto& [name, color] : kNames) {
        if (lower == name) return color;
    }
    return std::nullopt;
}

// Longer is never a tag; the bound keeps a text full of '<' from being scanned to its end
// once per bracket.
constexpr size_t kMaxTagLength = 64;

// A recognised tag starting at text[at] ('<'), or nothing.
std::optional<Tag> ReadTag(std::string_view text, size_t at) {
    // The search window includes both brackets, so the longest possible tag is 64 bytes in all.
    size_t end = text.substr(at, kMaxTagLength).find('>');
    if (end == std::string_view::npos) return std::nullopt;
    // Makes the position absolute. For <b> at 5, '>' is found at 2 and end becomes 7, so the body
    // is the one byte at 6 and the length is 3.
    end += at;
    std::string_view body = text.substr(at + 1, end - at - 1);
    // A NUL would end the value early for the checks below, which read it as a C string.
    if (body.find('\0') != std::string_view::npos) return std::nullopt;
    Tag t;
    t.length = end - at + 1;
    if (!body.empty() && body[0] == '/') {
        t.closing = true;
        body.remove_prefix(1);
    }
    std::string name = Lower(body.substr(0, body.find('=')));
    std::string value = body.find('=') == std::string_view::npos
                            ? std::string()
                            : Unquote(body.substr(body.find('=') + 1));
    if (name == "b" && value.empty()) {
        t.kind = TagKind::Bold;
    } else if (name == "i" && value.empty()) {
        t.kind = TagKind::Italic;
    } else if (name == "color" && (t.closing ? value.empty() : ParseColor(value).has_value())) {
        t.kind = TagKind::Color;
    } else if (name == "size") {
        t.kind = TagKind::Size;
        if (!t.closing) {
            char* stop = nullptr;
            long n = std::strtol(value.c_str(), &stop, 10);
            // The whole value must be a number from 1 to 1000: "24px" stops at 'p' and is refused.
            // An overflowing number comes back from strtol as a huge or negative one and fails the
            // range.
            if (value.empty() || *stop != '\0' || n <= 0 || n > 1000) return std::nullopt;
        } else if (!value.empty()) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    t.value = value;
    return t;
}

// Bytes of the UTF-8 code point at text[i]. A byte that does not start a well-formed sequence
// counts as one character on its own, so it can never swallow the '<' of a tag after it.
size_t CodePointLength(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t n = 1;
    // Other lead values, such as a stray continuation byte or 0xC0, keep the length of 1.
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
    }
    if (i + n > text.size()) return 1;
    for (size_t k = 1; k < n; ++k) {
        // Following bytes must look like 10xxxxxx. With 0xE2 right before "<b>", the '<' fails
        // this, so 0xE2 counts alone and the tag is still found.
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

// Walks the text: `onTag(tag, raw)` for tags that take effect, `onChar(raw)` per visible code
// point; either may return false to stop.
template <class OnTag, class OnChar>
void Walk(std::string_view text, OnTag&& onTag, OnChar&& onChar) {
    OpenTags open;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            if (auto tag = ReadTag(text, i)) {
                bool effective = true;
                if (tag->closing) {
                    // Without a match the '<' goes out as an ordinary character and the scan
                    // resumes one byte later, so a lone "</b>" counts as four visible characters.
                    effective = open.Close(tag->kind);  // nothing to close: plain text
                } else {
                    open.Push(tag->kind);
                }
                if (effective) {
                    // Callbacks see a closing tag only when it matched an open one, so the state
                    // they keep stays in step with the stack here.
                    if (!onTag(*tag, text.substr(i, tag->length))) return;
                    i += tag->length;
                    continue;
                }
            }
        }
        const size_t n = CodePointLength(text, i);
        if (!onChar(text.substr(i, n))) return;
        i += n;
    }
}

const char* CloseTagFor(TagKind k) {
    switch (k) {
        case TagKind::Bold:
            return "</b>";
        case TagKind::Italic:
            return "</i>";
        case TagKind::Color:
            return "</color>";
        case TagKind::Size:
            return "</size>";
    }
    return "";
}
}  // namespace

std::string RichText::Strip(std::string_view text) {
    std::string out;
    Walk(
        text, [](const Tag&, std::string_view) { return true; },
        [&](std::string_view c) {
            out.append(c);
            return true;
        });
    return out;
}

size_t RichText::VisibleLength(std::string_view text) {
    size_t n = 0;
    Walk(
        text, [](const Tag&, std::string_view) { return true; },
        [&](std::string_view) {
            ++n;
            return true;
        });
    return n;
}

std::string RichText::Prefix(std::string_view text, size_t count) {
    std::string out;
    Prefix(text, count, out);
    return out;
}

void RichText::Prefix(std::string_view text, size_t count, std::string& out) {
    // The text must not be a view into out, which is emptied before the text is read.
    out.clear();
    OpenTags open;
    size_t shown = 0;
    // The character callback appends before it compares, so a count of zero would still let one
    // character through.
    if (count == 0) return;
    Walk(
        text,
        [&](const Tag& t, std::string_view raw) {
            out.append(raw);
            if (t.closing) {
                open.Close(t.kind);
            } else {
                open.Push(t.kind);
            }
            return true;
        },
        [&](std::string_view c) {
            out.append(c);
            // Stops right after the last wanted character, before any tag behind it is read.
            // "<b>Hi</b>!" with count 1 collects "<b>H", and the loop below adds "</b>".
            return ++shown < count;
        });
    // Closes from the innermost outwards, so the added tags nest properly.
    for (size_t i = open.size(); i-- > 0;)
        out += CloseTagFor(open.At(i));
}

std::vector<RichText::Run> RichText::Parse(std::string_view text, Color baseColor) {
    std::vector<Run> runs;
    // The base entry is never popped, so back() is valid whatever the tags do; the 0 in sizes
    // works the same way.
    std::vector<Color> colors{baseColor};
    std::vector<int> sizes{0};
    int bold = 0, italic = 0;
    auto current = [&] {
        Run r;
        r.color = colors.back();
        r.bold = bold > 0;
        r.italic = italic > 0;
        r.size = sizes.back();
        return r;
    };
    Walk(
        text,
        [&](const Tag& t, std::string_view) {
            switch (t.kind) {
                case TagKind::Bold:
                    // Counts depth rather than setting a flag, so the inner </b> of two nested
                    // bold tags does not end the outer one.
                    bold += t.closing ? -1 : 1;
                    break;
                case TagKind::Italic:
                    italic += t.closing ? -1 : 1;
                    break;
                case TagKind::Color:
                    if (t.closing) {
                        if (colors.size() > 1) colors.pop_back();
                    } else {
                        colors.push_back(*ParseColor(t.value));
                    }
                    break;
                case TagKind::Size:
                    if (t.closing) {
                        if (sizes.size() > 1) sizes.pop_back();
                    } else {
                        // ReadTag has already limited the value to 1 to 1000, so atoi cannot fail
                        // or overflow here.
                        sizes.push_back(std::atoi(t.value.c_str()));
                    }
                    break;
            }
            return true;
        },
        [&](std::string_view c) {
            // Runs start at characters, not at tags: "a<b></b>c" stays one run "ac", and a text
            // holding only tags gives no runs.
            Run style = current();
            if (runs.empty() || runs.back().color != style.color ||
                runs.back().bold != style.bold || runs.back().italic != style.italic ||
                runs.back().size != style.size) {
                runs.push_back(style);
            }
            runs.back().text.append(c);
            return true;
        });
    return runs;
}
