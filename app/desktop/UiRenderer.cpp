/*
 * Paints the game's interface into an ImGui draw list. Draw collects the graphics from the event
 * system, puts world-space ones first from far to near, and takes each through Mapping into ImGui
 * units. Images become icons, portraits, countdown rings or filled fans, while texts go through
 * Layout and DrawText; navigation markers come last, over the rest. PointerDown records what a
 * press hit, and Draw compares that with the current pointer to show controls as pressed.
 * LoadFonts adds the faces and their icons to the atlas, so it has to run before the atlas is
 * built.
 */
#include "app/desktop/UiRenderer.h"

#include "app/desktop/UiIcons.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationMarker.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {
// The default look of controls: pressed ones darken, disabled ones fade.
constexpr float kPressedTint = 0.78f;
constexpr float kDisabledTint = 0.78f;
constexpr float kDisabledAlpha = 0.5f;

ImU32 ToU32(const Color& c, float alpha) {
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

bool UiContains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

ImFont* FontFor(const UiFonts& f, bool bold, bool italic) {
    // A style whose face did not load falls back to the regular one, then to ImGui's current font,
    // so missing bold or italic files change the look but callers still get a font.
    ImFont* pick = bold && italic ? f.boldItalic : bold ? f.bold : italic ? f.italic : f.regular;
    return pick ? pick : f.regular ? f.regular : ImGui::GetFont();
}

// Where world (or screen-pixel) points land in ImGui units, and how many ImGui units a unit of
// the graphic's own space spans (for text sizes).
struct Mapping {
    // True when points are in world space and need the camera; otherwise they are already screen
    // pixels.
    bool world = false;
    const Camera* camera = nullptr;
    // Framebuffer pixels per ImGui unit, on each axis.
    Vector2 scale{1.f, 1.f};
    float screenHeight = 1.f;
    // Added after the division by scale, so it is in ImGui units, not pixels.
    float offsetX = 0.f;

    // Flips y, as screen pixels count up from the bottom and ImGui counts down from the top: pixel
    // (200, 100) on a 1080-high screen at scale 2 lands at (100, 490). Returns false and leaves
    // `out` untouched for a world point with no camera or at or behind the camera plane.
    bool Map(const Vector3& p, ImVec2& out) const {
        Vector3 s = p;
        if (world) {
            if (!camera) return false;
            s = camera->WorldToScreenPoint(p);
            if (s.z <= 0.f) return false;
        }
        out = ImVec2(s.x / scale.x + offsetX, (screenHeight - s.y) / scale.y);
        return true;
    }
};

struct Piece {
    std::string text;
    ImFont* font;
    float size;
    ImU32 color;
    // Measured once in Layout and reused for wrapping, alignment and the pen's advance, so the
    // three agree.
    float width;
};
struct Line {
    std::vector<Piece> pieces;
    float width = 0.f;
    // Height of the tallest piece, in ImGui units with line spacing included.
    float height = 0.f;
};

// Word wrap within `maxWidth`; a word wider than the line gets a line of its own.
// `flat` draws every run in the base colour (a text's rim), whatever its colour tags say.
std::vector<Line> Layout(const Text& text, const Color& base, const UiFonts& fonts, float unitSize,
                         float maxWidth, float alpha, bool flat = false) {
    // Splits the text into styled runs and each run into tokens, then places tokens greedily from
    // left to right, opening a line when a word does not fit. Sizes and widths are in ImGui units,
    // since unitSize is applied to the font size before measuring.
    std::vector<RichText::Run> runs;
    if (text.richText) {
        runs = RichText::Parse(text.text, base);
    } else {
        // Size 0 means the run sets none, so the text's own size is used below.
        runs.push_back({text.text, base, false, false, 0});
    }
    const bool baseBold =
        text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
    const bool baseItalic =
        text.fontStyle == FontStyle::Italic || text.fontStyle == FontStyle::BoldAndItalic;
    const int baseSize = std::clamp(text.fontSize, 1, 500);

    // Starting with one line keeps lines.back() valid from the first token on, and callers get a
    // line even for empty text.
    std::vector<Line> lines(1);
    auto newLine = [&] { lines.emplace_back(); };
    for (const RichText::Run& run : runs) {
        ImFont* font = FontFor(fonts, baseBold || run.bold, baseItalic || run.italic);
        float size =
            static_cast<float>(run.size > 0 ? std::clamp(run.size, 1, 500) : baseSize) * unitSize;
        ImU32 color = ToU32(flat ? base : run.color, alpha);
        // DrawText and the wrap below repeat this formula to get a piece's height from its size.
        // The three must change together, or baselines and line heights drift apart.
        float lineHeight = size * text.lineSpacing * 1.17f;
        size_t i = 0;
        const std::string& s = run.text;
        while (i < s.size()) {
            if (s[i] == '\n') {
                // Set even when nothing was placed, so a blank line keeps its height.
                lines.back().height = std::max(lines.back().height, lineHeight);
                newLine();
                ++i;
                continue;
            }
            // A token: a run of spaces or a word.
            size_t j = i;
            // Only the space character separates words; a tab stays within one, and a line break
            // ends either kind of token.
            bool space = s[i] == ' ';
            while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space)
                ++j;
            std::string token = s.substr(i, j - i);
            i = j;
            float w = font->CalcTextSizeA(size, FLT_MAX, 0.f, token.c_str()).x;
            Line* line = &lines.back();
            // Spaces do not trigger a wrap, half a unit is allowed for rounding, and a word alone
            // on its line stays there however wide it is.
            if (!space && line->width + w > maxWidth + 0.5f && !line->pieces.empty()) {
                // A word split across styles ("<b>grow</b>!") wraps whole: the pieces glued to
                // this one go down with it, unless they are all the line has.
                auto isSpace = [](const Piece& p) {
                    return p.text.find_first_not_of(' ') == std::string::npos;
                };
                // Walks back to the last space. With a limit of 100 and pieces "big" 30, space 10,
                // "grow" 50, adding "!" 15 makes 105: "grow" is carried, the space dropped, the
                // old line ends at 30 and the new one holds "grow!" at 65.
                size_t glued = line->pieces.size();
                while (glued > 0 && !isSpace(line->pieces[glued - 1]))
                    --glued;
                std::vector<Piece> carried;
                // Zero means the whole line is one unbroken word. Carrying it would leave an empty
                // line behind, so it stays and only the new piece moves down.
                if (glued > 0) {
                    carried.assign(line->pieces.begin() + static_cast<long>(glued),
                                   line->pieces.end());
                    for (const Piece& p : carried)
                        line->width -= p.width;
                    line->pieces.resize(glued);
                }
                // Trailing spaces do not count toward a wrapped line's width.
                while (!line->pieces.empty() && isSpace(line->pieces.back())) {
                    line->width -= line->pieces.back().width;
                    line->pieces.pop_back();
                }
                newLine();
                // newLine may reallocate the vector, so the old pointer must be fetched again
                // before use.
                line = &lines.back();
                for (Piece& p : carried) {
                    line->width += p.width;
                    line->height = std::max(line->height, p.size * text.lineSpacing * 1.17f);
                    line->pieces.push_back(std::move(p));
                }
            }
            // Lines after the first drop leading spaces, whether they began by wrapping or at a
            // line break; on the first they remain as an indent.
            if (space && line->pieces.empty() && lines.size() > 1) continue;
            line->pieces.push_back({token, font, size, color, w});
            line->width += w;
            line->height = std::max(line->height, lineHeight);
        }
        // Gives a line that received no pieces its height too, such as the one after a closing
        // line break or that of an empty run.
        lines.back().height = std::max(lines.back().height, lineHeight);
    }
    return lines;
}

