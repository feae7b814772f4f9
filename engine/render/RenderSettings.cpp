/*
 * Lists the sky gradient's fields and restores the shared fog and sky values.
 */
#include "engine/render/RenderSettings.h"

void Skybox::Describe(TypeBuilder<Skybox>& t) {
    t.Field("top", &Skybox::top).Field("bottom", &Skybox::bottom);
}

// The fog values repeat the initialisers in the header, so a default changed there must be changed
// here as well; the sky takes its defaults from the struct.
void RenderSettings::Reset() {
    fog = true;
    fogColor = Color(0.8f, 0.88f, 0.95f);
    fogStart = 30.f;
    fogEnd = 120.f;
    skybox = Skybox{};
}
