/*
 * Hands the physics component types to the registry under fixed string names, with Collider going
 * in before the box, sphere and capsule shapes that build on its description.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Registry.h"

void RegisterPhysicsTypes(Registry& registry) {
    registry.Add<Collider>("Collider");  // first: the shapes describe themselves on top of it
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<SphereCollider>("SphereCollider");
    registry.Add<CapsuleCollider>("CapsuleCollider");
    registry.Add<Rigidbody>("Rigidbody");
    registry.Add<LayerMask>("LayerMask");
}
