/*
 * Draws the loaded scenes with GL, from the object tree down to instanced draw calls. Init has to
 * succeed before Render does anything. Each frame Collect walks the objects and fills lists,
 * PickTheme chooses a palette, BuildBatches sorts the lists and packs their instances into one
 * shared buffer, and the Draw methods spend the batches: solid things, sky, shadows, then blended
 * ones. Batches point into that buffer and into cached meshes, so they hold for one frame only.
 * Ribbons and scenery are cached between frames and dropped once a frame passes without them.
 */
#include "app/desktop/SceneRenderer.h"

#include "app/desktop/Gl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/ProceduralMotion.h"
#include "app/desktop/SceneryMeshes.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneryPlacer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplinePath.h"

namespace {
// The one light of every scene: high and a little behind the camera's usual view.
constexpr float kSceneLight[3] = {0.35f, 0.85f, -0.4f};
// Shading modes the renderer uses on its own, past the Material's.
constexpr float kShadingPath = 4.f;

// Locations 0 and 1 come per vertex, 2 to 7 per instance. The normal shortcut needs a model matrix
// with perpendicular columns: with x scaled by 2, the normal's x is divided by 4 and multiplied by
// 2, which leaves the half it should have. The floor of 1e-8 keeps an axis scaled to zero from
// dividing by zero. An identity model passes the normal through unchanged, which the ribbon counts
// on for its across-coordinate.
const char* kSceneMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec2 aParams;
uniform mat4 uViewProj;
uniform vec3 uEye;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vEmission;
flat out int vShading;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 w = model * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // For a rotation times a scale the inverse transpose is the model over the scale squared:
    // no per-vertex inverse.
    mat3 m = mat3(model);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(s2, vec3(1e-8)));
    vColor = aColor;
    vShading = int(aParams.x + 0.5);
    vEmission = aParams.y;
    gl_Position = uViewProj * w;
})";

// Linear fog, put in front of the fragment shaders that call applyFog. With a range of 20 to 60, a
// depth of 40 is mixed half and half. The floor of 0.001 covers a range whose start and end are
// equal.
const char* kSceneFogGlsl = R"(
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
vec3 applyFog(vec3 c, float depth) {
    if (uFog == 0) return c;
    float f = clamp((depth - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    return mix(c, uFogColor, f);
})";

// Shading 2 skips the light altogether. Shading 0 takes the face's normal from the screen
// derivatives of the position, so each triangle looks flat; other values use the interpolated
// vertex normal. Ambient runs from 0.42 for a face looking down to 0.62 for one looking up.
// Emission blends back towards the plain colour, so at 1 neither light nor daylight changes it,
// though fog still does.
const char* kSceneMeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vEmission;
flat in int vShading;
uniform vec3 uEye;
uniform vec3 uLight;
uniform float uDaylight;
out vec4 fragColor;
void main() {
    // Per pixel: a distance interpolated across a big triangle is far too long.
    float depth = length(vWorld - uEye);
    vec3 base = vColor.rgb;
    vec3 lit = base;
    if (vShading != 2) {
        vec3 n = normalize(vShading == 0 ? cross(dFdx(vWorld), dFdy(vWorld)) : vNormal);
        // Two-sided: a flat plane seen from below, or a face wound either way, still lights.
        if (dot(n, uEye - vWorld) < 0.0) n = -n;
        float diffuse = max(dot(n, uLight), 0.0);
        float ambient = mix(0.42, 0.62, n.y * 0.5 + 0.5);
        lit = base * (ambient + 0.55 * diffuse) * uDaylight;
    }
    vec3 c = mix(lit, base, clamp(vEmission, 0.0, 1.0));
    fragColor = vec4(applyFog(c, depth), vColor.a);
})";

// The ground (3) and the track path (4): flat, lit from above, coloured from the tiling
// ground texture (r soil patches, g fine detail, b stones) in the scenery's palette.
const char* kSceneGroundFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vEmission;
flat in int vShading;
uniform vec3 uEye;
uniform vec3 uLight;
uniform int uThemed;
uniform float uDaylight;
uniform vec3 uGrass, uSoil, uStone;
uniform sampler2D uGroundTex;
out vec4 fragColor;
void main() {
    float depth = length(vWorld - uEye);
    vec2 xz = vWorld.xz;
    float patches = texture(uGroundTex, xz * 0.014 + vec2(0.43, 0.17)).r;
    vec3 fine = texture(uGroundTex, xz * 0.23).rgb;
    float detail = 1.0 - smoothstep(15.0, 60.0, depth);
    vec3 c;
    if (vShading == 4) {
        // The ribbon keeps its across-coordinate in the normal's z: worn, darker edges.
        c = vColor.rgb * (0.88 + 0.2 * patches + detail * (fine.g - 0.5) * 0.25);
        c *= 1.0 - 0.2 * smoothstep(0.72, 1.0, abs(vNormal.z));
        c = mix(c, c * 0.8, fine.b * detail);
    } else {
        vec3 grass = uThemed == 1 ? uGrass : vColor.rgb;
        vec3 soil = uThemed == 1 ? uSoil : vColor.rgb * vec3(0.9, 0.75, 0.6);
        vec3 stone = uThemed == 1 ? uStone : vec3(0.62, 0.6, 0.56);
        c = grass * (0.86 + 0.28 * fine.g * detail + 0.14 * (1.0 - detail));
        c = mix(c, soil, smoothstep(0.63, 0.76, patches));
        c = mix(c, stone, fine.b * max(detail, 0.3));
    }
    float light = (0.62 + 0.55 * max(uLight.y, 0.0)) * uDaylight;
    fragColor = vec4(applyFog(c * light, depth), 1.0);
})";

// Positions arrive in world space already, so there is no model matrix. The depth is the distance
// to the eye, not the depth along the view, so fog agrees with the meshes' fog.
const char* kSceneColorVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aShape;
uniform mat4 uViewProj, uView;
out vec4 vColor;
out vec2 vUv;
out float vDepth;
flat out int vShape;
void main() {
    vDepth = length((uView * vec4(aPos, 1.0)).xyz);
    vColor = aColor;
    vUv = aUv;
    vShape = int(aShape + 0.5);
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

// Billboard shapes, drawn from the quad's -1..1 coordinates: 0 square, 1 circle, 2 star,
// 3 sparkle, 4 petal, 5 drop.
const char* kSceneColorFs = R"(
in vec4 vColor;
in vec2 vUv;
in float vDepth;
flat in int vShape;
out vec4 fragColor;
float edge(float d) { return 1.0 - smoothstep(-0.08, 0.0, d); }
void main() {
    vec2 p = vUv;
    float r = length(p);
    float a = 1.0;
    float shine = 0.0;
    if (vShape == 1) {
        a = edge(r - 1.0);
        shine = 1.0 - r;
    } else if (vShape == 2) {
        float seg = 6.2831853 / 5.0;
        float ang = atan(p.y, p.x) + 1.5707963;
        float q = abs(mod(ang, seg) - seg * 0.5) / (seg * 0.5);
        a = edge(r - mix(1.0, 0.42, q));
        shine = 1.0 - r;
    } else if (vShape == 3) {
        float rays = exp(-abs(p.x) * 9.0) * (1.0 - abs(p.y)) + exp(-abs(p.y) * 9.0) * (1.0 - abs(p.x));
        a = clamp(rays + exp(-r * r * 7.0) * 0.7, 0.0, 1.0);
        shine = a;
    } else if (vShape == 4) {
        float d1 = length(p - vec2(0.62, 0.0)), d2 = length(p + vec2(0.62, 0.0));
        a = edge(max(d1, d2) - 1.0);
        shine = 0.5 * (1.0 - abs(p.x) * 2.0);
    } else if (vShape == 5) {
        float circle = length(p - vec2(0.0, -0.35)) - 0.62;
        float w = 0.62 * clamp((0.95 - p.y) / 1.3, 0.0, 1.0);
        float cone = p.y > -0.35 ? max(abs(p.x) - w, p.y - 0.95) : 1.0;
        a = edge(min(circle, cone));
        shine = 1.0 - length(p - vec2(-0.2, -0.45)) * 1.6;
    }
    if (a <= 0.003) discard;
    vec3 c = vColor.rgb * (1.0 + 0.25 * clamp(shine, 0.0, 1.0));
    fragColor = vec4(applyFog(c, vDepth), vColor.a * a);
})";

