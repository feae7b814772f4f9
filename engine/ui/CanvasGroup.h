#pragma once
// Fades and locks a whole branch of interface at once. Groups multiply down the hierarchy until
// one sets ignoreParentGroups; a disabled group component counts for nothing.
//   alpha          multiplies the drawn opacity of every graphic below (0..1, clamped)
//   interactable   false makes every control below refuse input
//   blocksRaycasts false lets pointer hits pass through everything below

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class CanvasGroup final : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float alpha() const;
    void SetAlpha(float alpha);

    // The combined effect of every group on an object and its ancestors.
    static float AlphaOf(const GameObject& go);
    static bool AllowsInteraction(const GameObject& go);
    static bool AllowsRaycasts(const GameObject& go);

    static void Describe(TypeBuilder<CanvasGroup>& t);

private:
    float alpha_ = 1.f;
};
