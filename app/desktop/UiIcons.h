#pragma once
// The interface's icons, chosen by an Image's sprite id: glyphs of the icon font merged into the
// UI font atlas, and a few pictures drawn as vectors (coins, planets, the lizard, the vibration
// waves) that the font has no glyph for. An icon fills its rectangle's largest centred square.

#include <string_view>
#include <vector>

struct ImDrawList;
struct ImFont;
struct ImFontAtlas;
struct ImVec2;

class UiIcons {
public:
    // The icon font (Font Awesome 4), merged into the last font added to the atlas.
    static constexpr const char* kFontPath = CHITIN_ICON_FONT;

    enum class Art { None, Glyph, Coin, Planet, Lizard, Vibration };
    struct Icon {
        Art art = Art::None;
        unsigned codepoint = 0;  // for glyphs; Vibration draws the phone glyph too
    };

    // What a sprite id shows; Art::None for sprites that are not icons.
    static Icon Find(std::string_view sprite);
    // Every sprite id with an icon, for checks over content.
    static std::vector<std::string_view> Sprites();

    // Merges the glyphs every icon needs into the font added last; false when the icon font is
    // missing (glyph icons then fall back to a drawn badge with the icon's first letter).
    static bool MergeInto(ImFontAtlas* atlas, float size);

    // Draws `icon` centred in [lo, hi] in `color` (ImGui colour). `font` is the merged font.
    static void Draw(ImDrawList* list, ImFont* font, const Icon& icon, std::string_view sprite,
                     ImVec2 lo, ImVec2 hi, unsigned color);
};
