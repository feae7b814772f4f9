/*
 * Adds the drawing types to the registry under the names given here. The value structs come before
 * the components that hold them: Material before MeshRenderer, and Skybox, SceneryMix and
 * SceneryPalette before Scenery.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Scenery.h"

void RegisterRenderTypes(Registry& registry) {
    registry.Add<Material>("Material");
    registry.Add<Skybox>("Skybox");
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<LineRenderer>("LineRenderer");
    registry.Add<ParticleSystem>("ParticleSystem");
    registry.Add<SceneryMix>("SceneryMix");
    registry.Add<SceneryPalette>("SceneryPalette");
    registry.Add<Scenery>("Scenery");
}
