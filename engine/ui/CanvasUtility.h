#pragma once
// Conversions between the 3D world, the screen and canvas space. The camera is passed in as a
// function, so this folder does not depend on the camera service:
//   CanvasUtility::WorldToCanvasPoint(
//       [&](const Vector3& p) { return camera->WorldToViewportPoint(p); }, *canvasRect, world);

#include <functional>

#include "engine/math/Vector3.h"

class RectTransform;

class CanvasUtility {
public:
    using ToViewport = std::function<Vector3(const Vector3&)>;  // world → 0..1 across the screen
    using ToScreen = std::function<Vector3(const Vector3&)>;    // world → screen pixels

    // The canvas point of a world point, relative to the canvas centre: viewport × canvas size
    // − half the canvas size per axis, the canvas size being the rectangle's size delta.
    // z is 0. Points behind the camera come out mirrored, as the viewport point does.
    static Vector3 WorldToCanvasPoint(const ToViewport& toViewport, const RectTransform& canvasRect,
                                      const Vector3& world);
    // The same from a viewport point.
    static Vector3 ViewportToCanvasPoint(const RectTransform& canvasRect, const Vector3& viewport);
    // A screen point in an element's local space (pivot at the origin).
    static Vector2 ScreenToLocalPoint(const RectTransform& rect, Vector2 screen);
    // Where a world point shows on the screen, in pixels; to place an element of a screen
    // canvas over it, set the element's world position to this (z dropped).
    static Vector3 WorldToScreenOverlayPosition(const ToScreen& toScreen, const Vector3& world);
};
