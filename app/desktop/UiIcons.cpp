/*
 * Maps sprite ids to icons and paints them into an ImGui draw list. One constant table drives
 * everything: Find looks an id up, Sprites lists the ids, and MergeInto bakes the table's code
 * points into the font atlas. Draw then paints either vector art or the baked glyph, falling back
 * to a lettered ring when the glyph is absent. MergeInto has to run after a font is added and
 * before the atlas is built, or glyph icons end up as badges.
 */
#include "app/desktop/UiIcons.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <string>

namespace {
// One row per sprite id. Code point 0 marks pure vector art, which asks nothing of the font;
// Vibration has a code point as well because arcs are drawn around a glyph.
struct UiIconEntry {
    std::string_view sprite;
    UiIcons::Art art;
    unsigned codepoint;
};

// Font Awesome 4.7 code points. The older sprite ids of shipped content map to the same icons.
constexpr UiIconEntry kUiIconTable[] = {
    {"coin", UiIcons::Art::Coin, 0},
    {"coin_dot", UiIcons::Art::Coin, 0},
    {"icon_coin", UiIcons::Art::Coin, 0},
    {"planet", UiIcons::Art::Planet, 0},
    {"icon_planet", UiIcons::Art::Planet, 0},
    {"lizard", UiIcons::Art::Lizard, 0},
    {"icon_lizard", UiIcons::Art::Lizard, 0},
    {"icon_vibration", UiIcons::Art::Vibration, 0xf10b},
    {"ad_video", UiIcons::Art::Glyph, 0xf03d},
    {"ad_badge", UiIcons::Art::Glyph, 0xf03d},
    {"icon_ad", UiIcons::Art::Glyph, 0xf03d},
    {"upgrade_speed", UiIcons::Art::Glyph, 0xf0e4},
    {"icon_speed", UiIcons::Art::Glyph, 0xf0e4},
    {"upgrade_insect", UiIcons::Art::Glyph, 0xf188},
    {"icon_evolve", UiIcons::Art::Glyph, 0xf188},
    {"lock_circle", UiIcons::Art::Glyph, 0xf023},
    {"icon_lock", UiIcons::Art::Glyph, 0xf023},
    {"icon_settings", UiIcons::Art::Glyph, 0xf013},
    {"icon_close", UiIcons::Art::Glyph, 0xf00d},
    {"icon_play", UiIcons::Art::Glyph, 0xf04b},
    {"icon_sound", UiIcons::Art::Glyph, 0xf028},
    {"icon_sound_off", UiIcons::Art::Glyph, 0xf026},
    {"star_passive", UiIcons::Art::Glyph, 0xf006},
    {"star_active", UiIcons::Art::Glyph, 0xf005},
    {"icon_star", UiIcons::Art::Glyph, 0xf005},
    {"hand_circle", UiIcons::Art::Glyph, 0xf25a},
    {"icon_hand", UiIcons::Art::Glyph, 0xf25a},
    {"icon_gift", UiIcons::Art::Glyph, 0xf06b},
    {"icon_trophy", UiIcons::Art::Glyph, 0xf091},
    {"icon_check", UiIcons::Art::Glyph, 0xf00c},
    {"icon_heart", UiIcons::Art::Glyph, 0xf004},
    {"icon_menu", UiIcons::Art::Glyph, 0xf0c9},
    {"icon_refresh", UiIcons::Art::Glyph, 0xf021},
    {"icon_home", UiIcons::Art::Glyph, 0xf015},
    {"icon_race", UiIcons::Art::Glyph, 0xf11e},
    {"icon_gallery", UiIcons::Art::Glyph, 0xf03e},
    {"icon_world", UiIcons::Art::Glyph, 0xf0ac},
    {"icon_bolt", UiIcons::Art::Glyph, 0xf0e7},
    {"icon_bomb", UiIcons::Art::Glyph, 0xf1e2},
    {"icon_shield", UiIcons::Art::Glyph, 0xf132},
    {"icon_privacy", UiIcons::Art::Glyph, 0xf132},
    {"icon_no_ads", UiIcons::Art::Glyph, 0xf05e},
};

// Ranges are read when the atlas builds, so they live as long as the program.
ImVector<ImWchar>& UiIconRanges() {
    // Filled on the first call and left alone afterwards: the atlas keeps the pointer it is given,
    // so a later resize would leave it dangling. Ids sharing a code point add it once, as the
    // builder keeps a set.
    static ImVector<ImWchar> ranges;
    if (ranges.empty()) {
        ImFontGlyphRangesBuilder builder;
        for (const UiIconEntry& e : kUiIconTable)
            if (e.codepoint) builder.AddChar(static_cast<ImWchar>(e.codepoint));
        builder.BuildRanges(&ranges);
    }
    return ranges;
}

ImU32 UiIconShade(ImU32 color, float k) {
    auto ch = [&](int shift) {
        const float v = static_cast<float>((color >> shift) & 0xff) * k;
        return static_cast<ImU32>(std::clamp(v, 0.f, 255.f)) << shift;
    };
    return ch(IM_COL32_R_SHIFT) | ch(IM_COL32_G_SHIFT) | ch(IM_COL32_B_SHIFT) |
           (color & (0xffu << IM_COL32_A_SHIFT));
}

// White at a share of the colour's own alpha.
ImU32 UiIconGlint(ImU32 color, float share) {
    const float a = static_cast<float>((color >> IM_COL32_A_SHIFT) & 0xff) * share;
    return IM_COL32(255, 255, 255, static_cast<int>(a));
}

// ImGui 1.86 has no ellipses: points along one, from angle a0 to a1 (screen radians).
void UiIconEllipsePath(ImDrawList* list, ImVec2 c, float rx, float ry, float a0, float a1) {
    // Adds 25 points to the list's current path and draws nothing, so the caller must finish with
    // PathStroke or PathFillConvex, which also clear the path for the next shape.
    const int n = 24;
    for (int i = 0; i <= n; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / n;
        list->PathLineTo(ImVec2(c.x + std::cos(a) * rx, c.y + std::sin(a) * ry));
    }
}

void UiIconEllipseFilled(ImDrawList* list, ImVec2 c, float rx, float ry, ImU32 color) {
    // Growing angles run clockwise on a y-down screen, the winding ImGui expects of filled shapes
    // for its edge smoothing.
    UiIconEllipsePath(list, c, rx, ry, 0.f, 6.2831853f);
    list->PathFillConvex(color);
}

// Code points of the icon font are all below U+10000: three bytes at most.
void UiIconUtf8(unsigned c, char out[5]) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c), out[1] = 0;
    } else if (c < 0x800) {
        out[0] = static_cast<char>(0xc0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3f));
        out[2] = 0;
    } else {
        // Four bits, then six, then six: 0xf10b becomes the bytes ef 84 8b.
        out[0] = static_cast<char>(0xe0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out[2] = static_cast<char>(0x80 | (c & 0x3f));
        out[3] = 0;
    }
}

