#pragma once
// The on-screen stick: a component on the touch area of a screen canvas, with a `background`
// (the base ring, pivot and anchors centred) and a `handle` (the knob, a child of the base).
// A finger that goes down on the touch area steers it until it lifts, wherever it moves. The
// touch area needs a raycast target to be hit: an Image, fully transparent if need be.
//
// Input: the finger's offset from the base centre divided by the base radius (half the
// background's size, in canvas units, times the canvas scale). At or below deadZone the input
// is 0; beyond 1 it is cut to unit length; Horizontal and Vertical are its components, each in
// [-1, 1]. axisOptions keeps only one axis.
//
// Snapping (snapX / snapY): the axis reads -1, 0 or 1. With both axes in use the direction snaps
// to the nearest of eight: x reads 0 within 22.5° of straight up or down, y reads 0 within
// 22.5° of straight left or right; otherwise the sign. With one axis, just the sign.
//
// Modes:
//   Fixed     the base stays where it was laid out and is always shown.
//   Floating  the base jumps to where the finger went down, shows while the finger is down and
//             hides when it lifts.
//   Dynamic   as Floating, and when the finger goes past moveThreshold radii the base follows it,
//             keeping the finger moveThreshold radii away: dragged to twice its radius (threshold
//             1), the base moves one radius towards the finger.
// The handle sits at input × radius × handleRange from the base centre.
//
// Disabling the stick (hiding its object) releases it: the input reads 0 at once, so a stick
// hidden under a finger never keeps steering.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/ui/EventHandlers.h"

class RectTransform;

enum class AxisOptions { Both, Horizontal, Vertical };
enum class JoystickType { Fixed, Floating, Dynamic };
CHITIN_ENUM(AxisOptions, "Both", "Horizontal", "Vertical");
CHITIN_ENUM(JoystickType, "Fixed", "Floating", "Dynamic");

class Joystick : public Component,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
public:
    JoystickType joystickType = JoystickType::Fixed;
    float handleRange = 1.f;
    float deadZone = 0.f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    float moveThreshold = 1.f;  // Dynamic only, in radii
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    float Horizontal() const;
    float Vertical() const;
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    // Before snapping.
    Vector2 rawInput() const { return input_; }
    bool isPressed() const { return pressed_; }

    void Start() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    static void Describe(TypeBuilder<Joystick>& t);

private:
    float Snap(float value, AxisOptions axis) const;
    void Release();
    void ShowBackground(bool show);

    Vector2 input_{0.f, 0.f};
    bool pressed_ = false;
};
