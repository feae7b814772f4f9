#pragma once
// A planet: pulls bodies that carry a GravityBody towards its centre and stands them up on its
// surface.

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class Rigidbody;

namespace ZareVizEvado {

class GravityAttractor : public Component {
public:
    float gravity = -9.8f;  // negative pulls in

    void Attract(Rigidbody* body);

    static void Describe(TypeBuilder<GravityAttractor>& t);
};

}  // namespace ZareVizEvado
