#include "app/desktop/SceneRenderer.h"

#include "app/desktop/Gl.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/ProceduralMotion.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplinePath.h"

namespace {
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel, uView, uProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out float vDepth;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMatrix * aNormal;
    vec4 v = uView * w;
    vDepth = length(v.xyz);
    gl_Position = uProj * v;
})";

const char* kFogGlsl = R"(
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
vec3 applyFog(vec3 c, float depth) {
    if (uFog == 0) return c;
    float f = clamp((depth - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    return mix(c, uFogColor, f);
})";

const char* kMeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in float vDepth;
uniform vec4 uColor;
uniform int uShading;  // 0 flat, 1 smooth, 2 unlit
uniform float uEmission;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec3 base = uColor.rgb;
    vec3 lit = base;
    if (uShading != 2) {
        vec3 n = uShading == 0 ? cross(dFdx(vWorld), dFdy(vWorld)) : vNormal;
        n = normalize(n);
        // Two-sided: a flat plane seen from below, or a face wound either way, still lights.
        if (dot(n, uEye - vWorld) < 0.0) n = -n;
        vec3 toLight = normalize(vec3(0.35, 0.85, -0.4));
        float diffuse = max(dot(n, toLight), 0.0);
        float ambient = mix(0.42, 0.62, n.y * 0.5 + 0.5);
        lit = base * (ambient + 0.55 * diffuse);
    }
    vec3 c = mix(lit, base, clamp(uEmission, 0.0, 1.0));
    fragColor = vec4(applyFog(c, vDepth), uColor.a);
})";

const char* kColorVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uView, uProj;
out vec4 vColor;
out float vDepth;
void main() {
    vec4 v = uView * vec4(aPos, 1.0);
    vDepth = length(v.xyz);
    vColor = aColor;
    gl_Position = uProj * v;
})";

const char* kColorFs = R"(
in vec4 vColor;
in float vDepth;
out vec4 fragColor;
void main() { fragColor = vec4(applyFog(vColor.rgb, vDepth), vColor.a); })";

const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
})";

const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop, uBottom;
out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float t = smoothstep(-0.15, 0.6, dir.y);
    fragColor = vec4(mix(uBottom, uTop, t), 1.0);
})";

unsigned Compile(GLenum kind, const std::string& source, std::string& error) {
    unsigned s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

unsigned Link(const std::string& vs, const std::string& fs, std::string& error) {
    unsigned v = Compile(GL_VERTEX_SHADER, vs, error);
    unsigned f = v ? Compile(GL_FRAGMENT_SHADER, fs, error) : 0;
    if (!f) {
        if (v) glDeleteShader(v);
        return 0;
    }
    unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    int ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

int U(unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
}

void SetFogUniforms(unsigned program) {
    glUniform1i(U(program, "uFog"), RenderSettings::fog ? 1 : 0);
    const Color& c = RenderSettings::fogColor;
    glUniform3f(U(program, "uFogColor"), c.r, c.g, c.b);
    glUniform2f(U(program, "uFogRange"), RenderSettings::fogStart, RenderSettings::fogEnd);
}

void MeshAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
}

glm::vec3 V3(const Vector3& v) {
    return {v.x, v.y, v.z};
}

// The model matrix of a renderer, with the procedural motion of the nearest animator above it.
glm::mat4 ModelMatrix(GameObject& go) {
    glm::mat4 model = go.transform()->localToWorldMatrix();
    for (Transform* t = go.transform(); t; t = t->parent()) {
        Animator* a = t->gameObject()->GetComponent<Animator>();
        if (!a || !a->enabled()) continue;
        auto kind = ProceduralMotion::Classify(a->currentMotion());
        if (kind == ProceduralMotion::Kind::None) break;
        const glm::mat4& root = t->localToWorldMatrix();
        model =
            root * ProceduralMotion::Pose(kind, a->normalizedTime()) * glm::inverse(root) * model;
        break;
    }
    return model;
}
}  // namespace