// One triangle covers the whole screen, with no vertex buffer: ids 0, 1 and 2 give (-1,-1), (3,-1)
// and (-1,3). A z equal to w puts it exactly on the far plane.
const char* kSceneSkyVs = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
})";

// The gradient above, two ranges of far hills on the horizon, and below it the fog's colour,
// which is what the ground turns into at the fog's end.
const char* kSceneSkyFs = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop, uBottom, uHills, uGround, uLight;
out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float t = smoothstep(0.0, 0.6, dir.y);
    vec3 c = mix(uBottom, uTop, t);
    float sun = max(dot(dir, uLight), 0.0);
    c += vec3(1.0, 0.95, 0.8) * (pow(sun, 300.0) * 0.6 + pow(sun, 12.0) * 0.12);
    float az = atan(dir.z, dir.x);
    float far = 0.05 + 0.025 * sin(az * 3.0 + 1.3) + 0.015 * sin(az * 8.0 + 0.4);
    float near = 0.025 + 0.02 * sin(az * 5.0 + 2.1) + 0.008 * sin(az * 17.0);
    if (dir.y < far) c = mix(uHills, uBottom, 0.55);
    if (dir.y < near) c = mix(uHills, uBottom, 0.25);
    if (dir.y < 0.0) c = uGround;
    fragColor = vec4(c, 1.0);
})";

// Builds a flat square in the ground plane from the vertex id: corners 0, 1, 2 and 3, 4, 5 are its
// two triangles. The blob's w is half the side, so vUv has length 1 at the shadow's rim.
const char* kSceneShadowVs = R"(
layout(location = 0) in vec4 aBlob;  // centre on the ground, radius
uniform mat4 uViewProj;
out vec2 vUv;
void main() {
    int corner = gl_VertexID % 6;
    vec2 q = vec2(corner == 1 || corner == 2 || corner == 4 ? 1.0 : -1.0,
                  corner == 2 || corner == 4 || corner == 5 ? 1.0 : -1.0);
    vUv = q;
    gl_Position = uViewProj * vec4(aBlob.x + q.x * aBlob.w, aBlob.y, aBlob.z + q.y * aBlob.w, 1.0);
})";

// Full strength out to 0.35 of the radius, then fading to nothing at the rim. The square's corners
// lie beyond length 1 and are discarded.
const char* kSceneShadowFs = R"(
in vec2 vUv;
uniform float uStrength;
out vec4 fragColor;
void main() {
    float r = length(vUv);
    float a = (1.0 - smoothstep(0.35, 1.0, r)) * uStrength;
    if (a <= 0.003) discard;
    fragColor = vec4(0.0, 0.0, 0.0, a);
})";

// Returns 0 with the log in error when compiling fails, having deleted the shader; otherwise the
// caller owns the result.
unsigned SceneCompile(GLenum kind, const std::string& source, std::string& error) {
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

unsigned SceneLink(const std::string& vs, const std::string& fs, std::string& error) {
    unsigned v = SceneCompile(GL_VERTEX_SHADER, vs, error);
    // Skipped when the vertex shader failed, so error keeps the first message and f is 0 for both
    // kinds of failure.
    unsigned f = v ? SceneCompile(GL_FRAGMENT_SHADER, fs, error) : 0;
    if (!f) {
        if (v) glDeleteShader(v);
        return 0;
    }
    unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Still attached, the shaders are only marked here and go when the program does, so the caller
    // has just the program to delete.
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

// Needs the mesh's vertex array and vertex buffer bound, because each pointer call records the
// buffer bound at that moment.
void SceneMeshAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    // The instance attributes are switched on and set to step once per instance, but get no
    // pointers here; DrawBatch sets those for each batch.
    for (unsigned a = 2; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
}

glm::vec3 SceneV3(const Vector3& v) {
    return {v.x, v.y, v.z};
}

glm::vec3 SceneRgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// Made unit length because the shaders use its dot products directly as light amounts.
glm::vec3 SceneLightDir() {
    return glm::normalize(glm::vec3(kSceneLight[0], kSceneLight[1], kSceneLight[2]));
}

// Largest axis scale of a model matrix: what a bounding sphere grows by.
float SceneMaxScale(const glm::mat4& m) {
    // Each column's length is one axis's scale: a model scaled by (1, 3, 2) gives 3, so a sphere
    // grown by it still holds the stretched mesh.
    return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])),
                               glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                               glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// Writes 22 floats in a row: the matrix column by column, the colour, then shading and emission.
// The Instance passed in must have exactly this layout, as DrawBatch points the shader's
// attributes at the same places.
void SceneFillInstance(void* dst, const glm::mat4& model, const Color& c, float shading,
                       float emission) {
    float* f = static_cast<float*>(dst);
    std::memcpy(f, glm::value_ptr(model), 16 * sizeof(float));
    f[16] = c.r;
    f[17] = c.g;
    f[18] = c.b;
    f[19] = c.a;
    f[20] = shading;
    f[21] = emission;
}

// The models of the scenery kinds: primitive parts in the piece's own space (y up from the
// ground), sized for an insect a unit long.
struct SceneryPart {
    SceneryMeshes::Kind mesh;
    // The scale acts about the mesh's own origin, before the tilts and the offset, so changing it
    // does not move the part. The piece's size, applied later, stretches offsets as well.
    glm::vec3 offset, scale;
    float tiltX, tiltZ;  // degrees
    int colour;          // 0 leaf, 1 flower, 2 flowerAlt, 3 stone, 4 mushroom, 5 stem, 6 dark leaf
    float shading;       // Material's Shading
};