void UiIconCoin(ImDrawList* list, ImVec2 c, float r, ImU32 color) {
    const float line = std::max(1.f, r * 0.12f);
    // A darker disc set 8% lower peeks out underneath as the coin's rim; the face must come after
    // it.
    list->AddCircleFilled(ImVec2(c.x, c.y + r * 0.08f), r, UiIconShade(color, 0.62f), 32);
    list->AddCircleFilled(c, r * 0.96f, color, 32);
    list->AddCircle(c, r * 0.7f, UiIconShade(color, 0.78f), 32, line);
    // The coin's mark: a bar, so a coin never reads as a plain dot.
    list->AddRectFilled(ImVec2(c.x - r * 0.12f, c.y - r * 0.38f),
                        ImVec2(c.x + r * 0.12f, c.y + r * 0.38f), UiIconShade(color, 0.78f),
                        r * 0.1f);
    list->AddCircleFilled(ImVec2(c.x - r * 0.42f, c.y - r * 0.42f), r * 0.13f,
                          UiIconGlint(color, 0.7f), 12);
}

void UiIconPlanet(ImDrawList* list, ImVec2 c, float r, ImU32 color) {
    const ImU32 dark = UiIconShade(color, 0.7f);
    const ImU32 ring = UiIconShade(color, 1.35f);
    // The back half of the ring, the ball, then the front half over it.
    UiIconEllipsePath(list, c, r, r * 0.3f, 3.14159265f, 6.2831853f);
    list->PathStroke(ring, 0, std::max(1.f, r * 0.1f));
    list->AddCircleFilled(c, r * 0.72f, color, 40);
    // The dark disc sits low on the right and the next one, in the base colour, covers its upper
    // left, leaving a crescent of shade.
    list->AddCircleFilled(ImVec2(c.x + r * 0.2f, c.y + r * 0.16f), r * 0.5f, dark, 32);
    list->AddCircleFilled(ImVec2(c.x - r * 0.05f, c.y - r * 0.04f), r * 0.55f, color, 32);
    list->AddCircleFilled(ImVec2(c.x - r * 0.3f, c.y - r * 0.3f), r * 0.1f,
                          UiIconShade(color, 1.3f), 12);
    UiIconEllipsePath(list, c, r, r * 0.3f, 0.f, 3.14159265f);
    list->PathStroke(ring, 0, std::max(1.f, r * 0.1f));
}