SceneRenderer::~SceneRenderer() {
    if (!ready_) return;
    for (GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteVertexArrays(1, &dynamicVao_);
    glDeleteBuffers(1, &dynamicVbo_);
    glDeleteVertexArrays(1, &colorVao_);
    glDeleteBuffers(1, &colorVbo_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(colorProgram_);
    glDeleteProgram(skyProgram_);
}

bool SceneRenderer::Init(std::string& error) {
    const std::string header = std::string("#version 330 core\n") + kFogGlsl;
    meshProgram_ = Link(kMeshVs, header + kMeshFs, error);
    colorProgram_ = meshProgram_ ? Link(kColorVs, header + kColorFs, error) : 0;
    skyProgram_ = colorProgram_ ? Link(kSkyVs, kSkyFs, error) : 0;
    if (!skyProgram_) return false;

    for (int i = 0; i < static_cast<int>(meshes_.size()); ++i) {
        MeshData data = PrimitiveMeshes::Build(static_cast<PrimitiveMesh>(i));
        GpuMesh& m = meshes_[i];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, data.vertices.size() * sizeof(MeshVertex),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, data.indices.size() * sizeof(uint32_t),
                     data.indices.data(), GL_STATIC_DRAW);
        MeshAttributes();
        m.count = static_cast<int>(data.indices.size());
    }
    glGenVertexArrays(1, &dynamicVao_);
    glBindVertexArray(dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    MeshAttributes();

    glGenVertexArrays(1, &colorVao_);
    glBindVertexArray(colorVao_);
    glGenBuffers(1, &colorVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(offsetof(ColorVertex, color)));

    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(0);
    ready_ = true;
    return true;
}

SceneRenderer::DrawView SceneRenderer::CurrentView(int width, int height) const {
    DrawView v;
    if (Camera* cam = Camera::main()) {
        v.view = cam->worldToCameraMatrix();
        v.projection = cam->projectionMatrix();
    } else {
        // A scene without a camera still shows what it holds, from a spot above and behind.
        float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
        v.view = glm::lookAtLH(glm::vec3(0.f, 4.f, -10.f), glm::vec3(0.f, 1.f, 0.f),
                               glm::vec3(0.f, 1.f, 0.f));
        v.projection = glm::perspectiveLH_NO(glm::radians(60.f), aspect, 0.3f, 1000.f);
    }
    glm::mat4 inv = glm::inverse(v.view);
    v.eye = glm::vec3(inv[3]);
    v.right = glm::normalize(glm::vec3(inv[0]));
    v.up = glm::normalize(glm::vec3(inv[1]));
    return v;
}

void SceneRenderer::Render(int x, int width, int height) {
    stats_ = {};
    if (!ready_) return;
    glViewport(x, 0, width, height);
    const Color& fog = RenderSettings::fogColor;
    glClearColor(fog.r, fog.g, fog.b, 1.f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);

    DrawView v = CurrentView(width, height);
    DrawSky(v);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawTracks(v);
    DrawMeshes(v);
    DrawLinesAndParticles(v);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

void SceneRenderer::DrawSky(const DrawView& v) {
    glDisable(GL_DEPTH_TEST);
    glUseProgram(skyProgram_);
    glm::mat4 inv = glm::inverse(v.projection * v.view);
    glUniformMatrix4fv(U(skyProgram_, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    const Skybox& sky = RenderSettings::skybox;
    glUniform3f(U(skyProgram_, "uTop"), sky.top.r, sky.top.g, sky.top.b);
    glUniform3f(U(skyProgram_, "uBottom"), sky.bottom.r, sky.bottom.g, sky.bottom.b);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

void SceneRenderer::SetMeshUniforms(const DrawView& v) {
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(U(meshProgram_, "uView"), 1, GL_FALSE, glm::value_ptr(v.view));
    glUniformMatrix4fv(U(meshProgram_, "uProj"), 1, GL_FALSE, glm::value_ptr(v.projection));
    glUniform3f(U(meshProgram_, "uEye"), v.eye.x, v.eye.y, v.eye.z);
    SetFogUniforms(meshProgram_);
}

void SceneRenderer::DrawMeshes(const DrawView& v) {
    struct Item {
        const MeshRenderer* renderer;
        glm::mat4 model;
        float depth;
    };
    std::vector<Item> opaque, transparent;
    Engine::Get().ForEachObject([&](GameObject* go) {
        for (const auto& c : go->components()) {
            auto* r = dynamic_cast<MeshRenderer*>(c.get());
            if (!r || !r->enabled()) continue;
            glm::mat4 model = ModelMatrix(*go);
            float depth = glm::length(glm::vec3(model[3]) - v.eye);
            bool seeThrough = r->transparent || r->material.color.a < 0.999f;
            (seeThrough ? transparent : opaque).push_back({r, model, depth});
        }
    });
    // Far to near, so see-through things blend over what is behind them.
    std::sort(transparent.begin(), transparent.end(),
              [](const Item& a, const Item& b) { return a.depth > b.depth; });

    SetMeshUniforms(v);
    auto draw = [&](const Item& item) {
        const Material& m = item.renderer->material;
        glUniformMatrix4fv(U(meshProgram_, "uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
        glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.model));
        glUniformMatrix3fv(U(meshProgram_, "uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4f(U(meshProgram_, "uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform1i(U(meshProgram_, "uShading"), static_cast<int>(m.shading));
        glUniform1f(U(meshProgram_, "uEmission"), m.emission);
        const GpuMesh& g = meshes_[static_cast<size_t>(item.renderer->mesh) % meshes_.size()];
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        ++stats_.meshes;
    };
    for (const Item& item : opaque)
        draw(item);
    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Item& item : transparent)
            draw(item);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

void SceneRenderer::DrawTracks(const DrawView& v) {
    ribbon_.clear();
    Engine::Get().ForEachObject([&](GameObject* go) {
        auto* path = go->GetComponent<SplinePath>();
        if (!path || !path->enabled()) return;
        const std::vector<Vector3>& s = path->worldSamples();
        if (s.size() < 2) return;
        const float half = kTrackWidth * 0.5f;
        auto side = [&](size_t i) {
            glm::vec3 a = V3(s[i == 0 ? 0 : i - 1]), b = V3(s[std::min(i + 1, s.size() - 1)]);
            glm::vec3 t = b - a;
            t.y = 0.f;
            if (glm::dot(t, t) < 1e-10f) return glm::vec3(1.f, 0.f, 0.f);
            return glm::normalize(glm::cross(glm::vec3(0.f, 1.f, 0.f), t));
        };
        for (size_t i = 0; i + 1 < s.size(); ++i) {
            glm::vec3 p0 = V3(s[i]), p1 = V3(s[i + 1]);
            glm::vec3 s0 = side(i) * half, s1 = side(i + 1) * half;
            const glm::vec3 corners[6] = {p0 - s0, p0 + s0, p1 + s1, p0 - s0, p1 + s1, p1 - s1};
            for (const glm::vec3& c : corners)
                ribbon_.push_back({{c.x, c.y, c.z}, {0.f, 1.f, 0.f}});
        }
    });
    if (ribbon_.empty()) return;
    SetMeshUniforms(v);
    glm::mat4 identity(1.f);
    glUniformMatrix4fv(U(meshProgram_, "uModel"), 1, GL_FALSE, glm::value_ptr(identity));
    glm::mat3 n(1.f);
    glUniformMatrix3fv(U(meshProgram_, "uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(n));
    glUniform4f(U(meshProgram_, "uColor"), 0.58f, 0.52f, 0.45f, 1.f);
    glUniform1i(U(meshProgram_, "uShading"), 1);
    glUniform1f(U(meshProgram_, "uEmission"), 0.f);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER, ribbon_.size() * sizeof(MeshVertex), ribbon_.data(),
                 GL_STREAM_DRAW);
    // The ribbon sits on the ground; pulled forward in depth so meshes lying flat on the same
    // height (the ground plane) do not flicker through it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.f, -1.f);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(ribbon_.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    ++stats_.drawCalls;
}

void SceneRenderer::DrawLinesAndParticles(const DrawView& v) {
    colored_.clear();
    auto push = [&](glm::vec3 p, const Color& c) {
        colored_.push_back({{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}});
    };
    auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const Color& ca,
                    const Color& cb) {
        push(a, ca);
        push(b, ca);
        push(c, cb);
        push(a, ca);
        push(c, cb);
        push(d, cb);
    };
    Engine::Get().ForEachObject([&](GameObject* go) {
        for (const auto& comp : go->components()) {
            if (auto* line = dynamic_cast<LineRenderer*>(comp.get()); line && line->enabled()) {
                const int n = line->positionCount();
                const glm::mat4& m = go->transform()->localToWorldMatrix();
                auto world = [&](int i) {
                    glm::vec3 p = V3(line->positions[i]);
                    return line->useWorldSpace ? p : glm::vec3(m * glm::vec4(p, 1.f));
                };
                for (int i = 0; i + 1 < n; ++i) {
                    float t0 = static_cast<float>(i) / (n - 1),
                          t1 = static_cast<float>(i + 1) / (n - 1);
                    glm::vec3 a = world(i), b = world(i + 1);
                    glm::vec3 dir = b - a;
                    glm::vec3 across = glm::cross(dir, v.eye - a);
                    if (glm::dot(across, across) < 1e-12f) continue;
                    across = glm::normalize(across);
                    float w0 = (line->startWidth + (line->endWidth - line->startWidth) * t0) * 0.5f;
                    float w1 = (line->startWidth + (line->endWidth - line->startWidth) * t1) * 0.5f;
                    Color c0 = Color::Lerp(line->startColor, line->endColor, t0);
                    Color c1 = Color::Lerp(line->startColor, line->endColor, t1);
                    quad(a - across * w0, a + across * w0, b + across * w1, b - across * w1, c0,
                         c1);
                }
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp.get()); ps && ps->enabled()) {
                for (const ParticleSystem::Particle& p : ps->particles()) {
                    float t = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
                    Color c = Color::Lerp(ps->startColor, ps->endColor, t);
                    glm::vec3 centre = V3(p.position);
                    glm::vec3 r = v.right * (p.size * 0.5f), u = v.up * (p.size * 0.5f);
                    quad(centre - r - u, centre + r - u, centre + r + u, centre - r + u, c, c);
                    ++stats_.particles;
                }
            }
        }
    });
    DrawColorTriangles(colored_, v);
}

void SceneRenderer::DrawColorTriangles(const std::vector<ColorVertex>& vertices,
                                       const DrawView& v) {
    if (vertices.empty()) return;
    glUseProgram(colorProgram_);
    glUniformMatrix4fv(U(colorProgram_, "uView"), 1, GL_FALSE, glm::value_ptr(v.view));
    glUniformMatrix4fv(U(colorProgram_, "uProj"), 1, GL_FALSE, glm::value_ptr(v.projection));
    SetFogUniforms(colorProgram_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(colorVao_);
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(ColorVertex), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(vertices.size()));
    ++stats_.drawCalls;
}
