/*
 * Keeps two views of an element's position in step: the Transform's local x and y, and an offset
 * from a reference point derived from the parent's rectangle, the anchors and the pivot. Awake
 * decides which view wins at the start; afterwards Sync compares them with the values last applied
 * and updates the one left behind. Rectangles are computed on demand up the parent chain, and the
 * world and screen queries carry them through the Transform. Non-finite layout fields count as
 * zero.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
float FiniteRectTransform(float v) {
    return std::isfinite(v) ? v : 0.f;
}
Vector2 FiniteRectTransform(Vector2 v) {
    return {FiniteRectTransform(v.x), FiniteRectTransform(v.y)};
}
}  // namespace

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_);
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    Vector2 size = FiniteRectTransform(sizeDelta);
    // Anchors (0, 0.5) to (1, 0.5) in an 800 × 600 parent with sizeDelta (-20, 40) give 780 × 40:
    // the width follows the parent, the height stays fixed.
    if (const RectTransform* p = parentRect()) {
        size = Vector2(
            size + Mul(p->size(), FiniteRectTransform(anchorMax) - FiniteRectTransform(anchorMin)));
    }
    Vector2 pv = FiniteRectTransform(pivot);
    return {-pv.x * size.x, -pv.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return {0.f, 0.f};
    Rect pr = p->rect();
    Vector2 lo = FiniteRectTransform(anchorMin), hi = FiniteRectTransform(anchorMax),
            pv = FiniteRectTransform(pivot);
    // In a centre-pivoted 800 × 600 parent, both anchors at (1, 1) give the parent's top right
    // corner, (400, 300); an anchored position of (-10, -20) then means local (390, 280).
    Vector2 at{lo.x + (hi.x - lo.x) * pv.x, lo.y + (hi.y - lo.y) * pv.y};
    return Vector2(pr.min() + Mul(pr.size(), at));
}

void RectTransform::Awake() {
    Vector3 local = transform()->localPosition();
    Vector2 ref = AnchorReference();
    if (local.x == 0.f && local.y == 0.f) {
        Vector2 p = Vector2(FiniteRectTransform(anchoredPosition_) + ref);
        transform()->SetLocalPosition({p.x, p.y, local.z});
        appliedLocal_ = p;
    } else {
        appliedLocal_ = {local.x, local.y};
        anchoredPosition_ = Vector2(appliedLocal_ - ref);
    }
    appliedReference_ = ref;
    appliedAnchored_ = anchoredPosition_;
    synced_ = true;
}

void RectTransform::OnEnable() {
    EventSystem::Instance().AddToLayout(*this);
}

void RectTransform::OnDisable() {
    EventSystem::Instance().RemoveFromLayout(*this);
}

// Covers destruction without a preceding OnDisable, so the layout list keeps no entry for a dead
// element.
RectTransform::~RectTransform() {
    EventSystem::Instance().RemoveFromLayout(*this);
}

void RectTransform::Sync() {
    if (!synced_) {
        Awake();
        return;
    }
    Vector3 local = transform()->localPosition();
    Vector2 lxy{local.x, local.y};
    Vector2 ref = AnchorReference();
    bool place = false;
    // The order settles conflicts: a changed anchored position beats a move of the Transform since
    // the last Sync, and such a move beats a changed reference, since it is measured against the
    // new one.
    if (anchoredPosition_ != appliedAnchored_) {
        anchoredPosition_ =
            FiniteRectTransform(anchoredPosition_);  // written as a field (inspector, script)
        place = true;
    } else if (lxy != appliedLocal_) {
        anchoredPosition_ = Vector2(lxy - ref);  // moved through the Transform
    } else if (ref != appliedReference_) {
        place = true;  // the parent resized or the anchors changed
    }
    if (place) {
        lxy = Vector2(anchoredPosition_ + ref);
        transform()->SetLocalPosition({lxy.x, lxy.y, local.z});
    }
    appliedLocal_ = lxy;
    appliedReference_ = ref;
    appliedAnchored_ = anchoredPosition_;
}

Vector2 RectTransform::anchoredPosition() {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    // Runs Awake if it has not happened yet. Otherwise the second Sync would do so and, for an
    // element already placed, replace the new value with one derived from the Transform.
    Sync();
    anchoredPosition_ = FiniteRectTransform(position);
    Sync();
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    Rect r = rect();
    const Transform* t = transform();
    corners[0] = t->TransformPoint({r.xMin(), r.yMin(), 0.f});
    corners[1] = t->TransformPoint({r.xMin(), r.yMax(), 0.f});
    corners[2] = t->TransformPoint({r.xMax(), r.yMax(), 0.f});
    corners[3] = t->TransformPoint({r.xMax(), r.yMin(), 0.f});
}

Rect RectTransform::worldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    Vector2 lo{c[0].x, c[0].y}, hi = lo;
    for (const auto& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

Vector2 RectTransform::worldCenter() const {
    Rect r = rect();
    Vector2 c = r.center();
    Vector3 w = transform()->TransformPoint({c.x, c.y, 0.f});
    return {w.x, w.y};
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 screen) const {
    Vector3 l = transform()->InverseTransformPoint({screen.x, screen.y, 0.f});
    return {l.x, l.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    // Testing in local space follows a rotated element's true outline, where worldRect would also
    // take in the empty corners of its bounding box.
    Vector2 l = ScreenToLocalPoint(screen);
    if (!std::isfinite(l.x) || !std::isfinite(l.y)) return false;  // collapsed to zero scale
    Rect r = rect();
    return r.width > 0.f && r.height > 0.f && r.Contains(l);  // an empty rectangle covers nothing
}
