/*
 * Looks up the planet and its own rigidbody when enabled, then hands that body to the attractor on
 * each physics step.
 */
#include "game/utils/GravityBody.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/utils/GravityAttractor.h"

namespace ZareVizEvado {

void GravityBody::OnEnable() {
    GameObject* world = GameObject::FindWithTag(kPlanetTag);
    planet = world ? world->GetComponent<GravityAttractor>() : nullptr;
    rigidbody = GetComponent<Rigidbody>();
    if (!rigidbody) return;
    // The attractor supplies both the pull and the upright rotation, so world gravity and
    // physics-driven turning are switched off here.
    rigidbody->useGravity = false;
    rigidbody->constraints |= RigidbodyConstraints::FreezeRotation;
}

void GravityBody::FixedUpdate() {
    if (planet && rigidbody) planet->Attract(rigidbody.get());
}

void GravityBody::Describe(TypeBuilder<GravityBody>& t) {
    t.Field("planet", &GravityBody::planet).Field("rigidbody", &GravityBody::rigidbody);
}

}  // namespace ZareVizEvado
