/*
 * Lists the fields of the scenery data for the registry and can pass a scenery's fog colour and
 * sky on to RenderSettings. Those settings are statics shared by the whole scene, so when several
 * sceneries set the sky, the one enabled last wins, whatever its priority.
 */
#include "engine/render/Scenery.h"

void SceneryMix::Describe(TypeBuilder<SceneryMix>& t) {
    t.Field("grass", &SceneryMix::grass)
        .Field("flowers", &SceneryMix::flowers)
        .Field("bushes", &SceneryMix::bushes)
        .Field("rocks", &SceneryMix::rocks)
        .Field("mushrooms", &SceneryMix::mushrooms)
        .Field("pebbles", &SceneryMix::pebbles)
        .Field("stalks", &SceneryMix::stalks);
}

void SceneryPalette::Describe(TypeBuilder<SceneryPalette>& t) {
    t.Field("grass", &SceneryPalette::grass)
        .Field("soil", &SceneryPalette::soil)
        .Field("stone", &SceneryPalette::stone)
        .Field("leaf", &SceneryPalette::leaf)
        .Field("flower", &SceneryPalette::flower)
        .Field("flowerAlt", &SceneryPalette::flowerAlt)
        .Field("mushroom", &SceneryPalette::mushroom)
        .Field("track", &SceneryPalette::track)
        .Field("daylight", &SceneryPalette::daylight)
        .Field("glow", &SceneryPalette::glow);
}

void Scenery::Describe(TypeBuilder<Scenery>& t) {
    t.Field("seed", &Scenery::seed)
        .Field("density", &Scenery::density)
        .Field("clearance", &Scenery::clearance)
        .Field("spread", &Scenery::spread)
        .Field("area", &Scenery::area)
        .Field("sizeScale", &Scenery::sizeScale)
        .Field("priority", &Scenery::priority)
        .Field("mix", &Scenery::mix)
        .Field("palette", &Scenery::palette)
        .Field("setsSky", &Scenery::setsSky)
        .Field("fogColor", &Scenery::fogColor)
        .Field("skybox", &Scenery::skybox);
}

// Runs at each enabling, so switching a scenery off and on applies its colours again. Only the fog
// colour and the gradient are copied; whether fog is on and where it starts and ends stay as they
// were.
void Scenery::OnEnable() {
    if (!setsSky) return;
    RenderSettings::fogColor = fogColor;
    RenderSettings::skybox = skybox;
}
