#pragma once
// A primitive mesh drawn with one material. Size and placement come from the transform.

#include <cstddef>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

// Beside the editor primitives, shapes the creatures are built from: an egg (a body segment
// fuller at the front), a limb (a leg or antenna piece hanging from its joint), a wing blade,
// a dome (a shell or wing case) and a hook (a curved horn, mandible or stinger).
enum class PrimitiveMesh {
    Cube,
    Sphere,
    Capsule,
    Cylinder,
    Plane,
    Cone,
    Quad,
    Egg,
    Limb,
    Wing,
    Dome,
    Hook
};
CHITIN_ENUM(PrimitiveMesh, "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Cone", "Quad", "Egg",
            "Limb", "Wing", "Dome", "Hook");
inline constexpr std::size_t kPrimitiveMeshCount =
    static_cast<std::size_t>(PrimitiveMesh::Hook) + 1;

class MeshRenderer : public Component {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    Material material;
    // Drawn, but kept out of the view's depth so see-through things (rings, glows) stack.
    bool transparent = false;

    static void Describe(TypeBuilder<MeshRenderer>& t);
};
