#include "engine/render/RenderTypes.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

void RegisterRenderTypes(Registry& registry) {
    registry.Add<Material>("Material");
    registry.Add<Skybox>("Skybox");
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<LineRenderer>("LineRenderer");
    registry.Add<ParticleSystem>("ParticleSystem");
}
