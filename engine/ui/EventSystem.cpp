/*
 * Lays out the interface, collects its graphics in draw order and turns touches into pointer
 * events. LatchInput runs the layout and feeds each touch to ProcessTouch, which keeps one
 * PointerEventData per finger in pointers_ and takes it through Press, Move and Release. Hits come
 * from Raycast, which reads the CollectGraphics list from its end, so what is drawn last is hit
 * first. Click sends a simulated press and release through the same Press and Release and learns
 * the outcome from clickDelivered_. Canvases and rect transforms sit in the layout lists and store
 * their own slot there.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace {
// The handler components of one object, copied so a handler may change the object.
template <class I>
std::vector<Ref<Component>> HandlersOn(GameObject* go) {
    std::vector<Ref<Component>> out;
    if (!go || !go->activeInHierarchy()) return out;
    for (const auto& c : go->components()) {
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) out.emplace_back(c.get());
    }
    return out;
}

// The first object from `from` up its parents with a live handler of that kind.
template <class I>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* g = from; g; g = g->parent()) {
        if (!HandlersOn<I>(g).empty()) return g;
    }
    return nullptr;
}

// Returns whether handlers were found, not whether they ran. Each is checked again just before its
// call, because an earlier one may have disabled or destroyed it.
template <class I, class F>
bool Execute(GameObject* go, F&& call) {
    auto handlers = HandlersOn<I>(go);
    for (auto& h : handlers) {
        if (Component* c = h.get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<I*>(c));
    }
    return !handlers.empty();
}

// Lower layers draw first: world-space, then camera, then overlay canvases. The layer outranks the
// sorting order.
int Layer(const EventSystem::DrawItem& d, const Canvas& root) {
    if (d.worldSpace) return 0;
    return root.renderMode == RenderMode::ScreenSpaceCamera ? 1 : 2;
}

Rect Intersect(const Rect& a, const Rect& b) {
    Vector2 lo{std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin())};
    Vector2 hi{std::min(a.xMax(), b.xMax()), std::min(a.yMax(), b.yMax())};
    // Rectangles that do not meet give an empty one instead of a negative size: x ranges 0 to 10
    // and 20 to 30 give lo 20 and hi 10, and hi is raised to 20.
    return Rect::MinMax(lo, {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
}
}  // namespace

EventSystem& EventSystem::Instance() {
    // Never destroyed: components that outlive static destruction still leave its lists.
    static EventSystem* const system = new EventSystem();
    return *system;
}

void EventSystem::Reset() {
    pointers_.clear();
    pixelDragThreshold = 10.f;
    clickDelivered_ = false;
    // Input state belongs to the input system; clearing it here too keeps a run that installed
    // only this system from inheriting the last run's fingers.
    InputSystem::Instance().Reset();
}

void EventSystem::BeginFrame() {
    InputSystem::Instance().MarkFrameStart();
}

void EventSystem::UpdateLayout() {
    // Canvases first: they size the rectangles below them. Rect transforms then reconcile each
    // with its own Transform and its parent's size, which no other one's Sync changes, so their
    // order does not matter. By index: nothing here enables or disables components, but a list
    // that changed anyway is still read safely.
    for (size_t i = 0; i < canvases_.size(); ++i)
        canvases_[i]->Apply();
    for (size_t i = 0; i < rects_.size(); ++i)
        rects_[i]->Sync();
}

template <class T>
void EventSystem::AddTo(std::vector<T*>& list, T& item) {
    if (item.layoutSlot_ >= 0) return;
    item.layoutSlot_ = static_cast<int>(list.size());
    list.push_back(&item);
}
template <class T>
void EventSystem::RemoveFrom(std::vector<T*>& list, T& item) {
    const int slot = item.layoutSlot_;
    if (slot < 0) return;
    T* last = list.back();
    // The last item fills the gap, so removal needs no search but does not keep the order. In [A,
    // B, C], removing A gives [C, B] with C in slot 0.
    list[static_cast<size_t>(slot)] = last;
    last->layoutSlot_ = slot;
    list.pop_back();
    // Must come last: when the item is itself the last one, the assignment to last->layoutSlot_
    // has just given it its old slot back.
    item.layoutSlot_ = -1;
}

void EventSystem::AddToLayout(Canvas& canvas) {
    AddTo(canvases_, canvas);
}
void EventSystem::RemoveFromLayout(Canvas& canvas) {
    RemoveFrom(canvases_, canvas);
}
void EventSystem::AddToLayout(RectTransform& rect) {
    AddTo(rects_, rect);
}
void EventSystem::RemoveFromLayout(RectTransform& rect) {
    RemoveFrom(rects_, rect);
}

// Walks the loaded scenes from their roots, passing settings down from parent to child, then sorts
// what it found into draw order, bottom first. Graphics with no canvas on or above them are left
// out.
std::vector<EventSystem::DrawItem> EventSystem::CollectGraphics() {
    UpdateLayout();
    struct Context {
        Canvas* root = nullptr;
        int order = 0;
        bool world = false;
        float alpha = 1.f;
        bool blocks = true;
        bool clipped = false;
        Rect clip;
    };
    struct Entry {
        DrawItem item;
        int layer = 0;
        size_t index = 0;
    };
    std::vector<Entry> entries;

    // ctx is passed by value, so what an object changes reaches its children but not its siblings.
    auto visit = [&](GameObject* go, Context ctx, auto& self) -> void {
        if (!go->activeInHierarchy()) return;
        if (Canvas* c = go->GetComponent<Canvas>()) {
            if (!c->enabled()) return;  // a disabled canvas hides its whole branch
            if (!ctx.root) {
                ctx.root = c;
                ctx.world = !c->isScreenSpace();
                ctx.order = c->sortingOrder;
            } else if (c->overrideSorting) {
                ctx.order = c->sortingOrder;
            }
        }
        for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (g->ignoreParentGroups) {
                // The reset comes before the group's own values are applied: under a parent at
                // 0.5, an ignoring group at 0.8 ends at 0.8, not 0.4.
                ctx.alpha = 1.f;
                ctx.blocks = true;
            }
            ctx.alpha *= g->alpha();
            ctx.blocks = ctx.blocks && g->blocksRaycasts;
        }
        if (ctx.root) {
            for (const auto& comp : go->components()) {
                auto* gr = dynamic_cast<Graphic*>(comp.get());
                if (!gr || !gr->enabled()) continue;
                RectTransform* rt = gr->rectTransform();
                if (!rt) continue;
                Entry e;
                e.item.graphic = gr;
                e.item.canvas = ctx.root;
                rt->GetWorldCorners(e.item.corners);
                e.item.groupAlpha = ctx.alpha;
                e.item.clipped = ctx.clipped;
                e.item.clip = ctx.clip;
                e.item.worldSpace = ctx.world;
                e.item.raycastable = gr->raycastTarget && ctx.blocks && !ctx.world;
                e.item.sortingOrder = ctx.order;
                e.layer = Layer(e.item, *ctx.root);
                e.index = entries.size();
                entries.push_back(e);
            }
            // Handled after this object's own graphics, so a mask clips its descendants but not
            // the graphics beside it. Nested masks clip to their overlap.
            if (RectMask2D* m = go->GetComponent<RectMask2D>(); m && m->enabled()) {
                if (RectTransform* rt = go->GetComponent<RectTransform>()) {
                    Rect r = rt->worldRect();
                    ctx.clip = ctx.clipped ? Intersect(ctx.clip, r) : r;
                    ctx.clipped = true;
                }
            }
        }
        const auto& kids = go->transform()->children();
        for (size_t i = 0; i < kids.size(); ++i)
            self(kids[i]->gameObject(), ctx, self);
    };
    for (const auto& s : Engine::Get().scenes()) {
        if (!s->isLoaded) continue;
        for (GameObject* root : std::vector<GameObject*>(s->GetRootGameObjects())) {
            visit(root, Context{}, visit);
        }
    }
    // Stable, so graphics with equal layer and order keep the order of the walk, in which parents
    // come before children and earlier siblings before later ones.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.item.sortingOrder < b.item.sortingOrder;
    });
    std::vector<DrawItem> out;
    out.reserve(entries.size());
    for (auto& e : entries)
        out.push_back(e.item);
    return out;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screen) {
    std::vector<GameObject*> out;
    auto items = CollectGraphics();
    // Backwards, so the topmost graphic comes first. An object with several hit graphics is listed
    // once for each.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->raycastable) continue;
        if (it->clipped && !it->clip.Contains(screen)) continue;
        if (!it->graphic->rectTransform()->ContainsScreenPoint(screen)) continue;
        out.push_back(it->graphic->gameObject());
    }
    return out;
}

GameObject* EventSystem::Raycast(Vector2 screen) {
    auto all = RaycastAll(screen);
    return all.empty() ? nullptr : all.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    if (pointerId < 0) {
        Vector3 m = Input::mousePosition();
        return Raycast({m.x, m.y}) != nullptr;
    }
    for (const Touch& t : Input::touches()) {
        if (t.fingerId == pointerId) return Raycast(t.position) != nullptr;
    }
    return false;
}

void EventSystem::LatchInput() {
    InputSystem::Instance().EnsureLatched();
    UpdateLayout();
    // Copied: a handler may feed input or change the hierarchy; the frame's touches stay put.
    std::vector<Touch> touches(Input::touches().begin(), Input::touches().end());
    for (const Touch& t : touches)
        ProcessTouch(t);
}

void EventSystem::ProcessTouch(const Touch& touch) {
    if (touch.phase == TouchPhase::Began) {
        PointerEventData& d = pointers_[touch.fingerId];
        d = PointerEventData{};
        d.pointerId = touch.fingerId;
        d.position = d.pressPosition = touch.position;
        Press(d, Raycast(touch.position));
        return;
    }
    auto it = pointers_.find(touch.fingerId);
    if (it == pointers_.end()) return;  // went down before this system was running
    PointerEventData& d = it->second;
    d.position = touch.position;
    d.delta = touch.deltaPosition;
    switch (touch.phase) {
        case TouchPhase::Moved:
            d.pointerCurrentRaycast = Raycast(touch.position);
            Move(d);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            // Copied and erased first, so the finger is already gone from pointers_ while the
            // handlers run, and a change to the map cannot affect this record.
            PointerEventData done = d;
            pointers_.erase(it);
            Release(done, Raycast(touch.position), touch.phase == TouchPhase::Canceled);
            break;
        }
        default:
            break;
    }
}

void EventSystem::Press(PointerEventData& d, GameObject* hit) {
    d.pointerCurrentRaycast = hit;
    d.eligibleForClick = true;
    d.dragging = false;
    // Set before the down handlers run, so one of them can clear it and have the drag start on the
    // first move.
    d.useDragThreshold = true;
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    if (down)
        Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // Without a down handler the press goes to the nearest click handler, so an element that
    // handles only clicks can still be clicked.
    d.pointerPress = down ? down : FindHandler<IPointerClickHandler>(hit);
    d.pointerDrag = FindHandler<IDragHandler>(hit);
}

void EventSystem::Move(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging) {
        Vector2 moved = d.position - d.pressPosition;
        float threshold = d.useDragThreshold ? std::max(0.f, pixelDragThreshold) : 0.f;
        // Squares are compared, which avoids a root. With a threshold of 10, a move of (6, 7)
        // gives 85 < 100 and waits, while (6, 8) gives 100 and starts the drag.
        if (moved.sqrMagnitude() < threshold * threshold) return;
        d.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // A drag taken by something else (a scroll view under a button) ends the press.
        if (GameObject* press = d.pointerPress.get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            // With the press cleared, Release does not send a second up.
            d.pointerPress.Reset();
        }
    }
    // Looked up again, since a handler above may have destroyed the dragged object. The move that
    // starts a drag also sends its first OnDrag.
    if (GameObject* still = d.pointerDrag.get()) {
        Execute<IDragHandler>(still, [&](IDragHandler& h) { h.OnDrag(d); });
    }
}

// Sends up, then click, then end drag. A cancelled touch still gets up and end drag, but no click.
void EventSystem::Release(PointerEventData& d, GameObject* hit, bool canceled) {
    d.pointerCurrentRaycast = hit;
    GameObject* press = d.pointerPress.get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit);
    // Both sides are handler objects, not the graphics hit, so a press may start on one child of a
    // button and end on another and still click.
    if (!canceled && press && d.eligibleForClick && press == clickTarget) {
        clickDelivered_ = Execute<IPointerClickHandler>(
            press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.dragging) {
        if (GameObject* drag = d.pointerDrag.get()) {
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
        }
    }
    d.dragging = false;
}

const char* EventSystem::ToString(ClickResult r) {
    switch (r) {
        case ClickResult::Clicked:
            return "clicked";
        case ClickResult::Inactive:
            return "inactive";
        case ClickResult::Missed:
            return "nothing to hit";
        case ClickResult::Covered:
            return "covered";
        case ClickResult::NotInteractable:
            return "not interactable";
        case ClickResult::NoHandler:
            return "no click handler";
    }
    return "?";
}

// Acts as a press and release at the target's centre and reports what stopped it. The event data
// is local, so no entry is made in pointers_ and the fingers tracked there keep their records.
EventSystem::ClickReport EventSystem::Click(GameObject& target) {
    if (!target.activeInHierarchy()) return {ClickResult::Inactive, target.Path()};
    RectTransform* rt = target.GetComponent<RectTransform>();
    if (!rt) return {ClickResult::Missed, target.Path() + " has no RectTransform"};
    UpdateLayout();
    Vector2 at = rt->worldCenter();
    GameObject* hit = Raycast(at);
    if (!hit) {
        return {ClickResult::Missed, fmt::format("{}: no raycast target at ({:.1f}, {:.1f})",
                                                 target.Path(), at.x, at.y)};
    }
    // A hit on a child counts, because events climb from the hit object to its parents.
    if (hit != &target && !hit->transform()->IsChildOf(target.transform())) {
        return {ClickResult::Covered, hit->Path()};
    }
    auto* selectable = target.GetComponent<Selectable>();
    // Read before the press, as a handler may change the state. The events are sent even to a
    // refusing control; this value only decides the report.
    bool refused = selectable && !selectable->IsInteractable();

    PointerEventData d;
    d.pointerId = -1;
    d.position = d.pressPosition = at;
    clickDelivered_ = false;
    Press(d, hit);
    // Hit-tested again, because a down handler may have moved, hidden or covered the target; the
    // click is then not delivered and the result is NoHandler.
    Release(d, Raycast(at), false);
    if (refused) return {ClickResult::NotInteractable, target.Path()};
    if (!clickDelivered_) return {ClickResult::NoHandler, target.Path()};
    return {ClickResult::Clicked, target.Path()};
}
