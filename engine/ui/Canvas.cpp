/*
 * Maps a canvas to the screen and answers how it scales and sorts. Enabling a canvas puts it in
 * the event system's layout list and applies it once; UpdateLayout there then repeats Apply. Apply
 * takes the scale from scaleFactor and writes the RectTransform and Transform, but only on a root
 * screen-space canvas. Nested canvases find their root by climbing through ParentCanvas.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("constantScaleFactor", &Canvas::constantScaleFactor);
}

namespace {
// The search starts at the parent object, so a canvas never finds itself and the upward loops
// below come to an end.
Canvas* ParentCanvas(const Component& c) {
    Transform* p = c.transform()->parent();
    return p ? p->gameObject()->GetComponentInParent<Canvas>(true) : nullptr;
}
}  // namespace

bool Canvas::isRootCanvas() const {
    return ParentCanvas(*this) == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* c = const_cast<Canvas*>(this);  // a canvas may hand out itself as its root
    while (Canvas* p = ParentCanvas(*c))
        c = p;
    return c;
}

// With order 5 on the root and 9 on a nested canvas, the nested one returns 5 until it sets
// overrideSorting, then 9.
int Canvas::effectiveSortingOrder() {
    Canvas* c = this;
    while (!c->overrideSorting) {
        Canvas* p = ParentCanvas(*c);
        if (!p) break;
        c = p;
    }
    return c->sortingOrder;
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) return rootCanvas()->scaleFactor();
    if (!isScreenSpace()) return 1.f;
    float s = 1.f;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        s = constantScaleFactor;
    } else if (referenceResolution.x > 0.f && referenceResolution.y > 0.f) {
        // On a 1440 x 1280 screen with a 720 x 1280 reference the logs are 1 and 0, so a match of
        // 0.5 gives 2^0.5, about 1.41.
        float logW = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
        float logH = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
        s = std::exp2(Mathf::Lerp(logW, logH, Mathf::Clamp01(matchWidthOrHeight)));
    }
    // A zero or broken factor would collapse every child to a point and make hits impossible.
    return std::isfinite(s) && s > 1e-4f ? s : 1.f;
}

RectTransform* Canvas::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Canvas::OnEnable() {
    EventSystem::Instance().AddToLayout(*this);
    Apply();
}

void Canvas::OnDisable() {
    EventSystem::Instance().RemoveFromLayout(*this);
}

Canvas::~Canvas() {
    // Does nothing when OnDisable has already taken the canvas off the list, since its slot is
    // then -1.
    EventSystem::Instance().RemoveFromLayout(*this);
}

void Canvas::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::Apply() {
    if (!isScreenSpace() || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float s = scaleFactor();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    rt->anchorMin = rt->anchorMax = {0.f, 0.f};
    rt->pivot = {0.5f, 0.5f};
    // At 1440 x 2560 and scale 2 this is 720 x 1280, which the scale below turns back into the
    // full screen.
    rt->sizeDelta = {w / s, h / s};
    Transform* t = transform();
    // Written only when different, so a still screen leaves the transforms clean.
    Vector3 centre{w * 0.5f, h * 0.5f, 0.f};
    if (t->position() != centre) t->SetPosition(centre);
    if (t->rotation() != Quaternion::identity()) t->SetRotation(Quaternion::identity());
    Vector3 scale{s, s, s};
    if (t->localScale() != scale) t->SetLocalScale(scale);
    rt->Sync();
}
