#include "app/desktop/PrimitiveMeshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// How finely the round shapes are cut: enough for smooth shading up close; far or small pieces
// take the low detail, half as fine each way, since a track shows hundreds of creatures at once.
struct Tessellation {
    int slices, stacks;
    int Cut(int n) const { return std::max(4, n * slices / 24); }  // a count made for full detail
};
constexpr Tessellation kFullDetail{24, 12};
constexpr Tessellation kLowDetail{12, 6};

void Push(MeshData& m, glm::vec3 p, glm::vec3 n) {
    m.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
}

// Two triangles a-b-c, a-c-d of the last four pushed vertices' indices.
void Quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A grid of rings around the Y axis: ring(i) gives the radius and height of ring i.
template <class F>
void Lathe(MeshData& m, const Tessellation& t, int rings, F ring) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= rings; ++i) {
        auto [r, y, ny] = ring(i);
        for (int s = 0; s <= t.slices; ++s) {
            float a = 2.f * kPi * s / t.slices;
            glm::vec3 dir(std::sin(a), 0.f, std::cos(a));
            glm::vec3 n = glm::normalize(dir * std::sqrt(std::max(0.f, 1.f - ny * ny)) +
                                         glm::vec3(0.f, ny, 0.f));
            Push(m, dir * r + glm::vec3(0.f, y, 0.f), n);
        }
    }
    const uint32_t row = t.slices + 1;
    for (int i = 0; i < rings; ++i) {
        for (int s = 0; s < t.slices; ++s) {
            uint32_t a = base + i * row + s, b = a + 1, c = a + row + 1, d = a + row;
            Quad(m, a, b, c, d);
        }
    }
}

void Disc(MeshData& m, const Tessellation& t, float y, float radius, bool up) {
    uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    glm::vec3 n(0.f, up ? 1.f : -1.f, 0.f);
    Push(m, {0.f, y, 0.f}, n);
    for (int s = 0; s <= t.slices; ++s) {
        float a = 2.f * kPi * s / t.slices;
        Push(m, {std::sin(a) * radius, y, std::cos(a) * radius}, n);
    }
    for (int s = 0; s < t.slices; ++s) {
        uint32_t a = centre + 1 + s, b = a + 1;
        if (up) {
            m.indices.insert(m.indices.end(), {centre, a, b});
        } else {
            m.indices.insert(m.indices.end(), {centre, b, a});
        }
    }
}

MeshData Cube() {
    MeshData m;
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        uint32_t base = static_cast<uint32_t>(m.vertices.size());
        Push(m, (n - u - v) * 0.5f, n);
        Push(m, (n + u - v) * 0.5f, n);
        Push(m, (n + u + v) * 0.5f, n);
        Push(m, (n - u + v) * 0.5f, n);
        Quad(m, base, base + 1, base + 2, base + 3);
    }
    return m;
}

MeshData Sphere(const Tessellation& t, float radius) {
    MeshData m;
    Lathe(m, t, t.stacks, [&](int i) {
        float phi = kPi * i / t.stacks;  // 0 at the bottom pole
        float ny = -std::cos(phi);
        return std::tuple{std::sin(phi) * radius, ny * radius, ny};
    });
    return m;
}

MeshData Capsule(const Tessellation& t) {
    MeshData m;
    // Two hemispheres of radius 0.5 joined by a straight run, 2 tall in all.
    const int half = t.stacks / 2;
    Lathe(m, t, t.stacks + 1, [&](int i) {
        int k = i <= half ? i : i - 1;
        float phi = kPi * k / t.stacks;
        float ny = -std::cos(phi);
        float y = ny * 0.5f + (i <= half ? -0.5f : 0.5f);
        return std::tuple{std::sin(phi) * 0.5f, y, ny};
    });
    return m;
}

MeshData Cylinder(const Tessellation& t) {
    MeshData m;
    Lathe(m, t, 1, [](int i) { return std::tuple{0.5f, i == 0 ? -1.f : 1.f, 0.f}; });
    Disc(m, t, 1.f, 0.5f, true);
    Disc(m, t, -1.f, 0.5f, false);
    return m;
}

MeshData Cone(const Tessellation& t) {
    MeshData m;
    // The slanted side's normal tilts up by the half angle (radius 0.5 over height 1).
    const float ny = 0.5f / std::sqrt(1.25f);
    Lathe(m, t, 1, [&](int i) {
        return std::tuple{i == 0 ? 0.5f : 0.f, i == 0 ? -0.5f : 0.5f, ny};
    });
    Disc(m, t, -0.5f, 0.5f, false);
    return m;
}