// The tables are built on first use and live as long as the program, so the reference returned
// stays good. A kind outside the switch falls back to the pebble.
const std::vector<SceneryPart>& SceneryModel(SceneryKind kind) {
    using M = SceneryMeshes;
    static const std::vector<SceneryPart> grass = {
        {M::Blade, {0.f, 0.6f, 0.f}, {0.16f, 1.2f, 0.16f}, 0.f, 8.f, 0, 1.f},
        {M::Blade, {0.15f, 0.45f, 0.08f}, {0.13f, 0.9f, 0.13f}, -10.f, -18.f, 0, 1.f},
        {M::Blade, {-0.14f, 0.5f, -0.05f}, {0.14f, 1.0f, 0.14f}, 12.f, 20.f, 6, 1.f}};
    // The head and its centre use colours 1 and 2, which SceneryColour switches together by tint,
    // so the two stay a matching pair.
    static const std::vector<SceneryPart> flower = {
        {M::Stem, {0.f, 0.8f, 0.f}, {0.07f, 0.8f, 0.07f}, 0.f, 0.f, 0, 1.f},
        {M::Blob, {0.f, 1.65f, 0.f}, {0.55f, 0.22f, 0.55f}, 0.f, 0.f, 1, 1.f},
        {M::Blob, {0.f, 1.74f, 0.f}, {0.2f, 0.14f, 0.2f}, 0.f, 0.f, 2, 1.f},
        {M::Blob, {0.16f, 0.55f, 0.f}, {0.3f, 0.06f, 0.14f}, 0.f, 25.f, 0, 1.f}};
    static const std::vector<SceneryPart> bush = {
        {M::Blob, {0.f, 0.45f, 0.f}, {1.4f, 1.0f, 1.4f}, 0.f, 0.f, 6, 1.f},
        {M::Blob, {0.6f, 0.35f, 0.3f}, {1.0f, 0.8f, 1.0f}, 0.f, 0.f, 0, 1.f},
        {M::Blob, {-0.5f, 0.3f, -0.3f}, {0.9f, 0.7f, 0.9f}, 0.f, 0.f, 0, 1.f}};
    static const std::vector<SceneryPart> rock = {
        {M::Blob, {0.f, 0.12f, 0.f}, {1.3f, 0.75f, 1.0f}, 0.f, 6.f, 3, 0.f},
        {M::Blob, {0.65f, 0.03f, 0.35f}, {0.55f, 0.35f, 0.5f}, 8.f, 0.f, 3, 0.f}};
    static const std::vector<SceneryPart> mushroom = {
        {M::Stem, {0.f, 0.45f, 0.f}, {0.26f, 0.45f, 0.26f}, 0.f, 0.f, 5, 1.f},
        {M::Blob, {0.f, 0.95f, 0.f}, {1.1f, 0.55f, 1.1f}, 0.f, 0.f, 4, 1.f},
        {M::Blob, {0.f, 0.86f, 0.f}, {0.9f, 0.2f, 0.9f}, 0.f, 0.f, 5, 1.f}};
    static const std::vector<SceneryPart> pebble = {
        {M::Blob, {0.f, 0.04f, 0.f}, {0.4f, 0.22f, 0.32f}, 0.f, 0.f, 3, 0.f}};
    static const std::vector<SceneryPart> stalk = {
        {M::Blade, {0.f, 3.f, 0.f}, {0.4f, 6.f, 0.4f}, 4.f, 6.f, 6, 1.f},
        {M::Blade, {0.5f, 2.2f, 0.3f}, {0.3f, 4.4f, 0.3f}, -6.f, -9.f, 0, 1.f}};
    switch (kind) {
        case SceneryKind::Grass:
            return grass;
        case SceneryKind::Flower:
            return flower;
        case SceneryKind::Bush:
            return bush;
        case SceneryKind::Rock:
            return rock;
        case SceneryKind::Mushroom:
            return mushroom;
        case SceneryKind::Pebble:
            return pebble;
        case SceneryKind::Stalk:
            return stalk;
    }
    return pebble;
}

// One tint belongs to a whole piece and varies its colours. At 0.5 a shaded colour is left as it
// is; at 1 with an amount of 0.3 it is multiplied by 1.15, and each channel is capped at 1.
Color SceneryColour(const SceneryPalette& p, int which, float tint) {
    auto shade = [&](Color c, float amount) {
        float k = 1.f + (tint - 0.5f) * amount;
        return Color(std::min(1.f, c.r * k), std::min(1.f, c.g * k), std::min(1.f, c.b * k));
    };
    switch (which) {
        case 0:
            return shade(p.leaf, 0.3f);
        case 1:
            // Here the tint chooses instead of shading: below 0.5 the head is flower with a
            // flowerAlt centre, otherwise flowerAlt with a pale one.
            return tint < 0.5f ? p.flower : p.flowerAlt;
        case 2:
            return tint < 0.5f ? p.flowerAlt : Color(0.98f, 0.96f, 0.9f);
        case 3:
            return shade(p.stone, 0.35f);
        case 4:
            return shade(p.mushroom, 0.4f);
        case 5:
            return Color(0.93f, 0.9f, 0.82f);
        case 6:
            return shade(Color(p.leaf.r * 0.78f, p.leaf.g * 0.82f, p.leaf.b * 0.78f), 0.3f);
    }
    return p.leaf;
}

// Folds the float's raw bits into the hash. Working on bits means a NaN that stays the same gives
// the same hash, where comparing it as a number would report a change every time.
uint64_t SceneryMixBits(uint64_t h, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return (h ^ bits) * 1099511628211ull;
}

// Side of the square cells, in world units, that scenery pieces are grouped into; a cell is culled
// as one.
constexpr float kSceneryChunk = 16.f;
// Measured along the horizontal only, since Ribbon drops the y of the end's direction before
// scaling it.
constexpr float kTrackLeadIn = 12.f;
constexpr float kLowDetailPixels = 40.f;  // a piece's radius on screen below which it is cut coarse
                                          // // metres of track drawn past each end of a path
}  // namespace

