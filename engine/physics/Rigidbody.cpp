/*
 * Gives scripts and content a handle on a simulated body, while the Bullet body itself belongs to
 * the physics system. Enabling and disabling add and remove the body there. Getters read the live
 * body when there is one, and otherwise fall back to kept velocities or the transform. Forces and
 * move targets are only stored here and wait for the physics step, whereas velocity setters, Sleep
 * and WakeUp act on the Bullet body at once.
 */
#include "engine/physics/Rigidbody.h"
#include "engine/math/IsFinite.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Method("Sleep", &Rigidbody::Sleep)
        .Method("WakeUp", &Rigidbody::WakeUp);
}

void Rigidbody::OnEnable() {
    PhysicsSystem::Instance().AddBody(*this);
}
void Rigidbody::OnDisable() {
    PhysicsSystem::Instance().RemoveBody(*this);
}
Rigidbody::~Rigidbody() {
    // A slot of zero or more means the physics system still lists this object, so it has to be
    // taken out before the memory goes.
    if (physicsSlot_ >= 0) PhysicsSystem::Instance().RemoveBody(*this);
}

Vector3 Rigidbody::velocity() const {
    if (!body_) return velocity_;
    const btVector3& v = body_->getLinearVelocity();
    return {v.x(), v.y(), v.z()};
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (isKinematic || !IsFinite(v)) return;
    // Stored even when a body exists, so that velocity() has a value to return once there is none.
    velocity_ = v;
    if (body_) {
        body_->setLinearVelocity(btVector3(v.x, v.y, v.z));
        // Bullet does not wake a sleeping body when its velocity is set, and a sleeping body is
        // not moved.
        body_->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (!body_) return angularVelocity_;
    const btVector3& w = body_->getAngularVelocity();
    return {w.x(), w.y(), w.z()};
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (isKinematic || !IsFinite(w)) return;
    angularVelocity_ = w;
    if (body_) {
        body_->setAngularVelocity(btVector3(w.x, w.y, w.z));
        body_->activate(true);
    }
}

Vector3 Rigidbody::position() const {
    if (!body_) return transform()->position();
    const btVector3& p = body_->getWorldTransform().getOrigin();
    return {p.x(), p.y(), p.z()};
}

Quaternion Rigidbody::rotation() const {
    if (!body_) return transform()->rotation();
    btQuaternion q = body_->getWorldTransform().getRotation();
    return Quaternion(q.x(), q.y(), q.z(), q.w());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // One NaN would spoil the whole sum, including valid forces added by other callers before the
    // step.
    if (!IsFinite(force)) return;
    switch (mode) {
        case ForceMode::Force:
            // Calls add up: (1,0,0) and then (0,2,0) leave (1,2,0) for the step.
            force_ = glm::vec3(force_) + glm::vec3(force);
            break;
        case ForceMode::Acceleration:
            acceleration_ = glm::vec3(acceleration_) + glm::vec3(force);
            break;
        case ForceMode::Impulse:
            impulse_ = glm::vec3(impulse_) + glm::vec3(force);
            break;
        case ForceMode::VelocityChange:
            velocityChange_ = glm::vec3(velocityChange_) + glm::vec3(force);
            break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!IsFinite(torque)) return;
    switch (mode) {
        case ForceMode::Force:
            torque_ = glm::vec3(torque_) + glm::vec3(torque);
            break;
        case ForceMode::Acceleration:
            angularAcceleration_ = glm::vec3(angularAcceleration_) + glm::vec3(torque);
            break;
        case ForceMode::Impulse:
            angularImpulse_ = glm::vec3(angularImpulse_) + glm::vec3(torque);
            break;
        case ForceMode::VelocityChange:
            angularVelocityChange_ = glm::vec3(angularVelocityChange_) + glm::vec3(torque);
            break;
    }
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!IsFinite(p)) return;
    movePosition_ = p;
    // The flag is needed because every position, the origin included, is a valid target. A second
    // call before the step replaces the first.
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
        return;
    moveRotation_ = q.normalized();
    hasMoveRotation_ = true;
}

void Rigidbody::Sleep() {
    // Forces already queued by AddForce or AddTorque are not cleared here.
    if (!body_ || isKinematic) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (body_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    if (freeze) {
        // Sets all three rotation bits and leaves the position bits alone: 2 becomes 2 + 16 + 32 +
        // 64 = 114, and unfreezing gives 2 again.
        constraints |= RigidbodyConstraints::FreezeRotation;
    } else {
        constraints &= ~RigidbodyConstraints::FreezeRotation;
    }
}
