/*
 * Finds which segments lie under the needle's tip and reports the changes since the last frame.
 * LateUpdate builds a fresh list using TipPoint and Contains, compares it with inside_, and fires
 * onEnter and onExit for the differences.
 */
#include "game/economy/BonusNeedleTrigger.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

Vector3 BonusNeedleTrigger::TipPoint() const {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return transform()->position();
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 1 and 2 are the ends of the top edge, so their average is its midpoint even when the
    // needle is rotated.
    return (corners[1] + corners[2]) * 0.5f;
}

bool BonusNeedleTrigger::Contains(const GameObject* element, const Vector3& p) {
    auto* rect = element ? element->GetComponent<RectTransform>() : nullptr;
    if (!rect) return false;
    Vector3 c[4];
    rect->GetWorldCorners(c);
    // Inside a convex quad: on the same side of all four edges (either winding).
    bool anyNeg = false, anyPos = false;
    for (int i = 0; i < 4; ++i) {
        const Vector3& a = c[i];
        const Vector3& b = c[(i + 1) % 4];
        // The sign tells the side of edge a-b. For corners (0,0), (0,1), (1,1), (1,0), point
        // (0.5,0.5) gives -0.5 four times: inside. Point (2,0.5) gives -2 and +1 among others:
        // outside. A zero sets neither flag, so a point on the border counts as inside.
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        anyNeg |= cross < 0.f;
        anyPos |= cross > 0.f;
    }
    return !(anyNeg && anyPos);
}

void BonusNeedleTrigger::LateUpdate() {
    if (!segmentsRoot) return;
    const Vector3 tip = TipPoint();
    std::vector<Ref<GameObject>> now;
    for (Transform* child : segmentsRoot->children()) {
        GameObject* go = child->gameObject();
        if (go->activeInHierarchy() && Contains(go, tip)) now.emplace_back(go);
    }
    auto has = [](const std::vector<Ref<GameObject>>& list, const GameObject* go) {
        return std::any_of(list.begin(), list.end(),
                           [go](const Ref<GameObject>& r) { return r.get() == go; });
    };
    // Stored before any event fires; the loops below walk local lists, so a handler cannot disturb
    // them.
    std::vector<Ref<GameObject>> before = std::move(inside_);
    inside_ = now;
    for (const Ref<GameObject>& r : now) {
        if (!has(before, r.get())) onEnter.Invoke(r.get());
    }
    for (const Ref<GameObject>& r : before) {
        // A segment destroyed since the last frame has an empty handle and gets no exit.
        if (r && !has(now, r.get())) onExit.Invoke(r.get());
    }
}

void BonusNeedleTrigger::Describe(TypeBuilder<BonusNeedleTrigger>& t) {
    t.Field("segmentsRoot", &BonusNeedleTrigger::segmentsRoot);
}
