#include "game/utils/Deactivate.h"

#include "engine/scene/GameObject.h"

namespace ZareVizEvado {

void Deactivate::OnEnable() {
    // A call scheduled by name outlives a switch-off; left pending it would cut the new wait
    // short.
    CancelInvoke("WaitToDeactivate");
    Invoke("WaitToDeactivate", Time);
}

void Deactivate::WaitToDeactivate() {
    gameObject()->SetActive(false);
}

void Deactivate::Describe(TypeBuilder<Deactivate>& t) {
    t.Field("Time", &Deactivate::Time).Method("WaitToDeactivate", &Deactivate::WaitToDeactivate);
}

}  // namespace ZareVizEvado