void DrawText(ImDrawList* list, const Text& text, const Color& base, const UiFonts& fonts,
              const ImVec2& min, const ImVec2& max, float unitSize, float alpha,
              bool flat = false) {
    const float width = max.x - min.x;
    std::vector<Line> lines =
        Layout(text, base, fonts, unitSize, std::max(width, 1.f), alpha, flat);
    float total = 0.f;
    for (const Line& l : lines)
        total += l.height;
    int a = static_cast<int>(text.alignment);
    // Alignment values run row by row through a 3 × 3 grid: 5 gives column 2 and row 1, right and
    // middle.
    int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // Text taller than its box is not cut: upper alignment spills downwards, lower upwards, and
    // middle both ways.
    float y = row == 0 ? min.y : row == 1 ? (min.y + max.y - total) * 0.5f : max.y - total;
    for (const Line& l : lines) {
        float x = column == 0   ? min.x
                  : column == 1 ? (min.x + max.x - l.width) * 0.5f
                                : max.x - l.width;
        for (const Piece& p : l.pieces) {
            // Pieces share the line's baseline: smaller ones sit lower in a tall line.
            float drop = (l.height - p.size * text.lineSpacing * 1.17f);
            list->AddText(p.font, p.size, ImVec2(x, y + drop), p.color, p.text.c_str(),
                          p.text.c_str() + p.text.size());
            x += p.width;
        }
        y += l.height;
    }
}

// A fan from the first point; every shape the images give is one (rectangles included).
void FillFan(ImDrawList* list, const std::vector<ImVec2>& pts, ImU32 color) {
    // Also makes an empty shape harmless, which is what Draw passes for an image it has already
    // painted as an icon or portrait.
    if (pts.size() < 3) return;
    const int tris = static_cast<int>(pts.size()) - 2;
    // Each PrimVtx below writes one index and one vertex, so the reserved counts must be exactly
    // three of both per triangle. A 30-point outline makes 28 triangles and reserves 84.
    list->PrimReserve(tris * 3, tris * 3);
    // The atlas's white pixel leaves the vertex colour unchanged, and staying on the font texture
    // lets fans and text share a draw call.
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    for (int i = 0; i < tris; ++i) {
        list->PrimVtx(pts[0], uv, color);
        list->PrimVtx(pts[i + 1], uv, color);
        list->PrimVtx(pts[i + 2], uv, color);
    }
}

