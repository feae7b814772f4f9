/*
 * Drives a creature from its fall to its walk and settles what happens when it meets another.
 * Ground contact starts Land, which after a pause allows walking, gives up the rigid body and
 * calls Turn for a heading. From then on Walk moves it and searches for neighbours itself.
 * Collisions and that search both end in Touch, so one rule decides each meeting.
 */
#include "game/interaction/AiMovement.h"

#include "engine/anim/Animator.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/Collectable.h"

namespace InteractSyetem {

void AiMovement::Awake() {
    gameStarted = true;
    // Walk's overlap query writes into this buffer, so it needs its eight slots before the first
    // step.
    touching_.assign(8, nullptr);
}

void AiMovement::Start() {
    collectable = Ref<Collectable>(GetComponent<Collectable>());
}

void AiMovement::OnCollisionEnter(Collision& collision) {
    GameObject* other = collision.gameObject.get();
    if (!other) return;
    if (other->CompareTag("Planet")) {
        // Several ground contacts can arrive while Land is still waiting; the flag lets only the
        // first start it.
        if (!landing_) {
            landing_ = true;
            StartCoroutine(Land());
        }
        return;
    }
    Touch(other);
}

Routine AiMovement::Land() {
    co_await WaitForSeconds{1.f};
    canMove = true;
    if (auto* anim = GetComponent<Animator>()) anim->SetTrigger("Walk");
    if (auto* rb = GetComponent<Rigidbody>()) {
        rb->useGravity = false;
        rb->constraints |= RigidbodyConstraints::FreezeRotation;
        // The body stays half a second longer with gravity off and rotation frozen, then goes;
        // Walk moves the transform directly.
        Destroy(rb, 0.5f);
    }
    if (auto* own = GetComponent<Collider>()) own->isTrigger = true;
    Turn();
}

void AiMovement::Turn() {
    // canRoate being true means the turn is spent, so further calls do nothing until Touch clears
    // it.
    if (canRoate) return;
    canRoate = true;
    const float yaw = static_cast<float>(Random::Range(-180, 181));
    Tweens::DORotate(transform(), {0.f, yaw, 0.f}, 1.f).SetRelative();
}

void AiMovement::Walk(float dt) {
    Transform* t = transform();
    t->SetPosition(t->position() + t->forward() * speed * dt);
    // Searches around the position just moved to. The creature's own collider can be among the
    // results, hence the check below.
    const int n = Physics::OverlapSphereNonAlloc(t->position(), touchRadius, touching_);
    for (int i = 0; i < n; ++i) {
        Collider* c = touching_[static_cast<size_t>(i)];
        if (c && c->gameObject() != gameObject()) Touch(c->gameObject());
    }
}

bool AiMovement::IsHeadOn(float signedAngle) {
    return signedAngle > -kHeadOnLimit && signedAngle < kHeadOnLimit;
}

void AiMovement::Touch(GameObject* other) {
    if (!other || other == gameObject()) return;
    auto* prey = other->GetComponent<Collectable>();
    Collectable* self = collectable.get();
    if (!self) self = GetComponent<Collectable>();
    if (!prey || !self) return;
    Vector3 toOther = other->transform()->position() - transform()->position();
    // Height is dropped so that a taller or shorter neighbour does not change the angle.
    toOther.y = 0.f;
    // Two creatures on the same spot have no direction between them, so no angle can be taken.
    if (toOther.magnitude() < 1e-5f) return;
    // 0 is straight ahead. A neighbour at 29 degrees to either side counts as head-on, one at
    // exactly 30 does not.
    CurrentAngle = Vector3::SignedAngle(toOther, transform()->forward(), Vector3::up());
    if (!IsHeadOn(CurrentAngle)) return;
    if (prey->levelCount < self->levelCount) {
        if (GameObject* model = prey->antData.get()) {
            Tweens::DOScale(model->transform(), 0.f, 0.3f).SetEase(Ease::OutBounce);
        }
        if (auto* rb = other->GetComponent<Rigidbody>()) rb->isKinematic = true;
        // With its collider off, the shrinking prey is not found again by the next search.
        if (auto* col = other->GetComponent<Collider>()) col->SetEnabled(false);
    } else {
        // An equal or bigger creature is not eaten; meeting one head-on makes Turn available
        // again.
        canRoate = false;
    }
}

void AiMovement::Describe(TypeBuilder<AiMovement>& t) {
    t.Field("gameStarted", &AiMovement::gameStarted)
        .Field("canMove", &AiMovement::canMove)
        .Field("canRoate", &AiMovement::canRoate)
        .Field("speed", &AiMovement::speed)
        .Field("touchRadius", &AiMovement::touchRadius)
        .Field("collectable", &AiMovement::collectable)
        .Field("CurrentAngle", &AiMovement::CurrentAngle)
        .Method("Turn", &AiMovement::Turn);
}

}  // namespace InteractSyetem