SceneRenderer::~SceneRenderer() {
    // ready_ is set only at the end of Init, so past this point every GL object below exists. The
    // context they were made in must still be current.
    if (!ready_) return;
    auto drop = [](GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    };
    for (GpuMesh& m : meshes_)
        drop(m);
    for (GpuMesh& m : sceneryMeshes_)
        drop(m);
    glDeleteTextures(1, &groundTex_);
    glDeleteProgram(groundProgram_);
    for (auto& [id, r] : ribbons_)
        drop(r.mesh);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &colorVao_);
    glDeleteBuffers(1, &colorVbo_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteVertexArrays(1, &shadowVao_);
    glDeleteBuffers(1, &shadowVbo_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(colorProgram_);
    glDeleteProgram(skyProgram_);
    glDeleteProgram(shadowProgram_);
}

// Must run with a current GL context, before the first Render. On failure it returns false with
// the first shader message in error, and ready_ stays false, which keeps Render from drawing.
bool SceneRenderer::Init(const GlDialect& dialect, std::string& error) {
    dialect_ = dialect;
    const std::string head = dialect.ShaderHeader();
    const std::string fog = head + kSceneFogGlsl;
    // Each program is linked only if the one before it succeeded, so checking the last one covers
    // them all and error is not overwritten by a later failure.
    meshProgram_ = SceneLink(head + kSceneMeshVs, fog + kSceneMeshFs, error);
    groundProgram_ = meshProgram_ ? SceneLink(head + kSceneMeshVs, fog + kSceneGroundFs, error) : 0;
    colorProgram_ =
        groundProgram_ ? SceneLink(head + kSceneColorVs, fog + kSceneColorFs, error) : 0;
    skyProgram_ = colorProgram_ ? SceneLink(head + kSceneSkyVs, head + kSceneSkyFs, error) : 0;
    shadowProgram_ =
        skyProgram_ ? SceneLink(head + kSceneShadowVs, head + kSceneShadowFs, error) : 0;
    if (!shadowProgram_) return false;

    // Uniform locations, once: looking them up by name every draw cost more than the draw.
    auto u = [](unsigned p, const char* name) { return glGetUniformLocation(p, name); };
    // Both programs are asked for the same names. A name a program lacks gives -1, which GL
    // ignores when it is set, and UseMeshProgram reads a -1 for uGroundTex as "not the ground
    // program". The order in the braces has to follow the fields of the uniform struct.
    for (auto [program, uniforms] :
         {std::pair{meshProgram_, &meshU_}, {groundProgram_, &groundU_}}) {
        *uniforms = {u(program, "uViewProj"), u(program, "uEye"),       u(program, "uFog"),
                     u(program, "uFogColor"), u(program, "uFogRange"),  u(program, "uLight"),
                     u(program, "uGrass"),    u(program, "uSoil"),      u(program, "uStone"),
                     u(program, "uThemed"),   u(program, "uGroundTex"), u(program, "uDaylight")};
    }
    colorU_ = {u(colorProgram_, "uViewProj"), u(colorProgram_, "uView"), u(colorProgram_, "uFog"),
               u(colorProgram_, "uFogColor"), u(colorProgram_, "uFogRange")};
    skyU_ = {u(skyProgram_, "uInvViewProj"), u(skyProgram_, "uTop"),    u(skyProgram_, "uBottom"),
             u(skyProgram_, "uHills"),       u(skyProgram_, "uGround"), u(skyProgram_, "uLight")};
    shadowU_ = {u(shadowProgram_, "uViewProj"), u(shadowProgram_, "uStrength")};

    glGenBuffers(1, &instanceVbo_);
    // The vertex array is bound before the index buffer because it is what remembers that binding;
    // DrawBatch later binds only the vertex array.
    auto upload = [](const MeshData& data, GpuMesh& m) {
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
        SceneMeshAttributes();
        m.count = static_cast<int>(data.indices.size());
        // The radius is taken from the mesh's origin, not from its middle, because culling centres
        // its sphere on the model matrix's translation.
        float r2 = 0.f;
        for (const MeshVertex& mv : data.vertices)
            r2 = std::max(r2, mv.position[0] * mv.position[0] + mv.position[1] * mv.position[1] +
                                  mv.position[2] * mv.position[2]);
        m.radius = std::sqrt(r2);
    };
    // The coarse cut of mesh i sits at i + kPrimitiveMeshCount; CollectMesh adds the same offset
    // to choose it.
    for (size_t i = 0; i < kPrimitiveMeshCount; ++i) {
        const auto kind = static_cast<PrimitiveMesh>(i);
        upload(PrimitiveMeshes::Build(kind), meshes_[i]);
        upload(PrimitiveMeshes::Build(kind, PrimitiveMeshes::Detail::Low),
               meshes_[i + kPrimitiveMeshCount]);
    }
    for (int i = 0; i < SceneryMeshes::kCount; ++i)
        upload(SceneryMeshes::Build(static_cast<SceneryMeshes::Kind>(i)), sceneryMeshes_[i]);

    // The mip chain is halved here rather than by glGenerateMipmap, which on the software
    // rasteriser compiles a blit shader and costs the first frame most of a tenth of a second.
    std::vector<uint8_t> level = SceneryMeshes::GroundTexture();
    glGenTextures(1, &groundTex_);
    glBindTexture(GL_TEXTURE_2D, groundTex_);
    // The texture levels are tightly packed, so no row padding may be assumed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Goes all the way down to one texel: with a mipmapped filter GL treats a texture with missing
    // levels as incomplete and does not sample it properly.
    for (int size = SceneryMeshes::kGroundTextureSize, mip = 0; size >= 1; size /= 2, ++mip) {
        glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
        // Leaves before HalveTexture would be asked to halve a single texel.
        if (size == 1) break;
        level = SceneryMeshes::HalveTexture(level, size);
    }
    // The ground shader samples by world position, far outside 0 to 1, so the texture has to
    // repeat.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // One mip level a fetch: the software rasteriser pays for every texel it blends.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);

    // These pointers are set once. DrawColored refills the same buffer object each frame, so they
    // stay valid.
    glGenVertexArrays(1, &colorVao_);
    glBindVertexArray(colorVao_);
    glGenBuffers(1, &colorVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(offsetof(ColorVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(offsetof(ColorVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(offsetof(ColorVertex, shape)));

    glGenVertexArrays(1, &shadowVao_);
    glBindVertexArray(shadowVao_);
    glGenBuffers(1, &shadowVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
    // One blob per instance; the six corners come from the vertex id.
    glVertexAttribDivisor(0, 1);

    // Holds no attributes, since the sky makes its own vertices, but core profiles refuse to draw
    // with no vertex array bound.
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(0);

    // Exact type ids, so the walk compares pointers instead of casting.
    Registry& reg = Registry::Get();
    meshType_ = reg.Find(typeid(MeshRenderer));
    lineType_ = reg.Find(typeid(LineRenderer));
    particleType_ = reg.Find(typeid(ParticleSystem));
    pathType_ = reg.Find(typeid(SplinePath));
    sceneryType_ = reg.Find(typeid(Scenery));
    animatorType_ = reg.Find(typeid(Animator));
    // Last on purpose: Render and the destructor both take it to mean that everything above is in
    // place.
    ready_ = true;
    return true;
}

// Works out what one frame needs from the camera: matrices, eye, billboard axes, culling planes
// and the scale from world size to pixels.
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
    v.viewProjection = v.projection * v.view;
    // The inverse view takes the camera's space to the world, so its last column is the eye and
    // its first two are the camera's right and up, which particles are spread along.
    glm::mat4 inv = glm::inverse(v.view);
    v.eye = glm::vec3(inv[3]);
    v.right = glm::normalize(glm::vec3(inv[0]));
    v.up = glm::normalize(glm::vec3(inv[1]));
    // The view volume's planes (inside: dot(plane, (p, 1)) >= 0), from the clip rows.
    const glm::mat4& m = v.viewProjection;
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is in view when each of its clip x, y and z lies between -w and w. The left side, x
    // >= -w, becomes row 3 plus row 0, and the right side row 3 minus row 0. The near plane, r3 +
    // r2, assumes a depth range of -1 to 1, which the fallback projection also uses.
    v.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : v.planes) {
        // Dividing by the normal's length turns the dot product into a distance in world units,
        // which Visible compares with a radius.
        float len = glm::length(glm::vec3(p));
        if (len > 0.f) p /= len;
    }
    // Whatever lies past the fog's end would be drawn wholly in the fog's colour, so it can be
    // left out. Without a usable fog range the default distance stands.
    if (RenderSettings::fog && RenderSettings::fogEnd > RenderSettings::fogStart)
        v.cullDistance = RenderSettings::fogEnd;
    // Pixels covered by one unit at distance 1. A 60 degree view 720 pixels high gives 1.732 *
    // 360, about 624; dividing by distance gives the size further off.
    v.pixelsPerUnit = std::fabs(v.projection[1][1]) * 0.5f * static_cast<float>(height);
    return v;
}

// Tests a sphere against the cull distance and the six planes. It errs on the side of drawing: a
// sphere near a corner of the view may pass without being seen, but one that reaches into the view
// within the cull distance is kept.
bool SceneRenderer::Visible(const DrawView& v, const glm::vec3& centre, float radius) const {
    if (glm::length(centre - v.eye) - radius > v.cullDistance) return false;
    for (const glm::vec4& p : v.planes) {
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

void SceneRenderer::Render(int x, int width, int height) {
    // Reset ahead of the ready check, so a renderer that cannot draw reports zeros rather than old
    // counts.
    stats_ = {};
    if (!ready_) return;
    glViewport(x, 0, width, height);
    const Color& fog = RenderSettings::fogColor;
    glClearColor(fog.r, fog.g, fog.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Both sides of each face are drawn; the mesh shader turns the normal towards the eye to light
    // them.
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);

    DrawView v = CurrentView(width, height);
    opaque_.clear();
    ground_.clear();
    transparent_.clear();
    paths_.clear();
    sceneries_.clear();
    creatures_.clear();
    colored_.clear();
    // Marks are cleared here and set again when a ribbon or scenery is used; PruneCaches drops
    // what is still unmarked at the end.
    for (auto& [id, r] : ribbons_)
        r.seen = false;
    for (auto& [id, s] : scenery_)
        s.seen = false;
    for (const auto& scene : Engine::Get().scenes()) {
        if (!scene->isLoaded) continue;
        for (GameObject* root : scene->GetRootGameObjects())
            Collect(*root, nullptr, -1, v);
    }
    // Has to come before BuildBatches, which colours the track from the chosen theme, and after
    // the walk, which finds the candidates.
    PickTheme();
    BuildBatches(v);

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal, because the sky is drawn at a depth of exactly 1, the same as a cleared
    // pixel; a strict test would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawOpaque(v);
    // The sky after the opaque world, at the far plane: only the pixels nothing covers pay for
    // its gradient.
    DrawSky(v);
    // Shadows darken solid ground that is already drawn, and see-through things then blend over
    // both.
    DrawShadows(v);
    DrawTransparent(v);
    DrawColored(v);
    // DrawColored can leave depth writes off and blending on. The depth mask also governs glClear,
    // so the next frame could not clear its depth without this.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
    PruneCaches();
}

// Walks one object and its children, sorting components into the frame's lists. pose and creature
// are handed down from the nearest enabled animator above; null and -1 mean there is no pose and
// no animator.
void SceneRenderer::Collect(GameObject& go, const glm::mat4* pose, int creature,
                            const DrawView& v) {
    // An inactive object takes its whole subtree out of the drawing.
    if (!go.activeInHierarchy()) return;
    // Kept in this call's frame because children receive a pointer to it, which stays good until
    // their calls return.
    glm::mat4 ownPose;
    for (const auto& c : go.components()) {
        if (&c->type() != animatorType_ || !c->enabled()) continue;
        // The nearest enabled animator above a renderer moves its whole model.
        auto* a = static_cast<Animator*>(c.get());
        auto kind = ProceduralMotion::Classify(a->currentMotion());
        if (kind == ProceduralMotion::Kind::None) {
            // An animator whose motion is unknown also cancels a pose from further up, so its own
            // model holds still.
            pose = nullptr;
        } else {
            const glm::mat4& root = go.transform()->localToWorldMatrix();
            // Takes the pose from the object's space into the world's: undo the root, pose, then
            // put the root back. The result can be multiplied in front of any descendant's world
            // matrix, so a whole model hops or squashes about its root and not each part about its
            // own origin.
            ownPose = root * ProceduralMotion::Pose(kind, a->normalizedTime()) * glm::inverse(root);
            pose = &ownPose;
        }
        // An index and not a pointer, as creatures_ may move its entries when a later animator is
        // added.
        creature = static_cast<int>(creatures_.size());
        creatures_.push_back({SceneV3(go.transform()->position())});
        // Only the first enabled animator on an object counts.
        break;
    }
    // A second pass, so the animator affects the renderers on its object whichever order the
    // components are in.
    for (const auto& c : go.components()) {
        const void* type = &c->type();
        if (!c->enabled()) continue;
        if (type == meshType_) {
            CollectMesh(go, *static_cast<MeshRenderer*>(c.get()), pose, creature, v);
        } else if (type == pathType_) {
            // Paths and scenery are only noted here. Scenery keeps clear of every path, so it
            // cannot be placed until the whole walk is done.
            paths_.push_back(static_cast<SplinePath*>(c.get()));
        } else if (type == lineType_) {
            CollectLine(go, *static_cast<LineRenderer*>(c.get()), v);
        } else if (type == particleType_) {
            CollectParticles(*static_cast<ParticleSystem*>(c.get()), v);
        } else if (type == sceneryType_) {
            sceneries_.push_back(static_cast<Scenery*>(c.get()));
        }
    }
    for (Transform* child : go.transform()->children())
        Collect(*child->gameObject(), pose, creature, v);
}

void SceneRenderer::CollectMesh(GameObject& go, const MeshRenderer& r, const glm::mat4* pose,
                                int creature, const DrawView& v) {
    // The remainder keeps a mesh value outside the known range from indexing past the table.
    const size_t meshIndex = static_cast<size_t>(r.mesh) % kPrimitiveMeshCount;
    glm::mat4 model = go.transform()->localToWorldMatrix();
    // The pose is in world space, so it goes in front of the model matrix.
    if (pose) model = *pose * model;
    const glm::vec3 centre(model[3]);
    const float radius = meshes_[meshIndex].radius * SceneMaxScale(model);
    // The bounds grow before the visibility test, so a creature partly out of view keeps a shadow
    // of steady size. Ground pieces are left out, or a floor under an animator would widen it.
    if (creature >= 0 && r.material.shading != Shading::Ground) {
        Creature& cr = creatures_[static_cast<size_t>(creature)];
        cr.min = glm::min(cr.min, centre - glm::vec3(radius * 0.7f));
        cr.max = glm::max(cr.max, centre + glm::vec3(radius * 0.7f));
        cr.any = true;
    }
    if (!Visible(v, centre, radius)) {
        ++stats_.culled;
        return;
    }
    const Material& m = r.material;
    const bool seeThrough = r.transparent || m.color.a < 0.999f;
    MeshItem item;
    // The shading goes along as a number, and the shader rounds it back to its mode.
    SceneFillInstance(&item.instance, model, m.color, static_cast<float>(m.shading), m.emission);
    item.depth = glm::length(centre - v.eye);
    // The renderer is vertex-bound on software GL: a piece a few pixels across takes the
    // coarse cut, which looks the same at that size.
    const bool small = radius * v.pixelsPerUnit < kLowDetailPixels * std::max(item.depth, 1e-3f);
    // With about 624 pixels per unit, a piece of radius 0.5 changes to the coarse cut beyond 0.5 *
    // 624 / 40, about 7.8 units. The two cuts have different indices, so they never share a batch.
    item.mesh = static_cast<int>(meshIndex + (small ? kPrimitiveMeshCount : 0));
    if (small) ++stats_.lowDetail;
    if (seeThrough) {
        transparent_.push_back(item);
    } else {
        (m.shading == Shading::Ground ? ground_ : opaque_).push_back(item);
    }
    ++stats_.meshes;
}

// Turns each segment into two triangles that face the eye. Fewer than two points make no segment,
// so the division by n - 1 below is never by zero.
void SceneRenderer::CollectLine(GameObject& go, const LineRenderer& line, const DrawView& v) {
    const int n = line.positionCount();
    const glm::mat4& m = go.transform()->localToWorldMatrix();
    auto world = [&](int i) {
        glm::vec3 p = SceneV3(line.positions[i]);
        return line.useWorldSpace ? p : glm::vec3(m * glm::vec4(p, 1.f));
    };
    auto push = [&](glm::vec3 p, const Color& c) {
        // Shape 0 keeps the shader from cutting an outline, so the zero coordinates do no harm.
        colored_.push_back({{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}, {0.f, 0.f}, 0.f});
    };
    for (int i = 0; i + 1 < n; ++i) {
        float t0 = static_cast<float>(i) / (n - 1), t1 = static_cast<float>(i + 1) / (n - 1);
        glm::vec3 a = world(i), b = world(i + 1);
        glm::vec3 across = glm::cross(b - a, v.eye - a);
        // The cross product vanishes when two points coincide or the segment points straight at
        // the eye; normalizing it would give NaN.
        if (glm::dot(across, across) < 1e-12f) continue;
        across = glm::normalize(across);
        // Half the width, since it is laid off to both sides. A line of three points going from
        // width 1 to 0 has width 0.5 at the middle point, so 0.25 to each side.
        float w0 = (line.startWidth + (line.endWidth - line.startWidth) * t0) * 0.5f;
        float w1 = (line.startWidth + (line.endWidth - line.startWidth) * t1) * 0.5f;
        Color c0 = Color::Lerp(line.startColor, line.endColor, t0);
        Color c1 = Color::Lerp(line.startColor, line.endColor, t1);
        push(a - across * w0, c0);
        push(a + across * w0, c0);
        push(b + across * w1, c1);
        push(a - across * w0, c0);
        push(b + across * w1, c1);
        push(b - across * w1, c1);
    }
}

void SceneRenderer::CollectParticles(const ParticleSystem& ps, const DrawView& v) {
    const float shape = static_cast<float>(ps.shape);
    for (const ParticleSystem::Particle& p : ps.particles()) {
        // A particle with no lifetime counts as finished and takes the end colour, which also
        // avoids dividing by zero.
        float t = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
        Color c = Color::Lerp(ps.startColor, ps.endColor, t);
        glm::vec3 centre = SceneV3(p.position);
        // Only distance is tested, not the planes; GL clips what falls outside the view.
        if (glm::length(centre - v.eye) > v.cullDistance) continue;
        glm::vec3 r = v.right * (p.size * 0.5f), u = v.up * (p.size * 0.5f);
        auto push = [&](glm::vec3 at, float x, float y) {
            colored_.push_back({{at.x, at.y, at.z}, {c.r, c.g, c.b, c.a}, {x, y}, shape});
        };
        // Two triangles with coordinates from -1 to 1 at the corners, which the fragment shader
        // cuts the particle's shape from.
        push(centre - r - u, -1.f, -1.f);
        push(centre + r - u, 1.f, -1.f);
        push(centre + r + u, 1.f, 1.f);
        push(centre - r - u, -1.f, -1.f);
        push(centre + r + u, 1.f, 1.f);
        push(centre - r + u, -1.f, 1.f);
        ++stats_.particles;
    }
}

// The highest priority wins, and on a tie the scenery met first in the walk. With none, theme_
// keeps its old values and themed_ tells the users to ignore them.
void SceneRenderer::PickTheme() {
    const Scenery* best = nullptr;
    for (const Scenery* s : sceneries_) {
        if (!best || s->priority > best->priority) best = s;
    }
    themed_ = best != nullptr;
    if (best) theme_ = best->palette;
}

// Returns the track mesh for a path, building it when new or changed, or null when there are too
// few samples. BuildBatches keeps pointers into the result while asking for further paths, so
// ribbons_ must not move its entries on insertion.
const SceneRenderer::CachedRibbon* SceneRenderer::Ribbon(const SplinePath& path) {
    const std::vector<Vector3>& samples = path.worldSamples();
    // Leaves before the mark is set, so a ribbon cached from when the path was longer is pruned
    // this frame.
    if (samples.size() < 2) return nullptr;
    CachedRibbon& r = ribbons_[path.id().Packed()];
    r.seen = true;
    const glm::vec3 first = SceneV3(samples.front()), last = SceneV3(samples.back());
    if (r.mesh.vao && r.samples == samples.size() && r.first == first && r.last == last) return &r;
    r.samples = samples.size();
    r.first = first;
    r.last = last;

    // The path runs on a little past both ends, so the camera behind a waiting insect sees the
    // track it stands on rather than its cut edge.
    std::vector<Vector3> s;
    s.reserve(samples.size() + 2);
    // Gives a point kTrackLeadIn beyond from, heading away from towards at the same height. From
    // (0,0,0) and (0,0,2), d is (0,0,-2) and the result is (0,0,-12). Points with no horizontal
    // gap give no direction, and from is returned as it is.
    auto lead = [](const Vector3& from, const Vector3& towards) {
        glm::vec3 d = SceneV3(from) - SceneV3(towards);
        d.y = 0.f;
        const float len = glm::length(d);
        return len > 1e-4f ? SceneV3(from) + d * (kTrackLeadIn / len) : SceneV3(from);
    };
    const glm::vec3 before = lead(samples[0], samples[1]);
    const glm::vec3 after = lead(samples.back(), samples[samples.size() - 2]);
    s.push_back(Vector3(before.x, before.y, before.z));
    s.insert(s.end(), samples.begin(), samples.end());
    s.push_back(Vector3(after.x, after.y, after.z));

    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    const float half = kTrackWidth * 0.5f;
    // The direction across the track at a sample, from the line between its two neighbours, so
    // bends are mitred smoothly. The ends use themselves as the missing neighbour. A path along +z
    // gives +x, and where there is no horizontal direction +x stands in.
    auto side = [&](size_t i) {
        glm::vec3 a = SceneV3(s[i == 0 ? 0 : i - 1]), b = SceneV3(s[std::min(i + 1, s.size() - 1)]);
        glm::vec3 t = b - a;
        t.y = 0.f;
        if (glm::dot(t, t) < 1e-10f) return glm::vec3(1.f, 0.f, 0.f);
        return glm::normalize(glm::cross(glm::vec3(0.f, 1.f, 0.f), t));
    };
    for (size_t i = 0; i < s.size(); ++i) {
        glm::vec3 p = SceneV3(s[i]), d = side(i) * half;
        // The normal's z carries the across-coordinate for the path's worn edges.
        vertices.push_back({{p.x - d.x, p.y - d.y, p.z - d.z}, {0.f, 1.f, -1.f}});
        vertices.push_back({{p.x + d.x, p.y + d.y, p.z + d.z}, {0.f, 1.f, 1.f}});
        if (i + 1 < s.size()) {
            // Sample i owns vertices 2i and 2i + 1. For i = 1, k is 2, and the quad to the next
            // sample is 2, 3, 5 and 2, 5, 4. The last sample starts no quad.
            uint32_t k = static_cast<uint32_t>(i * 2);
            for (uint32_t idx : {k, k + 1, k + 3, k, k + 3, k + 2})
                indices.push_back(idx);
        }
    }
    GpuMesh& m = r.mesh;
    // The GL names are made once; a changed path only refills the buffers.
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(MeshVertex), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(),
                 GL_STATIC_DRAW);
    SceneMeshAttributes();
    // Unbound so that a later index buffer binding cannot change this ribbon's.
    glBindVertexArray(0);
    m.count = static_cast<int>(indices.size());
    m.radius = 0.f;
    return &r;
}

// Places the pieces again and sorts their parts into cells, then by mesh within each cell, ready
// to be copied straight into the instance buffer.
void SceneRenderer::BuildSceneryCache(const Scenery& scenery, CachedScenery& cache) {
    const SplinePath* along = scenery.GetComponent<SplinePath>();
    // Every path found this frame is kept clear of, not only the one on the scenery's own object.
    keepClear_.assign(paths_.begin(), paths_.end());
    std::vector<SceneryPiece> pieces = SceneryPlacer::Place(scenery, along, keepClear_);
    cache.chunks.clear();
    std::unordered_map<uint64_t, size_t> byCell;
    for (const SceneryPiece& piece : pieces) {
        // Floor and not a plain cast, which would round towards zero and merge the cells on both
        // sides of it: x = -3 belongs to cell -1, x = 3 to cell 0.
        const int cx = static_cast<int>(std::floor(piece.position.x / kSceneryChunk));
        const int cz = static_cast<int>(std::floor(piece.position.z / kSceneryChunk));
        // Both halves go through uint32_t first; widening a negative cz directly would fill the
        // upper half with ones and wipe out cx.
        const uint64_t key =
            (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cz);
        // A new cell is given the index its chunk is about to take, so the push below has to
        // follow at once.
        auto [it, added] = byCell.try_emplace(key, cache.chunks.size());
        if (added) {
            SceneryChunk chunk;
            // The middle of the cell, but at the height of its first piece; the radius below makes
            // up for pieces higher or lower.
            chunk.centre =
                glm::vec3((static_cast<float>(cx) + 0.5f) * kSceneryChunk, piece.position.y,
                          (static_cast<float>(cz) + 0.5f) * kSceneryChunk);
            chunk.parts.resize(SceneryMeshes::kCount);
            cache.chunks.push_back(std::move(chunk));
        }
        SceneryChunk& chunk = cache.chunks[it->second];
        const glm::mat4 base = glm::rotate(glm::translate(glm::mat4(1.f), SceneV3(piece.position)),
                                           glm::radians(piece.yaw), glm::vec3(0.f, 1.f, 0.f));
        for (const SceneryPart& part : SceneryModel(piece.kind)) {
            // The last step written acts first: stretch, tilt about z, tilt about x, offset, size,
            // yaw, position. With the uneven stretch innermost the matrix's columns stay
            // perpendicular, which the vertex shader's normal shortcut depends on.
            glm::mat4 m = glm::scale(base, glm::vec3(piece.size));
            m = glm::translate(m, part.offset);
            m = glm::rotate(m, glm::radians(part.tiltX), glm::vec3(1.f, 0.f, 0.f));
            m = glm::rotate(m, glm::radians(part.tiltZ), glm::vec3(0.f, 0.f, 1.f));
            m = glm::scale(m, part.scale);
            Instance inst;
            // Flower heads, their centres and mushroom caps are the parts that glow.
            const bool glows = part.colour == 1 || part.colour == 2 || part.colour == 4;
            // Checked apart from the clamp, because clamping a NaN gives NaN back.
            const float glow = std::isfinite(scenery.palette.glow) ? scenery.palette.glow : 0.f;
            SceneFillInstance(&inst, m, SceneryColour(scenery.palette, part.colour, piece.tint),
                              part.shading, glows ? std::clamp(glow, 0.f, 1.f) : 0.f);
            const size_t mesh = static_cast<size_t>(part.mesh);
            chunk.parts[mesh].push_back(inst);
            const glm::vec3 top(m[3]);
            // Adds the horizontal distance, the height difference and the part's own radius. The
            // sum of the first two is at least the straight distance, so the chunk's sphere can
            // come out too big but does not cut a part off.
            const float reach =
                glm::length(glm::vec2(top.x - chunk.centre.x, top.z - chunk.centre.z)) +
                std::abs(top.y - chunk.centre.y) + sceneryMeshes_[mesh].radius * SceneMaxScale(m);
            chunk.radius = std::max(chunk.radius, reach);
        }
    }
}

// Reuses or rebuilds one scenery's cache, then lists its chunks that are in view. The signature is
// folded afresh from the current values each frame and compared with the stored one.
void SceneRenderer::AddScenery(const Scenery& scenery, const DrawView& v) {
    // Anything that moves the pieces rebuilds them: the fields, the object, the path's shape.
    uint64_t sig = 1469598103934665603ull;
    for (float f :
         {static_cast<float>(scenery.seed), scenery.density, scenery.clearance, scenery.spread,
          scenery.area.x, scenery.area.y, scenery.sizeScale, scenery.mix.grass, scenery.mix.flowers,
          scenery.mix.bushes, scenery.mix.rocks, scenery.mix.mushrooms, scenery.mix.pebbles,
          scenery.mix.stalks, scenery.palette.glow})
        sig = SceneryMixBits(sig, f);
    // Only the colours baked into instances are folded in. Grass, soil, track and daylight are
    // read from the theme each frame, so changing them needs no rebuild.
    for (const Color& c : {scenery.palette.leaf, scenery.palette.flower, scenery.palette.flowerAlt,
                           scenery.palette.stone, scenery.palette.mushroom})
        sig = SceneryMixBits(SceneryMixBits(SceneryMixBits(sig, c.r), c.g), c.b);
    const Vector3 at = scenery.transform()->position();
    sig = SceneryMixBits(SceneryMixBits(SceneryMixBits(sig, at.x), at.y), at.z);
    for (const SplinePath* p : paths_) {
        const auto& s = p->worldSamples();
        sig = SceneryMixBits(sig, static_cast<float>(s.size()));
        if (!s.empty()) sig = SceneryMixBits(SceneryMixBits(sig, s.back().x), s.back().z);
    }
    CachedScenery& cache = scenery_[scenery.id().Packed()];
    cache.seen = true;
    // A new entry has no chunks and is therefore built whatever its stored signature happens to
    // be.
    if (cache.signature != sig || cache.chunks.empty()) {
        BuildSceneryCache(scenery, cache);
        cache.signature = sig;
    }
    for (const SceneryChunk& chunk : cache.chunks) {
        if (!Visible(v, chunk.centre, chunk.radius)) {
            ++stats_.culled;
            continue;
        }
        // Points into the cache, which holds because each scenery is handled once a frame and the
        // list is emptied before the next round.
        visibleChunks_.push_back({&chunk, glm::length(chunk.centre - v.eye)});
    }
}

// Turns the frame's lists into batches. Each batch notes where its instances start as an index,
// because frameInstances_ may move in memory while it grows.
void SceneRenderer::BuildBatches(const DrawView& v) {
    frameInstances_.clear();
    opaqueBatches_.clear();
    groundBatches_.clear();
    transparentBatches_.clear();
    // Grouped by mesh for one instanced draw each, near to far within a group: the things on
    // the ground first, then the scenery, and the track and ground (which cover most of the
    // view) last, so the depth buffer already holds what stands on them.
    auto byMeshThenDepth = [](const MeshItem& a, const MeshItem& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.depth < b.depth;
    };
    std::sort(opaque_.begin(), opaque_.end(), byMeshThenDepth);
    std::sort(ground_.begin(), ground_.end(), byMeshThenDepth);
    EmitRuns(opaque_, opaqueBatches_);

    visibleChunks_.clear();
    for (const Scenery* s : sceneries_)
        AddScenery(*s, v);
    std::sort(visibleChunks_.begin(), visibleChunks_.end(),
              [](const VisibleChunk& a, const VisibleChunk& b) { return a.depth < b.depth; });
    // One batch per mesh gathers that mesh's parts from all visible chunks, so the number of draws
    // does not grow with the number of chunks. The chunks are sorted near to far, and the copies
    // keep that order.
    for (size_t mesh = 0; mesh < sceneryMeshes_.size(); ++mesh) {
        Batch b{&sceneryMeshes_[mesh], frameInstances_.size(), 0};
        for (const VisibleChunk& c : visibleChunks_) {
            const auto& parts = c.chunk->parts[mesh];
            frameInstances_.insert(frameInstances_.end(), parts.begin(), parts.end());
        }
        b.count = static_cast<int>(frameInstances_.size() - b.first);
        stats_.scenery += b.count;
        if (b.count > 0) opaqueBatches_.push_back(b);
    }

    const Color track = themed_ ? theme_.track : Color(0.58f, 0.52f, 0.45f);
    for (const SplinePath* path : paths_) {
        const CachedRibbon* r = Ribbon(*path);
        if (!r) continue;
        Instance inst;
        // Identity, since the ribbon's vertices are in world space already.
        SceneFillInstance(&inst, glm::mat4(1.f), track, kShadingPath, 0.f);
        groundBatches_.push_back({&r->mesh, frameInstances_.size(), 1, true});
        frameInstances_.push_back(inst);
    }
    // Ground meshes follow the ribbons, so the track's depth is in place and the ground hidden
    // beneath it is not shaded.
    EmitRuns(ground_, groundBatches_);

    // Far to near, so see-through things blend over what is behind them; neighbours of one
    // mesh still share a draw.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const MeshItem& a, const MeshItem& b) { return a.depth > b.depth; });
    EmitRuns(transparent_, transparentBatches_);

    // Uploaded once, after every batch has added its instances; anything appended later would not
    // reach the GPU this frame.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, frameInstances_.size() * sizeof(Instance),
                 frameInstances_.empty() ? nullptr : frameInstances_.data(), GL_STREAM_DRAW);

    // A soft shadow on the ground under each creature, as wide as its body.
    blobs_.clear();
    for (const Creature& c : creatures_) {
        // An animator with no mesh below it has no bounds to cast a shadow from.
        if (!c.any) continue;
        glm::vec3 mid = (c.min + c.max) * 0.5f;
        // Half the wider side and a small margin: a body 1 wide and 2 long gets 1.15.
        float radius = std::max(c.max.x - c.min.x, c.max.z - c.min.z) * 0.5f + 0.15f;
        // Centred under the body but at the height of the object's unposed root, so the shadow
        // stays down while the model hops. The 0.03 lifts it off the ground.
        glm::vec3 at(mid.x, c.root.y + 0.03f, mid.z);
        if (radius > 12.f || !Visible(v, at, radius)) continue;
        blobs_.push_back(glm::vec4(at, radius));
    }
}

// Makes a batch for each run of neighbours with the same mesh and leaves the order alone. Meshes
// 2, 2, 5, 2 give batches of 2, 1 and 1, which keeps see-through items far to near; the opaque
// list is sorted by mesh, so there each mesh is one run.
void SceneRenderer::EmitRuns(const std::vector<MeshItem>& items, std::vector<Batch>& out) {
    for (size_t i = 0; i < items.size();) {
        size_t j = i;
        Batch b{&meshes_[static_cast<size_t>(items[i].mesh)], frameInstances_.size(), 0};
        while (j < items.size() && items[j].mesh == items[i].mesh) {
            frameInstances_.push_back(items[j].instance);
            ++j;
        }
        b.count = static_cast<int>(j - i);
        out.push_back(b);
        i = j;
    }
}

void SceneRenderer::DrawSky(const DrawView& v) {
    // The sky leaves no depth behind, so what is drawn later is tested against the solid world
    // only.
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram_);
    // Lets the shader turn a pixel's near and far points back into world space and take the view
    // direction between them.
    glm::mat4 inv = glm::inverse(v.viewProjection);
    glUniformMatrix4fv(skyU_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    const Skybox& sky = RenderSettings::skybox;
    glUniform3f(skyU_.top, sky.top.r, sky.top.g, sky.top.b);
    glUniform3f(skyU_.bottom, sky.bottom.r, sky.bottom.g, sky.bottom.b);
    const glm::vec3 leaf = themed_ ? SceneRgb(theme_.leaf) : glm::vec3(0.45f, 0.55f, 0.45f);
    // Hills take 45 parts of the horizon's colour and 55 of a darkened leaf colour, so they go
    // with both the sky and the scenery.
    const glm::vec3 hills = glm::mix(SceneRgb(sky.bottom), leaf * 0.8f, 0.55f);
    glUniform3f(skyU_.hills, hills.x, hills.y, hills.z);
    const Color& fog = RenderSettings::fogColor;
    glUniform3f(skyU_.ground, fog.r, fog.g, fog.b);
    const glm::vec3 light = SceneLightDir();
    glUniform3f(skyU_.light, light.x, light.y, light.z);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

// Makes a program current and sets what stays the same for all its batches, so DrawBatch has only
// the instance pointers to set.
void SceneRenderer::UseMeshProgram(unsigned program, const MeshUniforms& u, const DrawView& v) {
    glUseProgram(program);
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(v.viewProjection));
    glUniform3f(u.eye, v.eye.x, v.eye.y, v.eye.z);
    glUniform1i(u.fog, RenderSettings::fog ? 1 : 0);
    const Color& c = RenderSettings::fogColor;
    glUniform3f(u.fogColor, c.r, c.g, c.b);
    glUniform2f(u.fogRange, RenderSettings::fogStart, RenderSettings::fogEnd);
    const glm::vec3 light = SceneLightDir();
    glUniform3f(u.light, light.x, light.y, light.z);
    // A theme's daylight is held between 0 and 2; with no theme, or a value that is not finite, it
    // is 1.
    const float daylight =
        themed_ && std::isfinite(theme_.daylight) ? std::clamp(theme_.daylight, 0.f, 2.f) : 1.f;
    glUniform1f(u.daylight, daylight);
    // The mesh program has no ground texture, so its location is -1 and the ground's settings are
    // skipped.
    if (u.groundTex < 0) return;
    glUniform1i(u.themed, themed_ ? 1 : 0);
    // Sent even without a theme; the shader then reads uThemed as 0 and mixes its colours from the
    // mesh's own.
    glUniform3f(u.grass, theme_.grass.r, theme_.grass.g, theme_.grass.b);
    glUniform3f(u.soil, theme_.soil.r, theme_.soil.g, theme_.soil.b);
    glUniform3f(u.stone, theme_.stone.r, theme_.stone.g, theme_.stone.b);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, groundTex_);
    glUniform1i(u.groundTex, 0);
}

void SceneRenderer::DrawBatch(const Batch& b) {
    if (b.count <= 0 || !b.mesh->vao) return;
    glBindVertexArray(b.mesh->vao);
    // The pointer calls below record whichever buffer is bound, so the instance buffer has to be
    // bound first.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // ES 3.0 has no base instance: the batch's place in the buffer goes into the pointers.
    const size_t at = b.first * sizeof(Instance);
    // A matrix takes four attributes, one per column: locations 2 to 5, each 16 bytes after the
    // last.
    for (unsigned col = 0; col < 4; ++col)
        glVertexAttribPointer(2 + col, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(at + col * 4 * sizeof(float)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(at + offsetof(Instance, color)));
    glVertexAttribPointer(7, 2, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(at + offsetof(Instance, params)));
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->count, GL_UNSIGNED_INT, nullptr, b.count);
    ++stats_.drawCalls;
}

// Draws the solid batches and then the ground ones, in the order BuildBatches left them, which
// lets the depth test spare the ground's shader where something stands in front.
void SceneRenderer::DrawOpaque(const DrawView& v) {
    if (!opaqueBatches_.empty()) {
        UseMeshProgram(meshProgram_, meshU_, v);
        for (const Batch& b : opaqueBatches_)
            DrawBatch(b);
    }
    if (groundBatches_.empty()) return;
    UseMeshProgram(groundProgram_, groundU_, v);
    for (const Batch& b : groundBatches_) {
        // The ribbon sits on the ground; pulled forward in depth so meshes lying flat on the
        // same height (the ground plane) do not flicker through it.
        if (b.pulled) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.f, -1.f);
        }
        DrawBatch(b);
        // Switched off straight away, or the ground meshes after it would be pulled forward too
        // and lose the difference.
        if (b.pulled) glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void SceneRenderer::DrawShadows(const DrawView& v) {
    if (blobs_.empty()) return;
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(shadowU_.viewProj, 1, GL_FALSE, glm::value_ptr(v.viewProjection));
    glUniform1f(shadowU_.strength, 0.38f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Shadows are tested against depth but not written to it, so overlapping ones both show and
    // nothing drawn later is hidden by them.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulled further forward than the ribbon's -1, so a shadow also shows on the track.
    glPolygonOffset(-2.f, -2.f);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
    glBufferData(GL_ARRAY_BUFFER, blobs_.size() * sizeof(glm::vec4), blobs_.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<int>(blobs_.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    stats_.shadows = static_cast<int>(blobs_.size());
    ++stats_.drawCalls;
}

void SceneRenderer::DrawTransparent(const DrawView& v) {
    if (transparentBatches_.empty()) return;
    // The program is set again because the sky and the shadows have used their own since the solid
    // meshes.
    UseMeshProgram(meshProgram_, meshU_, v);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With depth writes on, a near see-through item would hide others that cross it; the far to
    // near order does the layering instead.
    glDepthMask(GL_FALSE);
    for (const Batch& b : transparentBatches_)
        DrawBatch(b);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws all lines and particles in one call, in the order they were collected. Both share the
// vertex format, and the shape stored in each vertex tells the shader how to cut it.
void SceneRenderer::DrawColored(const DrawView& v) {
    if (colored_.empty()) return;
    glUseProgram(colorProgram_);
    glUniformMatrix4fv(colorU_.viewProj, 1, GL_FALSE, glm::value_ptr(v.viewProjection));
    glUniformMatrix4fv(colorU_.view, 1, GL_FALSE, glm::value_ptr(v.view));
    glUniform1i(colorU_.fog, RenderSettings::fog ? 1 : 0);
    const Color& c = RenderSettings::fogColor;
    glUniform3f(colorU_.fogColor, c.r, c.g, c.b);
    glUniform2f(colorU_.fogRange, RenderSettings::fogStart, RenderSettings::fogEnd);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Soft edges must not write depth, or a particle's faint rim would cut holes in those drawn
    // after it. Render switches the writes on again.
    glDepthMask(GL_FALSE);
    glBindVertexArray(colorVao_);
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
    glBufferData(GL_ARRAY_BUFFER, colored_.size() * sizeof(ColorVertex), colored_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(colored_.size()));
    ++stats_.drawCalls;
}

// Runs after the drawing, as the frame's batches point into these caches. What is dropped was not
// marked this frame, so no batch refers to it.
void SceneRenderer::PruneCaches() {
    // What a scene load took away: its ribbons' buffers go with it.
    for (auto it = ribbons_.begin(); it != ribbons_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.mesh.vao);
        glDeleteBuffers(1, &it->second.mesh.vbo);
        glDeleteBuffers(1, &it->second.mesh.ibo);
        // erase gives the next entry, so the loop must not step forward itself after a removal.
        it = ribbons_.erase(it);
    }
    // Scenery entries own no GL objects, since their instances are copied into the shared buffer
    // each frame; erasing them is enough.
    for (auto it = scenery_.begin(); it != scenery_.end();)
        it = it->second.seen ? std::next(it) : scenery_.erase(it);
}