void UiIconLizard(ImDrawList* list, ImVec2 c, float r, ImU32 color) {
    const ImU32 dark = UiIconShade(color, 0.6f);
    const float line = std::max(1.f, r * 0.14f);
    // Places points in units of r from the centre with y down, so the head lies at negative y and
    // the drawing scales with the icon.
    auto at = [&](float x, float y) { return ImVec2(c.x + x * r, c.y + y * r); };
    // Seen from above: a curling tail, four bent legs, the body and a head with two eyes.
    list->AddBezierCubic(at(0.f, 0.35f), at(0.f, 0.8f), at(0.55f, 0.95f), at(0.55f, 0.6f), color,
                         line * 1.2f, 16);
    for (float side : {-1.f, 1.f}) {
        for (float y : {-0.2f, 0.3f}) {
            list->AddLine(at(0.f, y), at(side * 0.42f, y - 0.05f), color, line);
            list->AddLine(at(side * 0.42f, y - 0.05f), at(side * 0.48f, y - 0.25f), color, line);
        }
    }
    // The body goes on after tail and legs because it hides their inner ends, which all start on
    // the centre line.
    UiIconEllipseFilled(list, at(0.f, 0.05f), r * 0.2f, r * 0.42f, color);
    list->AddCircleFilled(at(0.f, -0.52f), r * 0.22f, color, 20);
    list->AddCircleFilled(at(-0.1f, -0.6f), r * 0.06f, dark, 8);
    list->AddCircleFilled(at(0.1f, -0.6f), r * 0.06f, dark, 8);
}
}  // namespace

UiIcons::Icon UiIcons::Find(std::string_view sprite) {
    // Ids must match exactly, case included, and the first matching row wins.
    for (const UiIconEntry& e : kUiIconTable)
        if (e.sprite == sprite) return {e.art, e.codepoint};
    return {};
}

std::vector<std::string_view> UiIcons::Sprites() {
    std::vector<std::string_view> out;
    // The views point at string literals in the table, so they stay valid after the call.
    for (const UiIconEntry& e : kUiIconTable)
        out.push_back(e.sprite);
    return out;
}

