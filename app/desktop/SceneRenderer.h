#pragma once
// Draws the loaded scenes through the main camera with OpenGL 3.3: the sky gradient, every
// active mesh renderer (with the animator's procedural motion), each spline path as a track
// ribbon, line renderers, and particles as camera-facing billboards, all under the level's fog.
// Needs a current GL context for every call.

#include <array>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "app/desktop/PrimitiveMeshes.h"

class SceneRenderer {
public:
    // Width of the track ribbon drawn along a spline path, in world units.
    static constexpr float kTrackWidth = 4.f;

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders and uploads the primitive meshes; false with a message on failure.
    bool Init(std::string& error);
    // Draws into the bound framebuffer of the given size in pixels.
    // Draws into the viewport that starts x pixels from the framebuffer's left edge.
    void Render(int x, int width, int height);

    struct Stats {
        int drawCalls = 0;
        int meshes = 0;
        int particles = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int count = 0;
    };
    struct ColorVertex {
        float position[3];
        float color[4];
    };
    struct DrawView {
        glm::mat4 view{1.f}, projection{1.f};
        glm::vec3 eye{0.f}, right{1.f, 0.f, 0.f}, up{0.f, 1.f, 0.f};
    };

    DrawView CurrentView(int width, int height) const;
    void DrawSky(const DrawView& v);
    void DrawMeshes(const DrawView& v);
    void DrawTracks(const DrawView& v);
    void DrawLinesAndParticles(const DrawView& v);
    void SetMeshUniforms(const DrawView& v);
    void DrawColorTriangles(const std::vector<ColorVertex>& vertices, const DrawView& v);

    unsigned meshProgram_ = 0, colorProgram_ = 0, skyProgram_ = 0;
    std::array<GpuMesh, kPrimitiveMeshCount> meshes_{};
    unsigned dynamicVao_ = 0, dynamicVbo_ = 0;  // track ribbons (mesh vertex layout)
    unsigned colorVao_ = 0, colorVbo_ = 0;      // lines and particles
    unsigned skyVao_ = 0;
    std::vector<MeshVertex> ribbon_;
    std::vector<ColorVertex> colored_;
    Stats stats_;
    bool ready_ = false;
};