// Gallery pictures named "insect_NN": a small drawing of form NN seen from above, its body in
// the picture's colour with more segments for later forms, legs, antennae and eyes, so a tile
// shows the form and not a coloured square.
void DrawInsectPortrait(ImDrawList* list, ImVec2 lo, ImVec2 hi, int form, const Color& body,
                        float alpha) {
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    if (w <= 0.f || h <= 0.f) return;
    const float cx = (lo.x + hi.x) * 0.5f;
    // Integer division adds a segment every 7 forms: form 1 gives 3, form 14 gives 5 and form 35
    // gives 8. Numbers outside 1 to 35 are clamped.
    const int segments = 3 + std::clamp(form, 1, 35) / 7;  // 3 .. 8
    const float unit = std::min(w, h);
    const float headR = unit * 0.14f;
    // The segments share 78% of the height less the head's diameter, so a longer body packs them
    // closer instead of outgrowing the tile.
    const float step = (h * 0.78f - headR * 2.f) / static_cast<float>(segments);
    const ImU32 fill = ToU32(body, alpha);
    const ImU32 dark = ToU32(Color(body.r * 0.45f, body.g * 0.45f, body.b * 0.45f, body.a), alpha);
    const float headY = lo.y + h * 0.12f + headR;
    // Tail first, so the head is drawn on top.
    for (int i = segments; i >= 1; --i) {
        const float y = headY + headR * 0.6f + step * static_cast<float>(i);
        // Tapers from 0.15 of the tile's shorter side next to the head to 0.06 at the tail.
        const float r = unit * (0.15f - 0.09f * static_cast<float>(i - 1) /
                                            static_cast<float>(std::max(segments - 1, 1)));
        // One line across each of the three front segments makes six legs; the discs drawn next
        // hide its middle.
        if (i <= 3) {
            list->AddLine(ImVec2(cx - r * 1.9f, y + r * 0.4f), ImVec2(cx + r * 1.9f, y + r * 0.4f),
                          dark, std::max(1.f, unit * 0.025f));
        }
        // A dark disc under a slightly smaller one in the body colour leaves an outline; the head
        // repeats the trick.
        list->AddCircleFilled(ImVec2(cx, y), r, dark, 20);
        list->AddCircleFilled(ImVec2(cx, y), r * 0.86f, fill, 20);
    }
    list->AddLine(ImVec2(cx - headR * 0.4f, headY - headR * 0.8f),
                  ImVec2(cx - headR * 1.1f, headY - headR * 1.8f), dark,
                  std::max(1.f, unit * 0.02f));
    list->AddLine(ImVec2(cx + headR * 0.4f, headY - headR * 0.8f),
                  ImVec2(cx + headR * 1.1f, headY - headR * 1.8f), dark,
                  std::max(1.f, unit * 0.02f));
    list->AddCircleFilled(ImVec2(cx, headY), headR, dark, 24);
    list->AddCircleFilled(ImVec2(cx, headY), headR * 0.88f, fill, 24);
    const ImU32 white = ToU32(Color::white(), alpha), black = ToU32(Color::black(), alpha);
    for (float side : {-1.f, 1.f}) {
        const ImVec2 eye(cx + side * headR * 0.45f, headY - headR * 0.15f);
        list->AddCircleFilled(eye, headR * 0.3f, white, 12);
        list->AddCircleFilled(ImVec2(eye.x, eye.y - headR * 0.05f), headR * 0.15f, black, 10);
    }
}

