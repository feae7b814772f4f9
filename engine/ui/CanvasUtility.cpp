/*
 * Converts points between viewport, canvas, element and screen space, leaving the camera step to
 * the function passed in.
 */
#include "engine/ui/CanvasUtility.h"

#include "engine/ui/RectTransform.h"

Vector3 CanvasUtility::ViewportToCanvasPoint(const RectTransform& canvasRect, const Vector3& vp) {
    Vector2 size = canvasRect.sizeDelta;
    // On a 720 x 1280 canvas, (0.75, 0.5) gives (540 - 360, 640 - 640) = (180, 0).
    return {vp.x * size.x - size.x * 0.5f, vp.y * size.y - size.y * 0.5f, 0.f};
}

Vector3 CanvasUtility::WorldToCanvasPoint(const ToViewport& toViewport,
                                          const RectTransform& canvasRect, const Vector3& world) {
    // An empty function yields the origin, as calling it would throw std::bad_function_call.
    if (!toViewport) return {0.f, 0.f, 0.f};
    return ViewportToCanvasPoint(canvasRect, toViewport(world));
}

Vector2 CanvasUtility::ScreenToLocalPoint(const RectTransform& rect, Vector2 screen) {
    return rect.ScreenToLocalPoint(screen);
}

Vector3 CanvasUtility::WorldToScreenOverlayPosition(const ToScreen& toScreen,
                                                    const Vector3& world) {
    if (!toScreen) return {0.f, 0.f, 0.f};
    Vector3 s = toScreen(world);
    return {s.x, s.y, 0.f};
}
