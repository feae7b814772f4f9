#pragma once
// The root of a piece of interface, and how it maps to the screen.
//
// A screen-space canvas at the root of the hierarchy drives its own Transform: it sits at the
// screen's centre, scaled by the scale factor, so world space under it is screen pixels and a
// child's Transform position is where it shows on the screen. Its RectTransform spans the screen
// in canvas units (screen size ÷ scale factor): that size delta is "the canvas size".
// ScreenSpaceCamera lays out and receives pointer events exactly like ScreenSpaceOverlay (the
// renderer may draw it with the scene); overlay canvases draw above camera ones.
// A world-space canvas is placed by its Transform and sized by its own size delta; it draws in
// the 3D scene and receives no pointer events (the game has no buttons in the world).
//
// Scale: ScaleWithScreenSize blends the width and height ratios to the reference resolution in
// log space (matchWidthOrHeight 0 = fit the width, 1 = fit the height); ConstantPixelSize uses
// constantScaleFactor as is.
//
// Draw order: canvases by sorting order (a nested canvas uses its own only with
// overrideSorting), then hierarchy order: later siblings draw over earlier ones.

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
CHITIN_ENUM(RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace");
CHITIN_ENUM(CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");

class RectTransform;

class Canvas final : public Component {
public:
    static constexpr float kReferenceWidth = 720.f;
    static constexpr float kReferenceHeight = 1280.f;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases: sort by own sortingOrder
    float planeDistance = 100.f;   // ScreenSpaceCamera: distance in front of the camera
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{kReferenceWidth, kReferenceHeight};
    float matchWidthOrHeight = 0.f;
    float constantScaleFactor = 1.f;

    bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
    // Canvas units to screen pixels; 1 for world-space canvases. Nested canvases use the root's.
    float scaleFactor() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The sorting order it draws with (its own, or its parent canvas's without overrideSorting).
    int effectiveSortingOrder();
    RectTransform* rectTransform() const;

    // Matches a root screen-space canvas to the current screen; the UI system calls it every
    // frame, so a window resize or a render-mode switch takes effect at once.
    void Apply();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;

    static void Describe(TypeBuilder<Canvas>& t);

private:
    friend class EventSystem;
    int layoutSlot_ = -1;  // place in the UI system's layout list while active and enabled
};
