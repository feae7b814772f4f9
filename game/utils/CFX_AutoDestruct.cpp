/*
 * Enabling starts a coroutine that sleeps for lifeTime. onlyDeactivate is read after the wait, so
 * a change made in the meantime still decides whether the object is switched off or destroyed.
 */
#include "game/utils/CFX_AutoDestruct.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

namespace ZareVizEvado {

void CFX_AutoDestruct::OnEnable() {
    StartCoroutine(DestructAfterLifeTime());
}

Routine CFX_AutoDestruct::DestructAfterLifeTime() {
    co_await WaitForSeconds{lifeTime};
    if (onlyDeactivate) {
        gameObject()->SetActive(false);
    } else {
        Destroy(gameObject());
    }
}

void CFX_AutoDestruct::Describe(TypeBuilder<CFX_AutoDestruct>& t) {
    t.Field("onlyDeactivate", &CFX_AutoDestruct::onlyDeactivate)
        .Field("lifeTime", &CFX_AutoDestruct::lifeTime);
}

}  // namespace ZareVizEvado
