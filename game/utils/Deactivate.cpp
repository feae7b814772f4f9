#include "game/utils/Deactivate.h"

#include "engine/scene/GameObject.h"

namespace ZareVizEvado {

void Deactivate::OnEnable() {
    Invoke("WaitToDeactivate", Time);
}

void Deactivate::WaitToDeactivate() {
    gameObject()->SetActive(false);
}

void Deactivate::Describe(TypeBuilder<Deactivate>& t) {
    t.Field("Time", &Deactivate::Time).Method("WaitToDeactivate", &Deactivate::WaitToDeactivate);
}

}  // namespace ZareVizEvado