// Gallery pictures named "gear_*": the head-gear item drawn in the picture's colour.
void DrawGearPortrait(ImDrawList* list, ImVec2 lo, ImVec2 hi, const std::string& kind,
                      const Color& tint, float alpha) {
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    if (w <= 0.f || h <= 0.f) return;
    const float u = std::min(w, h);
    const ImVec2 c((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    const ImU32 fill = ToU32(tint, alpha);
    const ImU32 dark = ToU32(Color(tint.r * 0.5f, tint.g * 0.5f, tint.b * 0.5f, tint.a), alpha);
    const ImU32 accent = ToU32(Color(0.85f, 0.28f, 0.23f), alpha);
    const float line = std::max(1.f, u * 0.05f);
    // Coordinates are shares of the shorter side measured from the centre, with y down, so
    // negative y is up and the items keep their proportions in any tile.
    auto at = [&](float x, float y) { return ImVec2(c.x + x * u, c.y + y * u); };
    if (kind == "crown") {
        list->AddRectFilled(at(-0.35f, 0.f), at(0.35f, 0.2f), fill);
        list->AddTriangleFilled(at(-0.35f, -0.2f), at(-0.18f, 0.f), at(-0.35f, 0.f), fill);
        list->AddTriangleFilled(at(-0.18f, 0.f), at(0.f, -0.28f), at(0.18f, 0.f), fill);
        list->AddTriangleFilled(at(0.18f, 0.f), at(0.35f, -0.2f), at(0.35f, 0.f), fill);
        list->AddCircleFilled(at(0.f, 0.1f), u * 0.05f, accent, 12);
    } else if (kind == "tophat") {
        list->AddRectFilled(at(-0.38f, 0.14f), at(0.38f, 0.22f), fill);
        list->AddRectFilled(at(-0.22f, -0.3f), at(0.22f, 0.16f), fill);
        list->AddRectFilled(at(-0.22f, 0.02f), at(0.22f, 0.1f), accent);
    } else if (kind == "cap") {
        // From pi to 2 pi is the upper half circle, and the fill closes it along its flat lower
        // edge.
        list->PathArcTo(at(0.f, 0.12f), u * 0.3f, 3.14159265f, 6.2831853f, 24);
        list->PathFillConvex(fill);
        list->AddRectFilled(at(0.f, 0.08f), at(0.42f, 0.14f), dark);
    } else if (kind == "horns") {
        list->AddTriangleFilled(at(-0.3f, 0.2f), at(-0.1f, 0.2f), at(-0.36f, -0.3f), fill);
        list->AddTriangleFilled(at(0.1f, 0.2f), at(0.3f, 0.2f), at(0.36f, -0.3f), fill);
    } else if (kind == "halo") {
        ImVec2 ring[32];
        for (int i = 0; i < 32; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 32.f;
            // Stops one step short of the full turn, because the closed flag joins the last point
            // to the first.
            ring[i] = at(0.36f * std::cos(a), 0.14f * std::sin(a));
        }
        list->AddPolyline(ring, 32, fill, ImDrawFlags_Closed, line * 1.6f);
    } else if (kind == "flower") {
        for (int i = 0; i < 5; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 5.f;
            list->AddCircleFilled(at(0.17f * std::cos(a), 0.17f * std::sin(a)), u * 0.13f, fill,
                                  16);
        }
        list->AddCircleFilled(c, u * 0.1f, ToU32(Color(0.95f, 0.76f, 0.19f), alpha), 16);
    } else {  // no item
        list->AddCircle(c, u * 0.3f, fill, 32, line);
        list->AddLine(at(-0.21f, 0.21f), at(0.21f, -0.21f), fill, line);
    }
}

// Round sprites by name: knobs, dots and circles show as ellipses within their rectangle.
std::vector<Vector2> Ellipse(const RectTransform& rt) {
    Rect r = rt.rect();
    std::vector<Vector2> pts;
    // The centre comes first because FillFan spreads its triangles from the first point. Points
    // are in the rectangle's own space; Draw maps them to the screen.
    pts.push_back(r.center());
    const int n = 40;
    // Runs to n inclusive, so the last rim point repeats the first and the fan closes without a
    // gap.
    for (int i = 0; i <= n; ++i) {
        float a = 6.2831853f * i / n;
        pts.emplace_back(r.center().x + std::cos(a) * r.width * 0.5f,
                         r.center().y + std::sin(a) * r.height * 0.5f);
    }
    return pts;
}

// Plain panels and buttons get rounded corners; the radius grows with the rectangle up to a
// cap, in the rectangle's own units. A fan from the centre, like every other shape.
std::vector<Vector2> UiRoundedRect(const Rect& r) {
    std::vector<Vector2> pts;
    // 22% of the shorter side, at most 26: a 100 × 40 button gets 8.8, while a 300 × 200 panel
    // would get 44 and is held to 26.
    const float radius = std::min(0.22f * std::min(r.width, r.height), 26.f);
    pts.push_back(r.center());
    // Too small to show a curve, so the plain corners are used, the first one repeated to close
    // the fan.
    if (radius <= 0.5f) {
        pts.insert(pts.end(), {{r.xMin(), r.yMin()},
                               {r.xMax(), r.yMin()},
                               {r.xMax(), r.yMax()},
                               {r.xMin(), r.yMax()},
                               {r.xMin(), r.yMin()}});
        return pts;
    }
    // Corner order must match the angles below: y points up here, so the arcs start at the lower
    // right and go round counterclockwise.
    const Vector2 centres[4] = {{r.xMax() - radius, r.yMin() + radius},
                                {r.xMax() - radius, r.yMax() - radius},
                                {r.xMin() + radius, r.yMax() - radius},
                                {r.xMin() + radius, r.yMin() + radius}};
    const int steps = 6;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= steps; ++i) {
            // Corner 0 sweeps from -90 to 0 degrees, corner 1 from 0 to 90, and so on. The
            // straight sides need no points of their own, since the fan joins the end of one arc
            // to the start of the next.
            const float a = 1.5707963f * (static_cast<float>(corner) - 1.f +
                                          static_cast<float>(i) / static_cast<float>(steps));
            pts.emplace_back(centres[corner].x + std::cos(a) * radius,
                             centres[corner].y + std::sin(a) * radius);
        }
    }
    pts.push_back(pts[1]);
    return pts;
}

// A backdrop that spans the whole view keeps its square corners.
bool UiCoversScreen(ImVec2 lo, ImVec2 hi, const Mapping& map) {
    // Compares widths only, with one unit of slack for rounding, so a bar across the full width
    // keeps square corners as well.
    return hi.x - lo.x >= static_cast<float>(Screen::width()) / map.scale.x - 1.f;
}

// How far a raised control stands off its shadow, in ImGui units.
float UiButtonDrop(ImVec2 lo, ImVec2 hi) {
    // 7% of the height within 1 to 5 units: a 40-unit button stands 2.8 off, and one of 100 is
    // held to 5.
    return std::clamp(0.07f * (hi.y - lo.y), 1.f, 5.f);
}

// The control a graphic belongs to: its own object's, or the nearest one a few levels up.
Selectable* UiControlOf(GameObject& go) {
    Transform* t = go.transform();
    // Looks at the object, its parent and its grandparent. A disabled control is passed over and
    // the search goes on upwards.
    for (int depth = 0; t && depth < 3; ++depth, t = t->parent()) {
        Selectable* s = t->gameObject()->GetComponent<Selectable>();
        if (s && s->enabled()) return s;
    }
    return nullptr;
}

