#include "engine/physics/BodyGrid.h"

bool BodyGrid::Build(const std::vector<Body>& bodies, const Widths& freeWidths, size_t lookups) {
    found_ = 0;
    wide_.clear();
    looked_ = {};
    bodies_.clear();
    Widths own;
    for (const Body& b : bodies) {
        if (!(b.minX <= b.maxX)) continue;  // empty
        bodies_.push_back(b);
        own.Note(std::max(b.maxX - b.minX, b.maxZ - b.minZ));
    }
    built_ = !bodies_.empty();
    if (!built_) return false;

    // Free boxes up to twice the mean width take the one-cell way; a few huge ones (a floor, a
    // zone) must not blow up every body's share of the grid.
    reach_ = std::min(freeWidths.widest, 2.f * freeWidths.Mean());
    loX_ = loZ_ = kHuge;
    hiX_ = hiZ_ = -kHuge;
    bool huge = false;
    for (const Body& b : bodies_) {
        loX_ = std::min(loX_, b.minX - Pad(b.minX));
        loZ_ = std::min(loZ_, b.minZ - Pad(b.minZ));
        hiX_ = std::max(hiX_, b.maxX);
        hiZ_ = std::max(hiZ_, b.maxZ);
        huge |= !(std::fabs(b.minX) < kHuge && std::fabs(b.maxX) < kHuge &&
                  std::fabs(b.minZ) < kHuge && std::fabs(b.maxZ) < kHuge);
    }
    // Cells about as wide as a body collider plus a free box: each body collider is then
    // entered in about four cells, and a free box meets few entries. The grid stays within a
    // few cells per lookup and a few entries per body, however the boxes are spread.
    const size_t maxCells = 2 * lookups + 64;
    const size_t budget = 8 * bodies_.size() + 64;
    uint32_t nx = 1, nz = 1;
    inv_ = 0.f;  // one cell
    if (!huge) {
        const double spanX = double(hiX_) - double(loX_), spanZ = double(hiZ_) - double(loZ_);
        double size = double(own.Mean()) + double(reach_);
        size = std::max({size, spanX / kMaxAxisCells, spanZ / kMaxAxisCells, 1e-6});
        for (;;) {
            nx = static_cast<uint32_t>(spanX / size) + 1;
            nz = static_cast<uint32_t>(spanZ / size) + 1;
            inv_ = static_cast<float>(1.0 / size);
            topX_ = static_cast<float>(nx - 1);
            topZ_ = static_cast<float>(nz - 1);
            if (size_t(nx) * nz <= maxCells && CountEntries(budget) <= budget) break;
            size *= 2.0;
        }
    }
    nx_ = nx;
    topX_ = static_cast<float>(nx - 1);
    topZ_ = static_cast<float>(nz - 1);

    head_.assign(size_t(nx) * nz, kNone);
    entries_.clear();
    for (const Body& b : bodies_) {
        const uint32_t x0 = CellX(b.minX - Pad(b.minX)), x1 = CellX(b.maxX);
        const uint32_t z0 = CellZ(b.minZ - Pad(b.minZ)), z1 = CellZ(b.maxZ);
        Entry e{b.minX,
                b.maxX,
                b.minY,
                b.maxY,
                b.minZ,
                b.maxZ,
                b.slot,
                static_cast<uint16_t>(x0),
                static_cast<uint16_t>(z0),
                kNone};
        for (uint32_t cz = z0; cz <= z1; ++cz) {
            for (uint32_t cx = x0; cx <= x1; ++cx) {
                uint32_t& first = head_[cz * nx + cx];
                e.next = first;
                first = static_cast<uint32_t>(entries_.size());
                entries_.push_back(e);
            }
        }
    }
    return true;
}

size_t BodyGrid::CountEntries(size_t budget) const {
    size_t total = 0;
    for (const Body& b : bodies_) {
        const size_t w = CellX(b.maxX) - CellX(b.minX - Pad(b.minX)) + 1;
        const size_t h = CellZ(b.maxZ) - CellZ(b.minZ - Pad(b.minZ)) + 1;
        total += w * h;
        if (total > budget) break;
    }
    return total;
}
