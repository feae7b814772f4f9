#pragma once
// Draws the interface canvases into an ImGui draw list, bottom first as the event system
// orders them: images (with fills, radial ones too), rich texts, controls' pressed and disabled
// looks, canvas-group alpha and mask clipping. Screen canvases are in screen pixels already;
// world-space ones are projected through the main camera. Navigation markers go on top.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"

struct ImDrawList;
struct ImFont;

struct UiFonts {
    ImFont* regular = nullptr;
    ImFont* bold = nullptr;
    ImFont* italic = nullptr;
    ImFont* boldItalic = nullptr;
};

class UiRenderer {
public:
    // The font atlas is baked at this many pixels; texts of other sizes scale from it.
    static constexpr float kBakedFontSize = 48.f;
    // Loads DejaVu Sans (and its bold and oblique faces when present) into ImGui's atlas; call
    // before the first ImGui frame. False when the regular face is missing (the built-in
    // pixel font is kept).
    static bool LoadFonts(UiFonts& fonts);

    void SetFonts(const UiFonts& fonts) { fonts_ = fonts; }
    // framebufferScale: drawable pixels per ImGui unit (2 on a high-DPI screen).
    // offsetX: where the game's view starts in the window, in ImGui units.
    void Draw(ImDrawList* list, Vector2 framebufferScale, float offsetX = 0.f);

    // The pointer's state, for pressed looks: the element under the press, and where it is now.
    void PointerDown(Vector2 screen);
    void PointerUp() { pressed_ = Ref<GameObject>(); }

private:
    void DrawMarkers(ImDrawList* list, Vector2 framebufferScale) const;
    bool IsPressed(const GameObject& selectableObject, Vector2 pointer) const;
    UiFonts fonts_;
    Ref<GameObject> pressed_;
};
