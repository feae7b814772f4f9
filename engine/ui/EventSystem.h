#pragma once
// The UI's frame service: keeps interface layout in step with the screen and turns the frame's
// touches into pointer events on interface elements (see EventHandlers.h for who hears what).
//
// An engine system, not a component: install once with
//   Engine::Get().AddSystem(&EventSystem::Instance());
// It runs at LatchInput (after the input latch, before Update), so handlers run before any
// Update of the frame that saw the press, and again at LateFrame (layout only, for drawing).
//
// Hit test: among the graphics of screen-space canvases that are active, enabled, raycast
// targets, not under a CanvasGroup that lets raycasts through and not clipped away by a
// RectMask2D, the one drawn on top wins: overlay canvases over camera ones, then the higher
// sorting order, then the later one in hierarchy order (a later sibling covers an earlier one,
// a child covers its parent).

#include <map>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/EngineSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Rect.h"

class Canvas;
class Graphic;
class RectTransform;
class GameObject;
struct Touch;

class EventSystem final : public EngineSystem {
public:
    static EventSystem& Instance();

    // Pixels a pointer must travel from where it went down before a drag begins.
    float pixelDragThreshold = 10.f;

    void BeginFrame() override;
    void LatchInput() override;
    void LateFrame() override { UpdateLayout(); }
    void Reset() override;

    // Fits root screen canvases to the screen and reconciles every active RectTransform.
    void UpdateLayout();

    // The layout pass works from these lists, which canvases and rect transforms join while
    // they are active and enabled, so it never walks the scene.
    void AddToLayout(Canvas& canvas);
    void RemoveFromLayout(Canvas& canvas);
    void AddToLayout(RectTransform& rect);
    void RemoveFromLayout(RectTransform& rect);
    size_t layoutCount() const { return canvases_.size() + rects_.size(); }

    // One graphic as drawn this frame. Pointers stay valid until the hierarchy next changes.
    struct DrawItem {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;  // the root canvas it belongs to
        Vector3 corners[4];        // world corners (screen pixels on screen canvases)
        float groupAlpha = 1.f;    // product of the CanvasGroups above it
        bool clipped = false;      // under a RectMask2D: draw and hit only inside `clip`
        Rect clip;
        bool worldSpace = false;   // drawn in the 3D scene; never hit by pointers
        bool raycastable = false;  // a raycast target not let through by a CanvasGroup
        int sortingOrder = 0;
    };
    // Every graphic of every active canvas, bottom first (the order to draw them in).
    std::vector<DrawItem> CollectGraphics();

    // The topmost element under a screen point, or null.
    GameObject* Raycast(Vector2 screen);
    // Every element under the point, topmost first.
    std::vector<GameObject*> RaycastAll(Vector2 screen);
    // Whether a pointer is over an element: -1 the mouse position, otherwise a finger id.
    bool IsPointerOverGameObject(int pointerId = -1);

    // Presses an element the way a finger would: a synthetic down and up at the centre of its
    // rectangle, through the same hit test and handlers as real input (it does not touch
    // Input's state). For headless tests and the scenario runner.
    enum class ClickResult {
        Clicked,          // a click handler ran
        Inactive,         // the object is not active in the hierarchy
        Missed,           // nothing to hit at its centre (no rectangle, no raycast target)
        Covered,          // something else is on top there; detail names it
        NotInteractable,  // it took the press but refused it (interactable off)
        NoHandler,        // pressed, but nothing there listens for clicks
    };
    struct ClickReport {
        ClickResult result = ClickResult::Missed;
        std::string detail;
        explicit operator bool() const { return result == ClickResult::Clicked; }
    };
    ClickReport Click(GameObject& target);
    static const char* ToString(ClickResult result);

private:
    EventSystem() = default;

    void ProcessTouch(const Touch& touch);
    void Press(PointerEventData& data, GameObject* hit);
    void Move(PointerEventData& data);
    void Release(PointerEventData& data, GameObject* hit, bool canceled);
    template <class T>
    static void AddTo(std::vector<T*>& list, T& item);
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T& item);

    std::map<int, PointerEventData> pointers_;
    // Not cleared by Reset: they follow the components' own lifetime.
    std::vector<Canvas*> canvases_;
    std::vector<RectTransform*> rects_;
    bool clickDelivered_ = false;  // set by Release when a click handler ran
};
