#pragma once
// Draws the loaded scenes through the main camera, in the GL subset desktop 3.3 core and
// OpenGL ES 3.0 share: the sky with its horizon, every active mesh renderer (with the
// animator's procedural motion) and the scenery beside the tracks as instanced batches, each
// spline path as a track ribbon, a soft shadow under every creature, line renderers, and
// particles as shaped camera-facing billboards, all under the level's fog.
//
// One walk over the scene a frame fills the draw lists; opaque batches go near to far (the
// software rasteriser is bound by pixels, so early depth rejection pays), see-through ones far
// to near, and what lies past the fog or outside the view is skipped. Track ribbons and
// scenery are generated once and cached until their source changes or goes away.
// Needs a current GL context for every call.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "app/desktop/GlDialect.h"
#include "app/desktop/PrimitiveMeshes.h"
#include "app/desktop/SceneryMeshes.h"
#include "engine/render/Scenery.h"

class GameObject;
class SplinePath;
class Animator;

class SceneRenderer {
public:
    // Width of the track ribbon drawn along a spline path, in world units.
    static constexpr float kTrackWidth = 4.f;

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders for the context's dialect and uploads the primitive meshes; false
    // with a message on failure.
    bool Init(const GlDialect& dialect, std::string& error);
    bool Init(std::string& error) { return Init(GlDialect(), error); }
    // Draws into the viewport that starts x pixels from the framebuffer's left edge.
    void Render(int x, int width, int height);

    struct Stats {
        int drawCalls = 0;
        int meshes = 0;  // mesh renderers drawn
        int particles = 0;
        int scenery = 0;  // scenery parts drawn
        int shadows = 0;
        int culled = 0;     // mesh renderers and scenery chunks skipped (fog, out of view)
        int lowDetail = 0;  // mesh renderers drawn with the coarse cut
    };
    const Stats& stats() const { return stats_; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int count = 0;
        float radius = 1.f;  // of the mesh's bounding sphere about its origin
    };
    struct ColorVertex {
        float position[3];
        float color[4];
        float uv[2];  // -1..1 across a billboard
        float shape;  // ParticleShape, 0 for lines
    };
    // One drawn copy of a mesh: its model matrix, colour, and shading mode with emission.
    struct Instance {
        float model[16];
        float color[4];
        float params[2];
    };
    struct MeshItem {
        Instance instance;
        int mesh = 0;
        float depth = 0.f;
    };
    struct Batch {
        const GpuMesh* mesh = nullptr;
        size_t first = 0;  // into frameInstances_
        int count = 0;
        bool pulled = false;  // drawn a little towards the camera (track ribbons)
    };
    struct DrawView {
        glm::mat4 view{1.f}, projection{1.f}, viewProjection{1.f};
        glm::vec3 eye{0.f}, right{1.f, 0.f, 0.f}, up{0.f, 1.f, 0.f};
        std::array<glm::vec4, 6> planes{};
        float cullDistance = 1e9f;     // past this everything is fog
        float pixelsPerUnit = 1000.f;  // screen pixels a unit spans at unit distance
    };
    struct CachedRibbon {
        GpuMesh mesh;
        size_t samples = 0;
        glm::vec3 first{0.f}, last{0.f};
        bool seen = false;
    };
    struct SceneryChunk {
        glm::vec3 centre{0.f};
        float radius = 0.f;
        // Parts grouped by mesh: instances[mesh] of this chunk.
        std::vector<std::vector<Instance>> parts;
    };
    struct CachedScenery {
        uint64_t signature = 0;
        std::vector<SceneryChunk> chunks;
        bool seen = false;
    };
    struct Creature {
        glm::vec3 root{0.f};
        glm::vec3 min{1e9f}, max{-1e9f};
        bool any = false;
    };
    struct MeshUniforms {
        int viewProj = -1, eye = -1, fog = -1, fogColor = -1, fogRange = -1, light = -1;
        int grass = -1, soil = -1, stone = -1, themed = -1, groundTex = -1, daylight = -1;
    };
    struct ColorUniforms {
        int viewProj = -1, view = -1, fog = -1, fogColor = -1, fogRange = -1;
    };
    struct SkyUniforms {
        int invViewProj = -1, top = -1, bottom = -1, hills = -1, ground = -1, light = -1;
    };
    struct ShadowUniforms {
        int viewProj = -1, strength = -1;
    };

