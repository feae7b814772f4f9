#pragma once
// What a renderer's surface looks like: a colour, and how it takes light.

#include "engine/math/Color.h"
#include "engine/scene/Registry.h"

// Ground: grass, soil and stones drawn from the world position in the colours of the active
// scenery (the material's colour when there is none).
enum class Shading { Flat, Smooth, Unlit, Ground };
CHITIN_ENUM(Shading, "Flat", "Smooth", "Unlit", "Ground");

struct Material {
    Color color = Color::white();
    Shading shading = Shading::Smooth;
    float emission = 0.f;  // 0..1: how much of the colour shows without light

    static void Describe(TypeBuilder<Material>& t);
};