bool UiIcons::MergeInto(ImFontAtlas* atlas, float size) {
    std::error_code ec;
    // Checked up front because ImGui treats a font file it cannot open as an error of its own,
    // whereas here it is an expected case.
    if (!atlas || !std::filesystem::exists(kFontPath, ec)) return false;
    ImFontConfig cfg;
    // Merging targets the font added last, so another font added in between would receive the
    // icons instead.
    cfg.MergeMode = true;
    cfg.PixelSnapH = true;
    // Gives narrow glyphs an advance of at least the full size, so icons take up even widths
    // within text.
    cfg.GlyphMinAdvanceX = size;
    return atlas->AddFontFromFileTTF(kFontPath, size, &cfg, UiIconRanges().Data) != nullptr;
}

void UiIcons::Draw(ImDrawList* list, ImFont* font, const Icon& icon, std::string_view sprite,
                   ImVec2 lo, ImVec2 hi, unsigned color) {
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    if (w <= 0.f || h <= 0.f || icon.art == Art::None) return;
    const ImVec2 c((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    const float r = std::min(w, h) * 0.5f;
    switch (icon.art) {
        case Art::Coin:
            UiIconCoin(list, c, r, color);
            return;
        case Art::Planet:
            UiIconPlanet(list, c, r, color);
            return;
        case Art::Lizard:
            UiIconLizard(list, c, r, color);
            return;
        default:
            break;
    }
    // The lookup without fallback returns null for a glyph that was not baked; the ordinary one
    // would hand back the font's replacement character and the badge would never show.
    const ImFontGlyph* glyph =
        font ? font->FindGlyphNoFallback(static_cast<ImWchar>(icon.codepoint)) : nullptr;
    if (glyph) {
        // Glyph boxes are in the baked size's pixels; scale the larger side to the square.
        const float gw = glyph->X1 - glyph->X0, gh = glyph->Y1 - glyph->Y0;
        // The larger side fills 1.8 r, or 90% of the square: for r = 20 a 30 × 24 glyph gets fit
        // 36 / 30 = 1.2. Vibration takes 1.1 r to leave room for its arcs, and the 1 guards
        // against an empty glyph box.
        const float fit = (icon.art == Art::Vibration ? 1.1f : 1.8f) * r / std::max({gw, gh, 1.f});
        const float size = font->FontSize * fit;
        // AddText positions the text origin, not the glyph box, so the box's scaled offset is
        // taken off to centre it.
        const float x = c.x - (glyph->X0 + gw * 0.5f) * fit;
        const float y = c.y - (glyph->Y0 + gh * 0.5f) * fit;
        char utf8[5] = {};
        UiIconUtf8(icon.codepoint, utf8);
        list->AddText(font, size, ImVec2(x, y), color, utf8);
    } else {
        // No icon font: a ringed badge with the icon's initial, never a bare square.
        list->AddCircle(c, r * 0.9f, color, 32, std::max(1.f, r * 0.12f));
        // The part after the last underscore supplies the letter: "icon_lock" gives L. An id
        // without one uses its own first letter, and one ending in an underscore leaves the ring
        // empty.
        std::string_view name =
            sprite.substr(sprite.rfind('_') == std::string_view::npos ? 0 : sprite.rfind('_') + 1);
        if (!name.empty() && font) {
            const char letter[2] = {
                static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))), 0};
            const ImVec2 t = font->CalcTextSizeA(r * 1.2f, FLT_MAX, 0.f, letter);
            list->AddText(font, r * 1.2f, ImVec2(c.x - t.x * 0.5f, c.y - t.y * 0.5f), color,
                          letter);
        }
    }
    if (icon.art == Art::Vibration) {
        // Buzz lines either side of the phone.
        const float line = std::max(1.f, r * 0.1f);
        for (float side : {-1.f, 1.f}) {
            // Two arcs a side, 0.6 radians above and below the horizontal. At 0.62 r and beyond
            // they clear the glyph, whose half size is 0.55 r. They are added around the fallback
            // badge too.
            for (float k : {0.62f, 0.85f}) {
                list->PathArcTo(c, r * k, side > 0 ? -0.6f : 3.14159265f - 0.6f,
                                side > 0 ? 0.6f : 3.14159265f + 0.6f, 10);
                list->PathStroke(color, 0, line);
            }
        }
    }
}