// A closed surface swept over u (around, 0..1) and v (along, 0..1). Normals come from the
// surface's slopes, taken a little inside the ends so the poles get one too, and face away from
// the sweep's axis point axis(v).
template <class F, class A>
MeshData Sweep(int around, int along, F point, A axis) {
    MeshData m;
    constexpr float kStep = 1e-3f;
    for (int j = 0; j <= along; ++j) {
        float v = static_cast<float>(j) / along;
        float vn = std::clamp(v, 2.f * kStep, 1.f - 2.f * kStep);
        for (int i = 0; i <= around; ++i) {
            float u = static_cast<float>(i) / around;
            glm::vec3 p = point(u, v);
            glm::vec3 du = point(u + kStep, vn) - point(u - kStep, vn);
            glm::vec3 dv = point(u, vn + kStep) - point(u, vn - kStep);
            glm::vec3 n = glm::cross(du, dv);
            glm::vec3 out = point(u, vn) - axis(vn);
            if (glm::length(n) < 1e-12f) n = out;
            n = glm::normalize(n);
            if (glm::dot(n, out) < 0.f) n = -n;
            Push(m, p, n);
        }
    }
    // One winding for the whole sweep, read off a quad in its middle where nothing is
    // degenerate, so it agrees with the vertex normals.
    const uint32_t row = static_cast<uint32_t>(around + 1);
    auto at = [&](uint32_t i) {
        const MeshVertex& v = m.vertices[i];
        return glm::vec3(v.position[0], v.position[1], v.position[2]);
    };
    const uint32_t ma = static_cast<uint32_t>(along / 2) * row, mb = ma + 1, mc = ma + row + 1;
    const MeshVertex& mv = m.vertices[ma];
    const bool flip = glm::dot(glm::cross(at(mb) - at(ma), at(mc) - at(ma)),
                               glm::vec3(mv.normal[0], mv.normal[1], mv.normal[2])) < 0.f;
    for (int j = 0; j < along; ++j) {
        for (int i = 0; i < around; ++i) {
            uint32_t a = j * row + i, b = a + 1, c = a + row + 1, d = a + row;
            if (flip) {
                Quad(m, a, d, c, b);
            } else {
                Quad(m, a, b, c, d);
            }
        }
    }
    return m;
}

// Diameter 1 across and 1 long on Z, the front (+Z) full and the back drawn to a blunt point:
// a body segment or an abdomen.
MeshData Egg(const Tessellation& t) {
    auto point = [](float u, float v) {
        float a = 2.f * kPi * u;
        float t = kPi * v;  // 0 at the back pole
        float z = -0.5f * std::cos(t);
        float r = 0.5f * std::sin(t) * (0.82f + 0.36f * (z + 0.5f)) / 1.0f;
        r = std::min(r, 0.5f);
        return glm::vec3(std::sin(a) * r, std::cos(a) * r, z);
    };
    auto axis = [&](float v) { return glm::vec3(0.f, 0.f, -0.5f * std::cos(kPi * v)); };
    return Sweep(t.slices, t.stacks, point, axis);
}

// A leg or antenna piece hanging from its joint at the origin down to y = -1, 1 across at the
// joint and narrower at the far end, both ends rounded.
MeshData Limb(const Tessellation& t) {
    auto radius = [](float y) { return 0.5f - 0.2f * (-y); };  // y in [-1, 0]
    auto point = [&](float u, float v) {
        float a = 2.f * kPi * u;
        // v: 0..0.15 the rounded top, 0.15..0.85 the shaft, 0.85..1 the rounded foot.
        float y, r;
        if (v < 0.15f) {
            float t = v / 0.15f * 0.5f * kPi;  // 0 at the top pole
            r = std::sin(t) * radius(0.f) * 0.999f;
            y = -(1.f - std::cos(t)) * 0.12f;
        } else if (v > 0.85f) {
            float t = (1.f - v) / 0.15f * 0.5f * kPi;
            r = std::sin(t) * radius(-1.f);
            y = -1.f + (1.f - std::cos(t)) * 0.12f;
        } else {
            y = -0.12f - (v - 0.15f) / 0.7f * 0.76f;
            r = radius(y);
        }
        return glm::vec3(std::sin(a) * r, y, std::cos(a) * r);
    };
    auto axis = [&](float v) { return glm::vec3(0.f, point(0.f, v).y, 0.f); };
    return Sweep(t.Cut(16), t.Cut(12), point, axis);
}

