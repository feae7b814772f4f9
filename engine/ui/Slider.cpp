/*
 * Keeps a number inside a range and shows it as fill and handle anchors. Setters, range changes
 * and pointer input all end in Set, which clamps, stores, redraws and then notifies. Drawing and
 * pointer input both work in the normalised 0..1 position, flipped for reversed directions.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::min_)
        .Field("maxValue", &Slider::max_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_);
}

// Gives a usable result whatever the fields hold: a non-finite minimum counts as 0, a non-finite
// maximum as the minimum, swapped ends are put in order, and NaN becomes the low end.
float Slider::Clamp(float v) const {
    float lo = std::isfinite(min_) ? min_ : 0.f;
    float hi = std::isfinite(max_) ? max_ : lo;
    if (hi < lo) std::swap(lo, hi);
    if (std::isnan(v)) v = lo;
    if (wholeNumbers_) {
        v = Mathf::Round(v);
        // Rounding must not leave a range with fractional ends.
        if (v < lo) v = std::ceil(lo);
        // In a range of 0.5 to 2.5, 0.5 rounds to 0 and is lifted to 1, while 2.6 rounds to 3 and
        // is lowered to 2. The last clamp lets the range win when it holds no whole number.
        if (v > hi) v = std::floor(hi);
    }
    return std::clamp(v, lo, hi);
}

void Slider::Set(float v, bool notify) {
    float next = Clamp(v);
    float before = value_;
    value_ = next;
    UpdateVisuals();
    if (notify && next != before) onValueChanged.Invoke(next);
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    // An empty range reads as 0 rather than dividing by zero.
    if (!(hi > lo)) return 0.f;
    return (value() - lo) / (hi - lo);
}

void Slider::SetNormalizedValue(float n) {
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    // Whole numbers still apply afterwards: over 0 to 10, 0.26 gives 2.6, which is stored as 3.
    SetValue(lo + (hi - lo) * Mathf::Clamp01(n));
}

void Slider::Awake() {
    // Written directly and not through Set, so waking up raises no event.
    value_ = Clamp(value_);  // content may hold anything
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        // At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed, with the handle at 0.7.
        fill->anchorMin[axis] = reversed ? 1.f - n : 0.f;
        fill->anchorMax[axis] = reversed ? 1.f : n;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.f - n : n;
    }
}

void Slider::SetFromPointer(const PointerEventData& e) {
    RectTransform* area = nullptr;
    // The pointer is measured in the rectangle that the handle's anchors divide, so the handle
    // lands under the pointer. The fill's parent, then the slider's own rectangle, stand in when
    // there is none.
    if (RectTransform* h = handleRect.get()) area = h->parentRect();
    if (!area) {
        if (RectTransform* f = fillRect.get()) area = f->parentRect();
    }
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    Rect r = area->rect();
    Vector2 local = area->ScreenToLocalPoint(e.position);
    float length = vertical ? r.height : r.width;
    if (!(length > 0.f)) return;
    // The rectangle's origin need not be 0: with r.x = -50 and width 100, a local x of 0 gives
    // 0.5.
    float n = vertical ? (local.y - r.y) / length : (local.x - r.x) / length;
    SetNormalizedValue(reversed ? 1.f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    e.useDragThreshold = false;  // the knob follows from the first pixel
    SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e);
}
