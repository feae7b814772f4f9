/*
 * Scrolls a content rectangle behind a view rectangle by moving the content's Transform. Input
 * arrives as drags, scrollbar callbacks or a normalized position. Measure puts both rectangles
 * into the view's local space, and the scrolling arithmetic works there before MoveContent or
 * OnDrag turns the result back into a world offset. LateUpdate then copies the resulting position
 * to the scrollbars and reports changes to listeners, so a move from whichever source is announced
 * in one place.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

void ScrollRect::Describe(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::Measure(Bounds& out) const {
    RectTransform* view = ViewRect();
    RectTransform* c = content.get();
    if (!view || !c) return false;
    out.view = view->rect();
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Vector2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
    // All four corners are needed: if the content is rotated against the view, two opposite ones
    // do not give its bounds.
    for (const auto& w : corners) {
        Vector3 l = view->transform()->InverseTransformPoint(w);
        lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
        hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
    }
    if (!std::isfinite(lo.x) || !std::isfinite(hi.y)) return false;
    out.content = Rect::MinMax(lo, hi);
    return true;
}

float ScrollRect::Normalized(int axis) const {
    Bounds b;
    if (!Measure(b)) return 0.f;
    float hidden = b.content.size()[axis] - b.view.size()[axis];
    if (hidden <= 1e-4f) return axis == 1 ? 1.f : 0.f;  // all of it shows, from the top left
    // 0 is the left or bottom end and 1 the right or top. With a view 200 high and content 500
    // high, 300 is hidden; content starting 300 below the view's bottom edge gives 300 / 300 = 1,
    // the top.
    return (b.view.min()[axis] - b.content.min()[axis]) / hidden;
}

Vector2 ScrollRect::normalizedPosition() const {
    return {Normalized(0), Normalized(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

void ScrollRect::SetNormalized(int axis, float v) {
    Bounds b;
    if (!Measure(b) || !std::isfinite(v)) return;
    if (movementType != MovementType::Unrestricted) v = Mathf::Clamp01(v);
    float hidden = b.content.size()[axis] - b.view.size()[axis];
    if (hidden <= 1e-4f) return;
    Vector2 delta{0.f, 0.f};
    // Inverts Normalized. With the view's minimum at -100 and 300 hidden, v = 0.25 wants the
    // content's minimum at -175; if it is at -100 now, the move is -75.
    delta[axis] = (b.view.min()[axis] - v * hidden) - b.content.min()[axis];
    MoveContent(delta);
}

void ScrollRect::MoveContent(Vector2 viewDelta) {
    RectTransform* view = ViewRect();
    RectTransform* c = content.get();
    if (!view || !c || (viewDelta.x == 0.f && viewDelta.y == 0.f)) return;
    // Subtracting two transformed points cancels the view's own position and leaves its rotation
    // and scale, which a world offset needs.
    Vector3 a = view->transform()->TransformPoint({0.f, 0.f, 0.f});
    Vector3 b = view->transform()->TransformPoint({viewDelta.x, viewDelta.y, 0.f});
    c->transform()->SetPosition(c->transform()->position() + (b - a));
}

void ScrollRect::ClampContent() {
    if (movementType == MovementType::Unrestricted) return;
    Bounds b;
    if (!Measure(b)) return;
    Vector2 offset{0.f, 0.f};
    for (int axis = 0; axis < 2; ++axis) {
        // An axis that does not scroll is left where the layout put it.
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float cMin = b.content.min()[axis], cMax = b.content.max()[axis];
        float vMin = b.view.min()[axis], vMax = b.view.max()[axis];
        // Content at least as large as the view may not leave a gap at either edge: spanning -80
        // to 420 over a view from -100 to 100, it moves by -20. Smaller content is pinned to the
        // left or the top.
        if (cMax - cMin >= vMax - vMin) {
            if (cMin > vMin)
                offset[axis] = vMin - cMin;
            else if (cMax < vMax)
                offset[axis] = vMax - cMax;
        } else {
            offset[axis] = axis == 0 ? vMin - cMin : vMax - cMax;
        }
    }
    MoveContent(offset);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = ViewRect();
    RectTransform* c = content.get();
    if (!view || !c) return;
    dragging_ = true;
    // From where the finger went down, so the content keeps up with it across the threshold.
    dragStart_ = view->ScreenToLocalPoint(e.pressPosition);
    contentStart_ = c->transform()->position();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = ViewRect();
    RectTransform* c = content.get();
    if (!dragging_ || !view || !c) return;
    // Measured from the start of the drag, not added up per event, so an overshoot is not lost:
    // after dragging 50 past an edge, the pointer must come back 50 before the content leaves it.
    Vector2 delta = view->ScreenToLocalPoint(e.position) - dragStart_;
    if (!horizontal) delta.x = 0.f;
    if (!vertical) delta.y = 0.f;
    Vector3 a = view->transform()->TransformPoint({0.f, 0.f, 0.f});
    Vector3 b = view->transform()->TransformPoint({delta.x, delta.y, 0.f});
    c->transform()->SetPosition(contentStart_ + (b - a));
    ClampContent();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnEnable() {
    if (Scrollbar* h = horizontalScrollbar.get()) {
        // Remembers the scrollbar itself, so OnDisable removes the handler from the right one even
        // if the field has been reassigned meanwhile.
        hSubscribed_ = h;
        hToken_ = h->onValueChanged.AddBound(this, [this](float v) { SetNormalized(0, v); });
    }
    if (Scrollbar* v = verticalScrollbar.get()) {
        vSubscribed_ = v;
        vToken_ = v->onValueChanged.AddBound(this, [this](float x) { SetNormalized(1, x); });
    }
}

void ScrollRect::OnDisable() {
    if (Scrollbar* h = hSubscribed_.get()) h->onValueChanged -= hToken_;
    if (Scrollbar* v = vSubscribed_.get()) v->onValueChanged -= vToken_;
    hSubscribed_.Reset();
    vSubscribed_.Reset();
    // A drag cut off by disabling must not go on from its old start point once enabled again.
    dragging_ = false;
}

void ScrollRect::UpdateScrollbars() {
    Bounds b;
    if (!Measure(b)) return;
    auto sizeOf = [&](int axis) {
        float cs = b.content.size()[axis];
        return cs > 0.f ? Mathf::Clamp01(b.view.size()[axis] / cs) : 1.f;
    };
    if (Scrollbar* h = horizontalScrollbar.get()) {
        h->SetSize(sizeOf(0));
        // A notifying write would return through the handler added in OnEnable and move the
        // content again.
        h->SetValueWithoutNotify(Normalized(0));
    }
    if (Scrollbar* v = verticalScrollbar.get()) {
        v->SetSize(sizeOf(1));
        v->SetValueWithoutNotify(Normalized(1));
    }
}

void ScrollRect::LateUpdate() {
    UpdateScrollbars();
    Vector2 now = normalizedPosition();
    if (!reportedOnce_ || now != reported_) {
        bool first = !reportedOnce_;
        reported_ = now;
        reportedOnce_ = true;
        // The first pass only records the starting position, so listeners hear about changes and
        // not about the initial layout.
        if (!first) onValueChanged.Invoke(now);
    }
}
