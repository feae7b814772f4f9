#include "app/desktop/PrimitiveMeshes.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSlices = 32;
constexpr int kStacks = 16;

void Push(MeshData& m, glm::vec3 p, glm::vec3 n) {
    m.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
}

// Two triangles a-b-c, a-c-d of the last four pushed vertices' indices.
void Quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A grid of rings around the Y axis: ring(i) gives the radius and height of ring i.
template <class F>
void Lathe(MeshData& m, int rings, F ring) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= rings; ++i) {
        auto [r, y, ny] = ring(i);
        for (int s = 0; s <= kSlices; ++s) {
            float a = 2.f * kPi * s / kSlices;
            glm::vec3 dir(std::sin(a), 0.f, std::cos(a));
            glm::vec3 n = glm::normalize(dir * std::sqrt(std::max(0.f, 1.f - ny * ny)) +
                                         glm::vec3(0.f, ny, 0.f));
            Push(m, dir * r + glm::vec3(0.f, y, 0.f), n);
        }
    }
    const uint32_t row = kSlices + 1;
    for (int i = 0; i < rings; ++i) {
        for (int s = 0; s < kSlices; ++s) {
            uint32_t a = base + i * row + s, b = a + 1, c = a + row + 1, d = a + row;
            Quad(m, a, d, c, b);
        }
    }
}

void Disc(MeshData& m, float y, float radius, bool up) {
    uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    glm::vec3 n(0.f, up ? 1.f : -1.f, 0.f);
    Push(m, {0.f, y, 0.f}, n);
    for (int s = 0; s <= kSlices; ++s) {
        float a = 2.f * kPi * s / kSlices;
        Push(m, {std::sin(a) * radius, y, std::cos(a) * radius}, n);
    }
    for (int s = 0; s < kSlices; ++s) {
        uint32_t a = centre + 1 + s, b = a + 1;
        if (up) {
            m.indices.insert(m.indices.end(), {centre, b, a});
        } else {
            m.indices.insert(m.indices.end(), {centre, a, b});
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

MeshData Sphere(float radius) {
    MeshData m;
    Lathe(m, kStacks, [&](int i) {
        float phi = kPi * i / kStacks;  // 0 at the bottom pole
        float ny = -std::cos(phi);
        return std::tuple{std::sin(phi) * radius, ny * radius, ny};
    });
    return m;
}

MeshData Capsule() {
    MeshData m;
    // Two hemispheres of radius 0.5 joined by a straight run, 2 tall in all.
    const int half = kStacks / 2;
    Lathe(m, kStacks + 1, [&](int i) {
        int k = i <= half ? i : i - 1;
        float phi = kPi * k / kStacks;
        float ny = -std::cos(phi);
        float y = ny * 0.5f + (i <= half ? -0.5f : 0.5f);
        return std::tuple{std::sin(phi) * 0.5f, y, ny};
    });
    return m;
}

MeshData Cylinder() {
    MeshData m;
    Lathe(m, 1, [](int i) { return std::tuple{0.5f, i == 0 ? -1.f : 1.f, 0.f}; });
    Disc(m, 1.f, 0.5f, true);
    Disc(m, -1.f, 0.5f, false);
    return m;
}

MeshData Cone() {
    MeshData m;
    // The slanted side's normal tilts up by the half angle (radius 0.5 over height 1).
    const float ny = 0.5f / std::sqrt(1.25f);
    Lathe(m, 1, [&](int i) { return std::tuple{i == 0 ? 0.5f : 0.f, i == 0 ? -0.5f : 0.5f, ny}; });
    Disc(m, -0.5f, 0.5f, false);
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

MeshData PrimitiveMeshes::Build(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Cube:
            return Cube();
        case PrimitiveMesh::Sphere:
            return Sphere(0.5f);
        case PrimitiveMesh::Capsule:
            return Capsule();
        case PrimitiveMesh::Cylinder:
            return Cylinder();
        case PrimitiveMesh::Cone:
            return Cone();
        case PrimitiveMesh::Plane:
            return Plane(10.f, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
        case PrimitiveMesh::Quad:
            return Plane(1.f, {0, 0, -1}, {0, 1, 0}, {1, 0, 0});
    }
    return Cube();
}
