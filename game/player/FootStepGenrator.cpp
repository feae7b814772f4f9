#include "game/player/FootStepGenrator.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "game/flow/GameController.h"

namespace CharacterController3 {

void FootStepGenrator::Awake() {
    GameController::onGameplay.Bind(this, &FootStepGenrator::AllowFootStep);
}

void FootStepGenrator::FixedUpdate() {
    RaycastHit hit;
    Transform* t = transform();
    if (!Physics::Raycast(t->position(), -t->up(), hit, rayCastLength, layerMask)) return;
    if (!hit.collider || !hit.collider->CompareTag("Ground") || !canGenrate) return;
    if (prefebFootStep) {
        // A copy made without a pose keeps the template's rotation; then it goes to the hit.
        if (GameObject* print = Instantiate(prefebFootStep)) {
            print->transform()->SetPosition(hit.point);
            Destroy(print, kFootprintSeconds);
        }
    }
    canGenrate = false;
    Invoke("AllowFootStep", kGapSeconds);
}

void FootStepGenrator::Describe(TypeBuilder<FootStepGenrator>& t) {
    t.Field("rayCastLength", &FootStepGenrator::rayCastLength)
        .Field("layerMask", &FootStepGenrator::layerMask)
        .Field("prefebFootStep", &FootStepGenrator::prefebFootStep)
        .Field("canGenrate", &FootStepGenrator::canGenrate)
        .Method("AllowFootStep", &FootStepGenrator::AllowFootStep);
}

}  // namespace CharacterController3
