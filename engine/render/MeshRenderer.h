#pragma once
// A primitive mesh drawn with one material. Size and placement come from the transform.

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Plane, Cone, Quad };
CHITIN_ENUM(PrimitiveMesh, "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Cone", "Quad");

class MeshRenderer : public Component {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    Material material;
    // Drawn, but kept out of the view's depth so see-through things (rings, glows) stack.
    bool transparent = false;

    static void Describe(TypeBuilder<MeshRenderer>& t);
};
