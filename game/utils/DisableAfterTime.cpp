/*
 * Each enable starts a coroutine that waits out waitTime and then switches off the whole object,
 * not just this component.
 */
#include "game/utils/DisableAfterTime.h"

#include "engine/scene/GameObject.h"

namespace ZareVizEvado {

void DisableAfterTime::OnEnable() {
    StartCoroutine(DisableLater());
}

Routine DisableAfterTime::DisableLater() {
    co_await WaitForSeconds{waitTime};
    gameObject()->SetActive(false);
}

void DisableAfterTime::Describe(TypeBuilder<DisableAfterTime>& t) {
    t.Field("waitTime", &DisableAfterTime::waitTime);
}

}  // namespace ZareVizEvado