// Bounds a control's rectangle in ImGui units from two opposite corners, which suits one that is
// not rotated. The minimum and maximum are taken after mapping because the y flip swaps which
// corner is on top. lo and hi count only when it returns true.
bool UiOwnerBox(Selectable& owner, const Mapping& map, ImVec2& lo, ImVec2& hi) {
    RectTransform* rt = owner.gameObject()->GetComponent<RectTransform>();
    if (!rt) return false;
    const Rect r = rt->rect();
    lo = ImVec2(FLT_MAX, FLT_MAX);
    hi = ImVec2(-FLT_MAX, -FLT_MAX);
    for (Vector2 p : {r.min(), r.max()}) {
        ImVec2 q;
        if (!map.Map(owner.transform()->TransformPoint(Vector3(p.x, p.y, 0.f)), q)) return false;
        lo = ImVec2(std::min(lo.x, q.x), std::min(lo.y, q.y));
        hi = ImVec2(std::max(hi.x, q.x), std::max(hi.y, q.y));
    }
    return true;
}

// A radial countdown on a round sprite: a faint track and a thick arc with round ends for
// the share left, starting at the fill origin.
void UiCountdownRing(ImDrawList* list, ImVec2 lo, ImVec2 hi, const Image& image, const Color& color,
                     float alpha) {
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    if (w <= 0.f || h <= 0.f) return;
    const ImVec2 c((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    const float thickness = std::min(w, h) * 0.11f;
    // Half the stroke's width comes off the radius, so its outer edge stays within the rectangle.
    const float r = std::min(w, h) * 0.5f - thickness * 0.5f;
    list->AddCircle(c, r, ToU32(Color(color.r, color.g, color.b, color.a * 0.25f), alpha), 64,
                    thickness);
    const float amount = image.fillAmount();
    // The track is already drawn by now; returning here keeps the round end caps from leaving a
    // dot when nothing remains.
    if (amount <= 0.f) return;
    // Screen angles grow clockwise (y down): bottom, right, top, left.
    constexpr float kPi = 3.14159265f;
    const float origins[4] = {kPi * 0.5f, 0.f, -kPi * 0.5f, kPi};
    const float a0 = origins[std::clamp(image.fillOrigin(), 0, 3)];
    // For a quarter left, clockwise from origin 2, the arc starts at -90 degrees at the top and
    // sweeps 90 degrees to the right-hand side.
    const float sweep = 2.f * kPi * amount * (image.fillClockwise ? 1.f : -1.f);
    const ImU32 fill = ToU32(color, alpha);
    const int segments = std::max(8, static_cast<int>(64.f * amount));
    list->PathArcTo(c, r, a0, a0 + sweep, segments);
    list->PathStroke(fill, 0, thickness);
    // Strokes end flat, so a disc half the stroke's width in radius rounds off each end.
    for (float a : {a0, a0 + sweep})
        list->AddCircleFilled(ImVec2(c.x + std::cos(a) * r, c.y + std::sin(a) * r),
                              thickness * 0.5f, fill, 12);
}
}  // namespace

bool UiRenderer::LoadFonts(UiFonts& fonts) {
    ImGuiIO& io = ImGui::GetIO();
    bool iconsMissing = false;
    auto load = [&](const char* path) -> ImFont* {
        std::error_code ec;
        // Tested first because a missing face is an ordinary outcome here: null makes FontFor
        // choose another, while ImGui would treat the failed load as an error.
        if (!std::filesystem::exists(path, ec)) return nullptr;
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.OversampleV = 2;
        ImFont* font = io.Fonts->AddFontFromFileTTF(path, kBakedFontSize, &cfg,
                                                    io.Fonts->GetGlyphRangesDefault());
        // Icons ride on the regular and bold faces, so any text's font can draw them.
        if (font && !UiIcons::MergeInto(io.Fonts, kBakedFontSize)) iconsMissing = true;
        return font;
    };
    const std::filesystem::path dir = std::filesystem::path(CHITIN_UI_FONT).parent_path();
    fonts.regular = load(CHITIN_UI_FONT);
    // Only the regular face is required, because it is the fallback for the other three.
    if (!fonts.regular) return false;
    fonts.bold = load(CHITIN_UI_FONT_BOLD);
    // The slanted faces are looked for beside the regular font file.
    fonts.italic = load((dir / "DejaVuSans-Oblique.ttf").c_str());
    fonts.boldItalic = load((dir / "DejaVuSans-BoldOblique.ttf").c_str());
    if (iconsMissing)
        Debug::LogWarning("ui: icon font {} missing; icons show as lettered badges",
                          UiIcons::kFontPath);
    return true;
}

void UiRenderer::PointerDown(Vector2 screen) {
    // Kept until the next press, as nothing here clears it on release; Draw therefore also checks
    // that the button is held.
    pressed_ = Ref<GameObject>(EventSystem::Instance().Raycast(screen));
}

bool UiRenderer::IsPressed(const GameObject& selectableObject, Vector2 pointer) const {
    GameObject* down = pressed_.get();
    if (!down) return false;
    // True for the control's own object or anything below it, so pressing a button's label counts
    // as pressing the button. A null hit is within nothing.
    auto within = [&](GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == &selectableObject) return true;
        return false;
    };
    // Both the press and the pointer's present position must lie on the control: sliding off shows
    // it released, and sliding back shows it pressed again.
    return within(down) && within(EventSystem::Instance().Raycast(pointer));
}

