/*
 * Resolves the pointer's world point, preferring insectPos over the spot's own transform, and
 * describes the two fields.
 */
#include "game/flow/TutorialBase.h"

#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"

Vector3 TutorialBase::PointerTarget() const {
    if (Transform* t = insectPos.get()) return t->position();
    return transform()->position();
}

void TutorialBase::Describe(TypeBuilder<TutorialBase>& t) {
    t.Field("tutorialType", &TutorialBase::tutorialType)
        .Field("insectPos", &TutorialBase::insectPos);
}
