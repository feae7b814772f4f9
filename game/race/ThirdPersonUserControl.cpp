/*
 * Calls the steering step of the component beside it once per frame. MoveToCenter is static and
 * stops every instance at once, while IsControlerActive switches off just one.
 */
#include "game/race/ThirdPersonUserControl.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "game/race/RacePlayerControler.h"

void ThirdPersonUserControl::Update() {
    if (!IsControlerActive || MoveToCenter) return;
    if (auto* steering = gameObject()->GetComponent<RacePlayerControler>())
        steering->ChildMovement();
}

void ThirdPersonUserControl::Describe(TypeBuilder<ThirdPersonUserControl>& t) {
    t.Field("IsControlerActive", &ThirdPersonUserControl::IsControlerActive);
}