void UiRenderer::Draw(ImDrawList* list, Vector2 framebufferScale, float offsetX) {
    const bool pointerHeld = InputSystem::Instance().mouseButton(0).held;
    const Vector2 pointer = InputSystem::Instance().mousePosition();
    Mapping map;
    map.scale = framebufferScale;
    map.offsetX = offsetX;
    map.screenHeight = static_cast<float>(Screen::height());
    // Without a main camera, world-space graphics fail to map and are skipped, while screen ones
    // still draw.
    map.camera = Camera::main();

    std::vector<EventSystem::DrawItem> items = EventSystem::Instance().CollectGraphics();
    // Labels in the world sink into the fog with what they label, and the far ones are drawn
    // first, so a near label (the insect's own) is never buried under a distant crowd.
    const Vector3 eye = map.camera ? map.camera->transform()->position() : Vector3();
    auto depth = [&](const EventSystem::DrawItem& item) {
        return Vector3::Distance(
            eye, (item.corners[0] + item.corners[1] + item.corners[2] + item.corners[3]) * 0.25f);
    };
    // Screen graphics go after the world's and thus cover them. The partition must be stable,
    // because the order they were collected in is their paint order.
    auto screenStart = std::stable_partition(items.begin(), items.end(),
                                             [](const auto& item) { return item.worldSpace; });
    // Sorts just the world part, up to screenStart; graphics at equal distance keep their
    // collected order.
    std::stable_sort(items.begin(), screenStart,
                     [&](const auto& a, const auto& b) { return depth(a) > depth(b); });

    for (const EventSystem::DrawItem& item : items) {
        Graphic* g = item.graphic;
        if (!g || !g->enabled()) continue;
        map.world = item.worldSpace;
        float alpha = item.groupAlpha;
        if (item.worldSpace && RenderSettings::fog && map.camera) {
            // The floor avoids dividing by zero when fog starts and ends at the same distance.
            const float range = std::max(RenderSettings::fogEnd - RenderSettings::fogStart, 0.001f);
            const float fogged =
                std::clamp((depth(item) - RenderSettings::fogStart) / range, 0.f, 1.f);
            // Nearly fogged out, so it is skipped. With fog from 20 to 60, a label at 50 is 0.75
            // fogged and keeps a quarter of its alpha.
            if (fogged >= 0.98f) continue;
            alpha *= 1.f - fogged;
        }
        float tint = 1.f;
        // The control this graphic shows: its own object's, or one that names it as its target.
        GameObject& go = *g->gameObject();
        Selectable* sel = go.GetComponent<Selectable>();
        // Only the direct parent is tried, and only if it names this graphic as its target, so a
        // button's caption does not take on the tint meant for its background.
        if (!sel) {
            if (Transform* p = go.transform()->parent()) {
                Selectable* ps = p->gameObject()->GetComponent<Selectable>();
                if (ps && ps->targetGraphic.get() == g) sel = ps;
            }
        }
        if (sel && sel->enabled() && (sel->targetGraphic.get() == g || !sel->targetGraphic)) {
            if (!sel->IsInteractable()) {
                // Disabled controls both darken and turn half transparent; pressed ones just
                // darken, and a disabled one does not react to the pointer.
                tint = kDisabledTint;
                alpha *= kDisabledAlpha;
            } else if (pointerHeld && IsPressed(*sel->gameObject(), pointer)) {
                tint = kPressedTint;
            }
        }

        bool clipped = item.clipped;
        if (clipped) {
            ImVec2 a, b;
            // Screen y points up, so the clip's yMax becomes the top edge after mapping. The last
            // argument of PushClipRect intersects with the clip already in force instead of
            // replacing it.
            map.Map(Vector3(item.clip.xMin(), item.clip.yMax(), 0.f), a);
            map.Map(Vector3(item.clip.xMax(), item.clip.yMin(), 0.f), b);
            list->PushClipRect(a, b, true);
        }
        ImVec2 c[4];
        bool visible = true;
        for (int i = 0; i < 4; ++i)
            visible = map.Map(item.corners[i], c[i]) && visible;
        // A pressed control and everything on it sink by its shadow's depth.
        float push = 0.f;
        bool raised = false;
        if (!item.worldSpace) {
            // Reaches further than the tint's lookup: graphics up to two levels below a control
            // move with it, though their colour stays.
            if (Selectable* owner = UiControlOf(go)) {
                ImVec2 olo, ohi;
                if (UiOwnerBox(*owner, map, olo, ohi)) {
                    const bool pressed = pointerHeld && owner->IsInteractable() &&
                                         IsPressed(*owner->gameObject(), pointer);
                    push = pressed ? UiButtonDrop(olo, ohi) : 0.f;
                    // Only the graphic whose own control this is may cast the shadow, so captions
                    // and icons on a button cast none.
                    raised = !pressed && owner->IsInteractable() && owner == sel;
                }
            }
        }
        for (ImVec2& q : c)
            q.y += push;
        if (visible) {
            if (auto* image = dynamic_cast<Image*>(g)) {
                Color col(image->color.r * tint, image->color.g * tint, image->color.b * tint,
                          image->color.a);
                std::vector<Vector2> shape;
                const std::string& sprite = image->sprite;
                const UiIcons::Icon icon = UiIcons::Find(sprite);
                const bool filled = image->type == ImageType::Filled;
                // An outline (a lesson's spotlight) shows what it rings instead of hiding it.
                const bool outline = UiContains(sprite, "outline");
                // Leaving off the first letter matches both cases, as in "Circle" and "circle" or
                // "Knob" and "knob".
                bool round = outline || UiContains(sprite, "ircle") || UiContains(sprite, "nob") ||
                             UiContains(sprite, "Dot") || UiContains(sprite, "dot");
                ImVec2 lo(std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
                          std::min({c[0].y, c[1].y, c[2].y, c[3].y}));
                ImVec2 hi(std::max({c[0].x, c[1].x, c[2].x, c[3].x}),
                          std::max({c[0].y, c[1].y, c[2].y, c[3].y}));
                bool drawn = true;
                // Exact icon ids come before the name patterns, so "coin_dot" and "lock_circle"
                // show their icons and not plain ellipses. Filled images skip the pictures, which
                // could not show a partial fill.
                if (icon.art != UiIcons::Art::None && !filled) {
                    UiIcons::Draw(list, fonts_.regular ? fonts_.regular : ImGui::GetFont(), icon,
                                  sprite, lo, hi, ToU32(col, alpha));
                } else if (sprite.rfind("insect_", 0) == 0 && !filled) {
                    // Reads the digits after the seven characters of "insect_", so "insect_07" is
                    // form 7. Without digits it gets 0, which the portrait clamps to 1.
                    DrawInsectPortrait(list, lo, hi, std::atoi(sprite.c_str() + 7), col, alpha);
                } else if (sprite.rfind("gear_", 0) == 0 && !filled) {
                    DrawGearPortrait(list, lo, hi, sprite.substr(5), col, alpha);
                } else if (round && filled && image->fillMethod == FillMethod::Radial360) {
                    UiCountdownRing(list, lo, hi, *image, col, alpha);
                } else {
                    drawn = false;
                }
                if (!drawn && image->rectTransform()) {
                    RectTransform& rt = *image->rectTransform();
                    // Round names become ellipses, images without a sprite get rounded corners
                    // unless they span the screen's width, and what remains, partial fills
                    // included, uses the image's own outline.
                    if (round && !filled) {
                        shape = Ellipse(rt);
                    } else if (!filled && sprite.empty() && !UiCoversScreen(lo, hi, map)) {
                        shape = UiRoundedRect(rt.rect());
                    } else {
                        shape = image->VisibleShape();
                    }
                } else if (!drawn) {
                    shape = image->VisibleShape();
                }
                std::vector<ImVec2> pts;
                pts.reserve(shape.size());
                bool ok = true;
                for (const Vector2& p : shape) {
                    ImVec2 q;
                    // Goes through the object's transform point by point, so rotated or scaled
                    // graphics keep their true shape instead of their bounding box.
                    ok = map.Map(go.transform()->TransformPoint(Vector3(p.x, p.y, 0.f)), q) && ok;
                    pts.push_back(q);
                }
                // These points are mapped afresh from local space and do not carry the shift
                // already given to the corners.
                for (ImVec2& q : pts)
                    q.y += push;
                if (ok && outline && pts.size() > 2) {
                    const float w = std::fabs(c[2].x - c[0].x), h = std::fabs(c[2].y - c[0].y);
                    const float thickness = std::max(2.f, 0.08f * std::min(w, h));
                    list->AddPolyline(pts.data(), static_cast<int>(pts.size()), ToU32(col, alpha),
                                      ImDrawFlags_Closed, thickness);
                } else if (ok) {
                    // A raised control casts a short shadow; pressed, it sits down on it.
                    if (raised && sel && col.a >= 0.5f &&
                        (sel->targetGraphic.get() == g ||
                         (!sel->targetGraphic && sel->gameObject() == &go))) {
                        // The same outline moved down and painted first, so only a strip along the
                        // lower edge shows. Mostly transparent graphics are left out, as the
                        // shadow would show through them.
                        std::vector<ImVec2> under = pts;
                        const float drop = UiButtonDrop(lo, hi);
                        for (ImVec2& q : under)
                            q.y += drop;
                        FillFan(list, under, ToU32(Color(0.f, 0.f, 0.f, 0.35f), alpha));
                    }
                    FillFan(list, pts, ToU32(col, alpha));
                }
            } else if (auto* text = dynamic_cast<Text*>(g)) {
                ImVec2 min(std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
                           std::min({c[0].y, c[1].y, c[2].y, c[3].y}));
                ImVec2 max(std::max({c[0].x, c[1].x, c[2].x, c[3].x}),
                           std::max({c[0].y, c[1].y, c[2].y, c[3].y}));
                min.y += push;
                max.y += push;
                // ImGui units per unit of the text's own space: its scale on screen.
                RectTransform* rt = text->rectTransform();
                float localHeight = rt ? rt->rect().height : 0.f;
                // A 50-unit rectangle shown 25 high gives 0.5, so font size 40 is drawn at 20.
                // Without a height to compare, the transform's vertical scale stands in, converted
                // from pixels to ImGui units.
                float unit = localHeight > 0.f
                                 ? (max.y - min.y) / localHeight
                                 : text->transform()->lossyScale().y / framebufferScale.y;
                // A text scaled to nothing (a panel tweened shut) is not drawn: ImGui would take
                // a zero font size for its default one and draw it full size.
                if (unit * float(std::max(text->fontSize, 1)) >= 1.f) {
                    Color base(text->color.r * tint, text->color.g * tint, text->color.b * tint,
                               text->color.a);
                    if (item.worldSpace) {
                        // Labels in the world sit on busy ground: a dark rim keeps them legible.
                        const float o = std::max(1.f, unit * float(text->fontSize) * 0.06f);
                        const Color rim(0.08f, 0.09f, 0.14f, text->color.a * 0.75f);
                        // Four copies, each shifted one way, form the rim and must come before the
                        // text itself. They are drawn flat, or colour tags would tint them.
                        for (ImVec2 d :
                             {ImVec2(-o, 0.f), ImVec2(o, 0.f), ImVec2(0.f, -o), ImVec2(0.f, o)}) {
                            DrawText(list, *text, rim, fonts_, ImVec2(min.x + d.x, min.y + d.y),
                                     ImVec2(max.x + d.x, max.y + d.y), unit, alpha, true);
                        }
                    }
                    DrawText(list, *text, base, fonts_, min, max, unit, alpha);
                }
            }
        }
        // The early skips above all happen before the clip is pushed, so pushes and pops stay
        // balanced.
        if (clipped) list->PopClipRect();
    }
    DrawMarkers(list, framebufferScale);
}

