/*
 * Lists the surface's colour, shading and emission as named fields for the registry.
 */
#include "engine/render/Material.h"

void Material::Describe(TypeBuilder<Material>& t) {
    t.Field("color", &Material::color)
        .Field("shading", &Material::shading)
        .Field("emission", &Material::emission);
}
