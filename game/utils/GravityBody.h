#pragma once
// A body held by the planet tagged "Planet" instead of the world's gravity.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class Rigidbody;

namespace ZareVizEvado {

class GravityAttractor;

class GravityBody : public Component {
public:
    static constexpr const char* kPlanetTag = "Planet";

    // Found when the object is enabled.
    Ref<GravityAttractor> planet;
    Ref<Rigidbody> rigidbody;

    void OnEnable() override;
    void FixedUpdate() override;

    static void Describe(TypeBuilder<GravityBody>& t);
};

}  // namespace ZareVizEvado