// Navigation markers over everything: a pin with its label over a target in view, or a disc at
// the screen edge with an arrow toward a target out of view.
void UiRenderer::DrawMarkers(ImDrawList* list, Vector2 framebufferScale) const {
    const float h = static_cast<float>(Screen::height());
    ImFont* font = fonts_.bold ? fonts_.bold : ImGui::GetFont();
    for (const Ref<NavigationMarker>& ref : NavigationMarker::All()) {
        const NavigationMarker* m = ref.get();
        if (!m || !m->isShown()) continue;
        // Turns framebuffer pixels into ImGui units, so markers keep their pixel size on dense
        // displays: at scale 2 the radius of 26 becomes 13.
        const float unit = 1.f / framebufferScale.y;
        const ImVec2 at(m->screenPosition.x / framebufferScale.x,
                        (h - m->screenPosition.y) / framebufferScale.y);
        const ImU32 fill = ToU32(m->color, 1.f);
        const ImU32 dark = IM_COL32(20, 20, 30, 200);
        const float r = 26.f * unit;
        std::string caption = m->label;
        if (m->onScreen) {
            // A pin whose point sits on the target.
            const ImVec2 head(at.x, at.y - 2.2f * r);
            list->AddTriangleFilled(ImVec2(at.x - 0.6f * r, head.y + 0.5f * r),
                                    ImVec2(at.x + 0.6f * r, head.y + 0.5f * r), at, fill);
            list->AddCircleFilled(head, r, fill, 24);
            list->AddCircleFilled(head, 0.45f * r, dark, 16);
            const float size = 28.f * unit;
            const ImVec2 t = font->CalcTextSizeA(size, FLT_MAX, 0.f, caption.c_str());
            list->AddText(font, size, ImVec2(head.x - t.x * 0.5f, head.y - r - t.y - 2.f * unit),
                          IM_COL32_WHITE, caption.c_str());
            continue;
        }
        // Screen y points up for the marker and down for ImGui: the angle flips.
        const float a = -m->arrowAngle * 3.14159265f / 180.f;
        const ImVec2 dir(std::cos(a), std::sin(a));
        const ImVec2 side(-dir.y, dir.x);
        list->AddCircleFilled(at, r, dark, 24);
        list->AddCircle(at, r, fill, 24, 3.f * unit);
        // The arrow spans 1.05 to 1.9 radii from the centre, just clear of the disc, with the side
        // vector giving its base a width of 1.2 radii.
        const ImVec2 tip(at.x + dir.x * 1.9f * r, at.y + dir.y * 1.9f * r);
        const ImVec2 base(at.x + dir.x * 1.05f * r, at.y + dir.y * 1.05f * r);
        list->AddTriangleFilled(ImVec2(base.x + side.x * 0.6f * r, base.y + side.y * 0.6f * r),
                                ImVec2(base.x - side.x * 0.6f * r, base.y - side.y * 0.6f * r), tip,
                                fill);
        // Out of view, the rounded distance replaces the label inside the disc: 12.6 shows as
        // "13m".
        caption = std::to_string(static_cast<int>(std::lround(m->distance))) + "m";
        const float size = 22.f * unit;
        const ImVec2 t = font->CalcTextSizeA(size, FLT_MAX, 0.f, caption.c_str());
        list->AddText(font, size, ImVec2(at.x - t.x * 0.5f, at.y - t.y * 0.5f), fill,
                      caption.c_str());
    }
}
