/*
 * Steers from pointer events: a press may move and show the base, then runs the drag code, which
 * turns the finger position into input_ and places the handle. Lifting the finger and disabling
 * the component share Release, which clears that state. Horizontal and Vertical derive their
 * values from input_ when asked, so snapping never alters the stored input.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

void Joystick::Describe(TypeBuilder<Joystick>& t) {
    t.Field("joystickType", &Joystick::joystickType)
        .Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("axisOptions", &Joystick::axisOptions)
        .Field("snapX", &Joystick::snapX)
        .Field("snapY", &Joystick::snapY)
        .Field("moveThreshold", &Joystick::moveThreshold)
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle);
}

// For input (0.3, 0.9) the angle from up is about 18°, so x reads 0 and y reads 1. For (0.5, 0.8)
// it is about 32°, so both read 1.
float Joystick::Snap(float value, AxisOptions axis) const {
    if (value == 0.f) return 0.f;
    float sign = value > 0.f ? 1.f : -1.f;
    if (axisOptions != AxisOptions::Both) return sign;
    // Angle from straight up, 0..180 degrees.
    float m = input_.magnitude();
    // A tiny nonzero input can square to 0, and dividing by that magnitude would give no angle.
    if (m <= 0.f) return 0.f;
    // Rounding may push the ratio just past 1, where acos returns NaN.
    float angle = std::acos(std::clamp(input_.y / m, -1.f, 1.f)) * Mathf::Rad2Deg;
    if (axis == AxisOptions::Horizontal) return angle < 22.5f || angle > 157.5f ? 0.f : sign;
    return angle > 67.5f && angle < 112.5f ? 0.f : sign;
}

float Joystick::Horizontal() const {
    return snapX ? Snap(input_.x, AxisOptions::Horizontal) : input_.x;
}

float Joystick::Vertical() const {
    return snapY ? Snap(input_.y, AxisOptions::Vertical) : input_.y;
}

void Joystick::ShowBackground(bool show) {
    if (RectTransform* bg = background.get()) {
        // When the base is the stick's own object, hiding it would disable the stick itself.
        if (bg->gameObject() != gameObject()) bg->gameObject()->SetActive(show);
    }
}

void Joystick::Start() {
    // OnDrag takes the base's position as its centre, which holds only with a centred pivot.
    if (RectTransform* bg = background.get()) bg->pivot = {0.5f, 0.5f};
    if (RectTransform* h = handle.get()) {
        h->anchorMin = h->anchorMax = h->pivot = {0.5f, 0.5f};
        h->SetAnchoredPosition({0.f, 0.f});
    }
    ShowBackground(joystickType == JoystickType::Fixed);
}

void Joystick::Release() {
    input_ = {0.f, 0.f};
    pressed_ = false;
    if (RectTransform* h = handle.get()) h->SetAnchoredPosition({0.f, 0.f});
    if (joystickType != JoystickType::Fixed) ShowBackground(false);
}

void Joystick::OnDisable() {
    Release();
}

void Joystick::OnPointerDown(PointerEventData& e) {
    pressed_ = true;
    e.useDragThreshold = false;  // the stick answers from the first pixel
    if (joystickType != JoystickType::Fixed) {
        if (RectTransform* bg = background.get()) {
            Vector3 at = bg->transform()->position();
            bg->transform()->SetPosition({e.position.x, e.position.y, at.z});
        }
        ShowBackground(true);
    }
    // Runs after pressed_ is set, since OnDrag ignores events without it, and after the base has
    // moved, so the offset is measured from the new place. On a Fixed stick an off-centre press
    // steers at once.
    OnDrag(e);
}

void Joystick::OnDrag(PointerEventData& e) {
    // After a release by OnDisable, later drags of the same touch do nothing until a new press.
    if (!pressed_) return;
    RectTransform* bg = background.get();
    if (!bg) return;
    Canvas* canvas = GetComponentInParent<Canvas>(true);
    const float scale = canvas ? canvas->scaleFactor() : 1.f;
    const Vector2 radius = Vector2(bg->size() * 0.5f);
    if (!(radius.x > 0.f) || !(radius.y > 0.f)) {
        input_ = {0.f, 0.f};
        return;
    }
    Vector3 centre = bg->transform()->position();
    // With a radius of 100 units and a scale of 2, a finger 100 pixels to the right gives 0.5.
    Vector2 in{(e.position.x - centre.x) / (radius.x * scale),
               (e.position.y - centre.y) / (radius.y * scale)};
    // Dropped before the magnitude is taken, so a Dynamic base also follows along the kept axis
    // only.
    if (axisOptions == AxisOptions::Horizontal) in.y = 0.f;
    if (axisOptions == AxisOptions::Vertical) in.x = 0.f;

    const float magnitude = in.magnitude();
    const Vector2 unit = in.normalized();
    const float threshold = std::max(0.f, moveThreshold);
    if (joystickType == JoystickType::Dynamic && magnitude > threshold) {
        // With radius 100, scale 1 and threshold 1, a finger 250 pixels away moves the base 150
        // pixels, leaving 100 between them.
        Vector2 shift{unit.x * (magnitude - threshold) * radius.x * scale,
                      unit.y * (magnitude - threshold) * radius.y * scale};
        bg->transform()->SetPosition(centre + Vector3(shift.x, shift.y, 0.f));
    }
    if (magnitude > std::max(0.f, deadZone)) {
        if (magnitude > 1.f) in = unit;
    } else {
        in = {0.f, 0.f};
    }
    input_ = in;
    if (RectTransform* h = handle.get()) {
        // Anchored positions are in canvas units, so the canvas scale is left out here.
        h->SetAnchoredPosition(
            {input_.x * radius.x * handleRange, input_.y * radius.y * handleRange});
    }
}

void Joystick::OnPointerUp(PointerEventData&) {
    Release();
}