// A wing blade from its root at the origin back to z = -1, 1 across at its widest, with a thin
// rim so it reads from both sides.
MeshData Wing(const Tessellation& t) {
    auto point = [](float u, float v) {
        float a = 2.f * kPi * u;
        float t = kPi * v;
        // A leaf outline: widest a third of the way out, rounded at the tip.
        float z = -0.5f + 0.5f * std::cos(t);
        float half = 0.5f * std::sin(t) * (1.f - 0.35f * (-z - 0.35f) * (-z - 0.35f));
        return glm::vec3(std::cos(a) * half, std::sin(a) * 0.02f, z);
    };
    auto axis = [](float v) { return glm::vec3(0.f, 0.f, -0.5f + 0.5f * std::cos(kPi * v)); };
    return Sweep(8, t.Cut(14), point, axis);  // flat: a thin rim, rings along the outline
}

// The upper half of a sphere of diameter 1, standing on y = 0, closed underneath: a shell, a
// wing case, a cap.
MeshData Dome(const Tessellation& t) {
    MeshData m;
    Lathe(m, t, t.stacks / 2, [&](int i) {
        float phi = 0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / (t.stacks / 2);
        float ny = -std::cos(phi);
        return std::tuple{std::sin(phi) * 0.5f, ny * 0.5f, ny};
    });
    Disc(m, t, 0.f, 0.5f, false);
    return m;
}

// A horn from a base 1 across at the origin, rising along +Y to a point at y = 1 and curving
// toward +Z as it goes: a horn, a mandible or a stinger, turned as each needs.
MeshData Hook(const Tessellation& t) {
    auto centre = [](float v) { return glm::vec3(0.f, v, 0.45f * v * v); };
    auto point = [&](float u, float v) {
        float a = 2.f * kPi * u;
        // A rounded base below the origin's ring, then a taper to the tip.
        float r = 0.5f * std::pow(std::max(0.f, 1.f - v), 0.8f);
        glm::vec3 c = centre(v);
        glm::vec3 tangent = glm::normalize(glm::vec3(0.f, 1.f, 0.9f * v));
        glm::vec3 side(1.f, 0.f, 0.f);
        glm::vec3 up = glm::cross(tangent, side);
        return c + (side * std::sin(a) + up * std::cos(a)) * r;
    };
    MeshData m = Sweep(t.Cut(16), t.Cut(12), point, centre);
    Disc(m, t, 0.f, 0.5f, false);
    return m;
}

MeshData Plane(float size, glm::vec3 n, glm::vec3 u, glm::vec3 v) {
    MeshData m;
    Push(m, (-u - v) * size * 0.5f, n);
    Push(m, (u - v) * size * 0.5f, n);
    Push(m, (u + v) * size * 0.5f, n);
    Push(m, (-u + v) * size * 0.5f, n);
    Quad(m, 0, 1, 2, 3);
    return m;
}
}  // namespace

MeshData PrimitiveMeshes::Build(PrimitiveMesh mesh, Detail detail) {
    const Tessellation& t = detail == Detail::Low ? kLowDetail : kFullDetail;
    switch (mesh) {
        case PrimitiveMesh::Cube:
            return Cube();
        case PrimitiveMesh::Sphere:
            return Sphere(t, 0.5f);
        case PrimitiveMesh::Capsule:
            return Capsule(t);
        case PrimitiveMesh::Cylinder:
            return Cylinder(t);
        case PrimitiveMesh::Cone:
            return Cone(t);
        case PrimitiveMesh::Plane:
            return Plane(10.f, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
        case PrimitiveMesh::Quad:
            return Plane(1.f, {0, 0, -1}, {0, 1, 0}, {1, 0, 0});
        case PrimitiveMesh::Egg:
            return Egg(t);
        case PrimitiveMesh::Limb:
            return Limb(t);
        case PrimitiveMesh::Wing:
            return Wing(t);
        case PrimitiveMesh::Dome:
            return Dome(t);
        case PrimitiveMesh::Hook:
            return Hook(t);
    }
    return Cube();
}
