/*
 * Works out the combined opacity, input and raycast state of an object by walking its enabled
 * groups from the object up to the root, or to the first object with a group that ignores its
 * parents.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

float CanvasGroup::alpha() const {
    // Clamped on read as well, because Describe binds alpha_ directly and so bypasses SetAlpha.
    return std::isfinite(alpha_) ? Mathf::Clamp01(alpha_) : 1.f;
}

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::isfinite(alpha) ? Mathf::Clamp01(alpha) : 1.f;
}

namespace {
// Visits the enabled groups from the object up, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const GameObject& go, F&& f) {
    for (const GameObject* g = &go; g; g = g->parent()) {
        bool stop = false;
        for (CanvasGroup* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            f(*cg);
            // Ends the walk only after this object, so its other groups still count. With alpha
            // 0.5 here and 0.4 on a parent, AlphaOf gives 0.2 without the flag and 0.5 with it.
            stop = stop || cg->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject& go) {
    float a = 1.f;
    ForEachGroup(go, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}
