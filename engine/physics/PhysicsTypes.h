#pragma once

class Registry;

// Rigidbody, the colliders and LayerMask, for content files and the inspector.
void RegisterPhysicsTypes(Registry& registry);
