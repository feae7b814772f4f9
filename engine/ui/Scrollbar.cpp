/*
 * Turns a 0..1 position and a 0..1 handle length into the handle's anchors, and pointer positions
 * back into a value. Presses and drags go through SetFromPointer to Set, which stores the value,
 * moves the handle and then raises the event. Describe exposes the raw value_ and size_ fields, so
 * the getters bring them into range on each read.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

void Scrollbar::Describe(TypeBuilder<Scrollbar>& t) {
    t.Base<Selectable>()
        .Field("handleRect", &Scrollbar::handleRect)
        .Field("direction", &Scrollbar::direction)
        .Field("value", &Scrollbar::value_)
        .Field("size", &Scrollbar::size_);
}

namespace {
// NaN becomes 0 here, so it can't reach the anchors or the change test in Set, where NaN differs
// even from itself.
float ScrollUnit(float v) {
    return std::isnan(v) ? 0.f : Mathf::Clamp01(v);
}
}  // namespace

float Scrollbar::value() const {
    return ScrollUnit(value_);
}
float Scrollbar::size() const {
    return ScrollUnit(size_);
}

void Scrollbar::SetSize(float s) {
    size_ = ScrollUnit(s);
    UpdateVisuals();
}

// The old value is read through value(), so a stored 1.5 counts as 1 and setting 1 raises nothing.
// The handle moves before listeners run.
void Scrollbar::Set(float v, bool notify) {
    float before = value();
    value_ = ScrollUnit(v);
    UpdateVisuals();
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    const bool vertical = direction == ScrollbarDirection::BottomToTop ||
                          direction == ScrollbarDirection::TopToBottom;
    const bool reversed = direction == ScrollbarDirection::RightToLeft ||
                          direction == ScrollbarDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    // With size 0.2 and value 0.25, start is 0.8 * 0.25 = 0.2 and the handle spans 0.2 to 0.4;
    // reversed, it spans 0.6 to 0.8.
    float start = (1.f - size()) * value();
    if (reversed) start = 1.f - size() - start;
    handle->anchorMin[axis] = start;
    handle->anchorMax[axis] = start + size();
}

void Scrollbar::SetFromPointer(const PointerEventData& e) {
    RectTransform* handle = handleRect.get();
    RectTransform* area = handle ? handle->parentRect() : nullptr;
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    const bool vertical = direction == ScrollbarDirection::BottomToTop ||
                          direction == ScrollbarDirection::TopToBottom;
    const bool reversed = direction == ScrollbarDirection::RightToLeft ||
                          direction == ScrollbarDirection::TopToBottom;
    Rect r = area->rect();
    Vector2 local = area->ScreenToLocalPoint(e.position);
    float length = vertical ? r.height : r.width;
    float free = length * (1.f - size());
    // A handle that fills the track has no travel to divide by. The negated test also stops NaN.
    if (!(free > 0.f)) return;
    // The handle's centre follows the finger.
    float along = (vertical ? local.y - r.y : local.x - r.x) - length * size() * 0.5f;
    float v = along / free;
    SetValue(reversed ? 1.f - v : v);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    e.useDragThreshold = false;
    SetFromPointer(e);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e);
}
