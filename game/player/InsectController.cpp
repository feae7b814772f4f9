/*
 * Drives the open-world insect's body, heading and animation from a joystick. FixedUpdate reads
 * the stick, sets velocity along the current facing, and turns towards the stick for later steps.
 * TakeBody and OnDisable work as a pair around the body's kinematic flag, with tookBody_ recording
 * whether there is a setting to give back.
 */
#include "game/player/InsectController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/flow/UIManager.h"
#include "game/player/CharacterController.h"

namespace CharacterController3 {

namespace {
void InsectFireTrigger(const Component* self, const char* trigger) {
    auto* c = self->GetComponent<CharacterController>();
    if (c && c->currentInsectAnimator) c->currentInsectAnimator->SetTrigger(trigger);
}
}  // namespace

void InsectController::OnEnable() {
    TakeBody();
}

void InsectController::TakeBody() {
    Rigidbody* rb = insectRigidbody.get();
    // Repeat calls must stop here: a second pass would record the already cleared flag as the
    // authored one.
    if (!rb || tookBody_) return;
    authoredKinematic_ = rb->isKinematic;
    rb->isKinematic = false;
    tookBody_ = true;
}

void InsectController::OnDisable() {
    if (Rigidbody* rb = insectRigidbody.get(); rb && tookBody_) {
        // Stopped while the body is still dynamic, before the kinematic setting returns.
        rb->SetVelocity(Vector3::zero());
        rb->isKinematic = authoredKinematic_;
    }
    // Cleared even when the body is gone, so the next enable can take one afresh.
    tookBody_ = false;
}

// The hint goes at the first touch. Touches are latched per frame and a frame may hold no
// physics step, so the check runs every frame rather than every step.
void InsectController::Update() {
    if (!Input::GetMouseButtonDown(0)) return;
    if (UIManager* ui = UIManager::instance.get()) {
        if (ui->homeOpenWorldPanel) ui->homeOpenWorldPanel->SetActive(false);
    }
}

void InsectController::FixedUpdate() {
    TakeBody();  // the body may have been given after the mover was enabled
    Rigidbody* rb = insectRigidbody.get();
    Joystick* stick = insectJoystick.get();
    const float x = stick ? stick->Horizontal() : 0.f;
    const float y = stick ? stick->Vertical() : 0.f;
    const float a = std::sqrt(x * x + y * y);

    // The second test protects the divisions by a when the dead zone is set to zero or below.
    if (a > deadZone && a > 0.f) {
        // Triggers fire only on a change of state, not on every step.
        if (!isMoving) {
            isMoving = true;
            InsectFireTrigger(this, "Walk");
        }
        Transform* t = transform();
        Vector3 forward = t->forward();
        const float len = forward.magnitude();
        // A near-zero facing becomes a zero vector rather than a division by almost nothing.
        forward = len > 1e-5f ? forward / len : Vector3::zero();
        if (rb) {
            const Vector3 v = rb->velocity();
            rb->SetVelocity({forward.x * insectMoveSpeed, v.y, forward.z * insectMoveSpeed});
        }
        // Dividing by a leaves only direction: stick (0.3, 0.4) has length 0.5 and aims along
        // (0.6, 0, 0.8).
        const Quaternion aim = Quaternion::LookRotation({x / a, 0.f, y / a}, Vector3::up());
        t->SetRotation(Quaternion::Lerp(t->rotation(), aim, rotationSpeed * Time::deltaTime));
    } else {
        if (isMoving) {
            isMoving = false;
            InsectFireTrigger(this, "Idle");
        }
        // Clears vertical speed as well, whereas the moving branch keeps it.
        if (rb) rb->SetVelocity(Vector3::zero());
    }
}

void InsectController::Describe(TypeBuilder<InsectController>& t) {
    t.Field("insectRigidbody", &InsectController::insectRigidbody)
        .Field("insectJoystick", &InsectController::insectJoystick)
        .Field("insectMoveSpeed", &InsectController::insectMoveSpeed)
        .Field("rotationSpeed", &InsectController::rotationSpeed)
        .Field("deadZone", &InsectController::deadZone)
        .Field("isMoving", &InsectController::isMoving);
}

}  // namespace CharacterController3
