#pragma once
// A scroll view: drags move `content` inside `viewport` (this object's rectangle when empty).
// Normalised position per axis: 0 shows the content's left or bottom end, 1 its right or top
// end. Clamped movement (and Elastic, which has no spring here and behaves the same) keeps the
// content covering the viewport; content smaller than the viewport sits at its top left.
// onValueChanged is raised from LateUpdate, once per frame in which the position changed,
// whatever moved it (a drag, a scroll bar, a tween, a script).

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Rect.h"

class RectTransform;
class Scrollbar;

enum class MovementType { Unrestricted, Elastic, Clamped };
CHITIN_ENUM(MovementType, "Unrestricted", "Elastic", "Clamped");

class ScrollRect final : public Component,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    Event<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return Normalized(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    float verticalNormalizedPosition() const { return Normalized(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
    bool isDragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Describe(TypeBuilder<ScrollRect>& t);

private:
    struct Bounds {
        Rect view, content;  // in the viewport's local space
    };
    RectTransform* ViewRect() const;
    bool Measure(Bounds& out) const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float v);
    void MoveContent(Vector2 viewDelta);
    void ClampContent();
    void UpdateScrollbars();

    bool dragging_ = false;
    Vector2 dragStart_{0.f, 0.f};          // pointer, viewport space
    Vector3 contentStart_{0.f, 0.f, 0.f};  // content's world position when the drag began
    Vector2 reported_{0.f, 0.f};
    bool reportedOnce_ = false;
    Ref<Scrollbar> hSubscribed_, vSubscribed_;
    Event<float>::Token hToken_ = 0, vToken_ = 0;
};