    DrawView CurrentView(int width, int height) const;
    void Collect(GameObject& go, const glm::mat4* pose, int creature, const DrawView& v);
    void CollectMesh(GameObject& go, const class MeshRenderer& r, const glm::mat4* pose,
                     int creature, const DrawView& v);
    void CollectLine(GameObject& go, const class LineRenderer& line, const DrawView& v);
    void CollectParticles(const class ParticleSystem& ps, const DrawView& v);
    void PickTheme();
    void BuildBatches(const DrawView& v);
    void EmitRuns(const std::vector<MeshItem>& items, std::vector<Batch>& out);
    void AddScenery(const Scenery& scenery, const DrawView& v);
    const CachedRibbon* Ribbon(const SplinePath& path);
    void BuildSceneryCache(const Scenery& scenery, CachedScenery& cache);
    void DrawSky(const DrawView& v);
    void DrawOpaque(const DrawView& v);
    void DrawShadows(const DrawView& v);
    void DrawTransparent(const DrawView& v);
    void DrawColored(const DrawView& v);
    void UseMeshProgram(unsigned program, const MeshUniforms& u, const DrawView& v);
    void DrawBatch(const Batch& b);
    void PruneCaches();
    bool Visible(const DrawView& v, const glm::vec3& centre, float radius) const;

    GlDialect dialect_;
    unsigned meshProgram_ = 0, groundProgram_ = 0, colorProgram_ = 0, skyProgram_ = 0,
             shadowProgram_ = 0;
    MeshUniforms meshU_, groundU_;
    ColorUniforms colorU_;
    SkyUniforms skyU_;
    ShadowUniforms shadowU_;
    // Each kind at full detail, then the same kinds at low detail (pieces that cover few pixels).
    std::array<GpuMesh, 2 * kPrimitiveMeshCount> meshes_{};
    std::array<GpuMesh, SceneryMeshes::kCount> sceneryMeshes_{};
    unsigned groundTex_ = 0;
    unsigned instanceVbo_ = 0;
    unsigned colorVao_ = 0, colorVbo_ = 0;  // lines and particles
    unsigned skyVao_ = 0;
    unsigned shadowVao_ = 0, shadowVbo_ = 0;

    // Per-frame draw lists, kept so a steady frame allocates nothing.
    std::vector<MeshItem> opaque_, ground_, transparent_;
    std::vector<Instance> frameInstances_;
    std::vector<Batch> opaqueBatches_, groundBatches_, transparentBatches_;
    std::vector<const SplinePath*> paths_;
    std::vector<const Scenery*> sceneries_;
    std::vector<Creature> creatures_;
    std::vector<glm::vec4> blobs_;
    std::vector<ColorVertex> colored_;
    struct VisibleChunk {
        const SceneryChunk* chunk;
        float depth;
    };
    std::vector<VisibleChunk> visibleChunks_;
    SceneryPalette theme_;
    bool themed_ = false;

    std::unordered_map<uint64_t, CachedRibbon> ribbons_;
    std::unordered_map<uint64_t, CachedScenery> scenery_;
    std::vector<const SplinePath*> keepClear_;
    Stats stats_;
    bool ready_ = false;
    const void* meshType_ = nullptr;
    const void* lineType_ = nullptr;
    const void* particleType_ = nullptr;
    const void* pathType_ = nullptr;
    const void* sceneryType_ = nullptr;
    const void* animatorType_ = nullptr;
};
