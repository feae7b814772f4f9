/*
 * Finds engine components on demand and passes the engine's start, frame and physics callbacks on
 * to event subscribers.
 */
#include "game/player/GameDevBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Registry.h"

namespace ZareVizEvado {

::Collider* GameDevBehaviour::Collider() {
    // A failed search is not remembered, so an object without a collider is searched again on
    // every call.
    if (!collider) collider = GetComponent<::Collider>();
    return collider.get();
}

::Rigidbody* GameDevBehaviour::Rigidbody() {
    if (!rigidbody) rigidbody = GetComponent<::Rigidbody>();
    return rigidbody.get();
}

::Animator* GameDevBehaviour::Animator() {
    if (!animator) animator = GetComponentInChildren<::Animator>();
    return animator.get();
}

void GameDevBehaviour::Start() {
    // Raised from Start, so handlers need to be subscribed before then.
    if (!OnInit.Empty()) OnInit.Invoke();
}

void GameDevBehaviour::Update() {
    if (!OnUpdate.Empty()) OnUpdate.Invoke();
}

void GameDevBehaviour::FixedUpdate() {
    if (!OnFixedUpdate.Empty()) OnFixedUpdate.Invoke();
}

void GameDevBehaviour::Describe(TypeBuilder<GameDevBehaviour>&) {}

}  // namespace ZareVizEvado
