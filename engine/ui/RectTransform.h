#pragma once
// The rectangle of an interface element, kept beside the object's Transform.
//
// The Transform stays the one truth for where the element is: its local position is the
// element's pivot relative to the parent's pivot, as in mainstream engines, so tweens and game
// code that move or scale UI through the Transform need nothing special. The anchored position
// is the pivot relative to the anchor reference point (the point between the anchors, weighted
// by the pivot) and is derived from the local position. When the parent's size changes (a
// window resize) or the anchors change, the element keeps its anchored position, so corner-
// anchored elements stay in their corners.
//
// Content: "anchoredPosition" is applied when the element wakes, unless the Transform was
// already placed (a non-zero local x or y, e.g. Instantiate at a pose or a copy of a live
// element), in which case the Transform wins.
//
// Screen-space canvases put world space in screen pixels (see Canvas), so the world corners
// of an element under such a canvas are its screen corners.

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Rect.h"

class RectTransform final : public Component {
public:
    // Editor fields. Anchors and pivot are fractions of the parent's and own rectangle.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.f, 100.f};  // size minus the size spanned by the anchors

    Vector2 anchoredPosition();
    void SetAnchoredPosition(Vector2 position);

    // Own rectangle in local space: the pivot is the origin.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // World corners: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    // Bounding box of the world corners, x and y; screen pixels under a screen canvas.
    Rect worldRect() const;
    Vector2 worldCenter() const;
    // Whether a screen point falls inside the rectangle (rotation and scale included).
    bool ContainsScreenPoint(Vector2 screen) const;
    // The screen point in this element's local space (pivot at the origin).
    Vector2 ScreenToLocalPoint(Vector2 screen) const;

    // The parent's RectTransform, or null at the root or under a plain Transform.
    RectTransform* parentRect() const;

    // Reconciles the anchored position with the Transform: adopts a move made through the
    // Transform, or re-places the element after its parent's size or its anchors changed. The
    // UI system runs it every frame; readers above run it themselves.
    void Sync();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~RectTransform() override;

    static void Describe(TypeBuilder<RectTransform>& t);

private:
    friend class EventSystem;

    Vector2 AnchorReference() const;

    Vector2 anchoredPosition_{0.f, 0.f};
    // What the last Sync left, to tell who changed what since.
    Vector2 appliedLocal_{0.f, 0.f};
    Vector2 appliedReference_{0.f, 0.f};
    Vector2 appliedAnchored_{0.f, 0.f};
    bool synced_ = false;
    int layoutSlot_ = -1;  // place in the UI system's layout list while active and enabled
};
