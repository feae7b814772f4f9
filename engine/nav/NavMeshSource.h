#pragma once
// Marks a box of this object as walkable ground or as an obstacle for the navigation bake.
// The box is in local space (center, size) and follows the Transform's world matrix, so a
// scaled or rotated floor bakes as it is drawn.

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

enum class NavMeshSourceKind { Walkable, Obstacle };
CHITIN_ENUM(NavMeshSourceKind, "Walkable", "Obstacle");

class NavMeshSource : public Component {
public:
    NavMeshSourceKind kind = NavMeshSourceKind::Walkable;
    Vector3 center{0.f, 0.f, 0.f};
    Vector3 size{1.f, 1.f, 1.f};

    // The box in world space, as the baker takes it.
    NavMeshBuildBox ToBuildBox() const;

    static void Describe(TypeBuilder<NavMeshSource>& t);
};
