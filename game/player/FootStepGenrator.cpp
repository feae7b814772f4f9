#include "game/player/FootStepGenrator.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"
#include "game/flow/GameController.h"

namespace CharacterController3 {

void FootStepGenrator::Awake() {
    GameController::onGameplay.Bind(this, &FootStepGenrator::AllowFootStep);
}

void FootStepGenrator::FixedUpdate() {
    HideOldPrints();
    RaycastHit hit;
    Transform* t = transform();
    if (!Physics::Raycast(t->position(), -t->up(), hit, rayCastLength, layerMask)) return;
    if (!hit.collider || !hit.collider->CompareTag("Ground") || !canGenrate) return;
    if (GameObject* print = FreePrint()) {
        print->transform()->SetPosition(hit.point);
        print->SetActive(true);
    }
    canGenrate = false;
    Invoke("AllowFootStep", kGapSeconds);
}

void FootStepGenrator::HideOldPrints() {
    for (Print& p : prints_) {
        GameObject* go = p.object.get();
        if (go && go->activeSelf() && Time::time - p.shownAt >= kFootprintSeconds)
            go->SetActive(false);
    }
}

// A hidden print, or a new copy when every one is still showing. A copy made without a pose
// keeps the template's rotation, and reuse never turns it, so every print keeps it.
GameObject* FootStepGenrator::FreePrint() {
    for (Print& p : prints_) {
        GameObject* go = p.object.get();
        if (go && !go->activeSelf()) {
            p.shownAt = Time::time;
            return go;
        }
    }
    if (!prefebFootStep) return nullptr;
    GameObject* made = Instantiate(prefebFootStep);
    if (!made) return nullptr;
    // Prints someone else destroyed leave their places to new ones.
    std::erase_if(prints_, [](const Print& p) { return !p.object; });
    prints_.push_back({made, Time::time});
    return made;
}

void FootStepGenrator::OnDisable() {
    for (Print& p : prints_) {
        if (GameObject* go = p.object.get()) go->SetActive(false);
    }
}

void FootStepGenrator::OnDestroy() {
    for (Print& p : prints_)
        Destroy(p.object.get());
    prints_.clear();
}

void FootStepGenrator::Describe(TypeBuilder<FootStepGenrator>& t) {
    t.Field("rayCastLength", &FootStepGenrator::rayCastLength)
        .Field("layerMask", &FootStepGenrator::layerMask)
        .Field("prefebFootStep", &FootStepGenrator::prefebFootStep)
        .Field("canGenrate", &FootStepGenrator::canGenrate)
        .Method("AllowFootStep", &FootStepGenrator::AllowFootStep);
}

}  // namespace CharacterController3
