/*
 * Builds small triangle meshes and a tiling ground texture from formulas alone, reading no files.
 * Build describes a shape as a stack of rings, which one lathe turns into vertices, smooth normals
 * and indices. GroundTexture fills its channels from hashed lattice noise, so each call gives the
 * same pixels, and HalveTexture shrinks an RGBA image by one mip step. No state is kept between
 * calls.
 */
#include "app/desktop/SceneryMeshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/glm.hpp>

namespace {
constexpr float kSceneryPi = std::numbers::pi_v<float>;

void SceneryPush(MeshData& m, glm::vec3 p, glm::vec3 n) {
    m.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
}

// Rings around +Y: ring(i) gives radius, height and the normal's y for ring i.
template <class F>
MeshData SceneryLathe(int rings, int slices, F ring) {
    // A ring has slices + 1 vertices, the last at the first's position to close the seam. Ends get
    // no caps, so a shape is closed only where its end ring has radius 0. Five rings and 8 slices
    // give 6 * 9 = 54 vertices and 80 triangles.
    MeshData m;
    for (int i = 0; i <= rings; ++i) {
        auto [r, y, ny] = ring(i);
        for (int s = 0; s <= slices; ++s) {
            float a = 2.f * kSceneryPi * static_cast<float>(s) / static_cast<float>(slices);
            glm::vec3 dir(std::sin(a), 0.f, std::cos(a));
            // ny is the normal's vertical share and the rest points outwards: 0.45 leaves about
            // 0.89. The max stops a rounding error past 1 from taking the root of a negative
            // number.
            glm::vec3 n = glm::normalize(dir * std::sqrt(std::max(0.f, 1.f - ny * ny)) +
                                         glm::vec3(0.f, ny, 0.f));
            SceneryPush(m, dir * r + glm::vec3(0.f, y, 0.f), n);
        }
    }
    const uint32_t row = static_cast<uint32_t>(slices + 1);
    for (int i = 0; i < rings; ++i) {
        for (int s = 0; s < slices; ++s) {
            uint32_t a = static_cast<uint32_t>(i) * row + static_cast<uint32_t>(s), b = a + 1,
                     c = a + row + 1, d = a + row;
            // With rings listed bottom to top, as Build does, both triangles run clockwise seen
            // from outside; listing them top down would flip the winding.
            m.indices.insert(m.indices.end(), {a, d, c, a, c, b});
        }
    }
    return m;
}

uint32_t SceneryHash(uint32_t x, uint32_t y, uint32_t salt) {
    uint32_t h = (x * 0x8da6b343u) ^ (y * 0xd8163841u) ^ (salt * 0xcb1ab31fu);
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    return h ^ (h >> 16);
}

float SceneryUnit(uint32_t h) {
    // 24 bits fit a float exactly, so the result covers 0 to 1 with both ends included.
    return static_cast<float>(h & 0xFFFFFF) / 16777215.f;
}

// Value noise that tiles over `cells` cells across the texture.
float SceneryTileNoise(float u, float v, int cells, uint32_t salt) {
    float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    fx = fx * fx * (3.f - 2.f * fx);
    fy = fy * fy * (3.f - 2.f * fy);
    auto at = [&](int cx, int cy) {
        // Wrapping the lattice makes cell `cells` read the same value as cell 0, so opposite edges
        // match; adding cells first keeps negative coordinates in range.
        uint32_t wx = static_cast<uint32_t>(((cx % cells) + cells) % cells);
        uint32_t wy = static_cast<uint32_t>(((cy % cells) + cells) % cells);
        return SceneryUnit(SceneryHash(wx, wy, salt));
    };
    float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}
}  // namespace

MeshData SceneryMeshes::Build(Kind kind) {
    switch (kind) {
        case Blob:
            return SceneryLathe(5, 8, [](int i) {
                float phi = kSceneryPi * static_cast<float>(i) / 5.f;
                return std::tuple{0.5f * std::sin(phi), -0.5f * std::cos(phi), -std::cos(phi)};
            });
        case Blade:
            return SceneryLathe(1, 5, [](int i) {
                // 0.45 is close to the slope normal of a cone of radius 0.5 and height 1: 0.5 /
                // sqrt(1.25) = 0.447.
                return std::tuple{i == 0 ? 0.5f : 0.f, i == 0 ? -0.5f : 0.5f, 0.45f};
            });
        case Stem:
        case kCount:
            break;
    }
    return SceneryLathe(1, 6, [](int i) { return std::tuple{0.5f, i == 0 ? -1.f : 1.f, 0.f}; });
}

std::vector<uint8_t> SceneryMeshes::GroundTexture() {
    const int n = kGroundTextureSize;
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
    };
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(n);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(n);
            float patches =
                SceneryTileNoise(u, v, 4, 1) * 0.65f + SceneryTileNoise(u, v, 9, 2) * 0.35f;
            // Doubling u squeezes the last noise to 96 cells across against 48 down. It still
            // tiles, as 96 is a multiple of the 48 it wraps at.
            float detail =
                SceneryTileNoise(u, v, 64, 3) * 0.5f + SceneryTileNoise(u * 2.f, v, 48, 4) * 0.5f;
            // Stones: one in a few cells of a 16 × 16 grid, a small soft disc off the centre.
            const int cells = 16;
            float cx = u * cells, cy = v * cells;
            int ix = static_cast<int>(cx), iy = static_cast<int>(cy);
            uint32_t h = SceneryHash(static_cast<uint32_t>(ix), static_cast<uint32_t>(iy), 5);
            float stone = 0.f;
            if (SceneryUnit(h) > 0.84f) {
                // The centre stays at least 0.25 from the cell's edges, further than the radius,
                // so a stone fits its own cell and neighbours need no lookup.
                float ox = 0.25f + 0.5f * SceneryUnit(h >> 3),
                      oy = 0.25f + 0.5f * SceneryUnit(h >> 7);
                float dx = cx - static_cast<float>(ix) - ox, dy = cy - static_cast<float>(iy) - oy;
                // The shift leaves 21 bits, so SceneryUnit stays below 0.125 and the radius
                // between 0.12 and 0.135 of a cell.
                float r = 0.12f + 0.12f * SceneryUnit(h >> 11);
                // Full strength up to 0.06 inside the radius, then a linear fade to 0 at it: for r
                // = 0.12, 1 at 0.06, 0.5 at 0.09.
                stone =
                    1.f - std::clamp((std::sqrt(dx * dx + dy * dy) - r) / 0.06f + 1.f, 0.f, 1.f);
            }
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            p[0] = byte(patches);
            p[1] = byte(detail);
            p[2] = byte(stone);
            p[3] = 255;
        }
    }
    return px;
}

std::vector<uint8_t> SceneryMeshes::HalveTexture(const std::vector<uint8_t>& rgba, int size) {
    const int half = std::max(1, size / 2);
    std::vector<uint8_t> out(static_cast<size_t>(half) * half * 4);
    // A short buffer or an image under 2 pixels yields zeroed pixels of the halved size instead of
    // reading out of bounds.
    if (rgba.size() < static_cast<size_t>(size) * size * 4 || size < 2) return out;
    auto at = [&](int x, int y, int c) {
        return static_cast<int>(rgba[(static_cast<size_t>(y) * size + x) * 4 + c]);
    };
    for (int y = 0; y < half; ++y) {
        for (int x = 0; x < half; ++x) {
            for (int c = 0; c < 4; ++c) {
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                                at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 rounds to nearest: a sum of 10 gives 3. An odd size drops its last row
                // and column.
                out[(static_cast<size_t>(y) * half + x) * 4 + c] =
                    static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}
