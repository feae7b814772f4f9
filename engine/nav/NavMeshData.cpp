/*
 * Bakes boxes into a navigation mesh with Recast and answers nearest-point, path and surface-walk
 * queries on it. Build validates the settings, looks for an identical earlier bake and otherwise
 * runs Bake; FromBake then makes a mesh from the result. A mesh answers either from a
 * NavMeshPolyGraph or from Detour, and the queries try the graph first. Polygon references come
 * from FindNearest, are passed on to FindPath and MoveAlongSurface of the same mesh, and are 0
 * when nothing was found.
 */
#include "engine/nav/NavMeshData.h"
#include "engine/math/IsFinite.h"
#include "engine/nav/NavMeshPolyGraph.h"

#ifndef CHITIN_NAV_NO_DETOUR
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#else
constexpr int DT_VERTS_PER_POLYGON = 6;  // Detour's polygon size, kept for the same bake
#endif
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <glm/glm.hpp>

// A finished bake: Detour's tile bytes and the bounds of what went in.
// What a bake leaves for each mesh made from it: Detour's tile, or the polygon graph that
// answers the queries where Detour is not built.
struct NavMeshBake {
    // Stays empty when the bake made a graph.
    std::vector<unsigned char> tile;
    // Null for a Detour bake; FromBake chooses the kind of mesh by this pointer.
    std::shared_ptr<const NavMeshPolyGraph> graph;
    // Bounds of all the boxes that went in, obstacles included; FindNearest clips its search to
    // them.
    Vector3 bmin{0.f, 0.f, 0.f};
    Vector3 bmax{0.f, 0.f, 0.f};
};

namespace {

#ifndef CHITIN_NAV_NO_DETOUR
// Longest run of polygons FindPath can hold. A route cut off here does not end in the goal polygon
// and is reported as partial.
constexpr int kMaxPathPolys = 512;
// Size of the corner buffer that FindPath keeps on the stack.
constexpr int kMaxCorners = 256;
// Search nodes given to each Detour query; it bounds both memory and how far one search can
// spread.
constexpr int kMaxNodes = 4096;
#endif
// One tile: keep the voxel grid within what a phone can bake in a moment.
constexpr int kMaxGridSide = 2048;
// A polygon is walkable when its flags are not 0: GraphFromRecast tests for that, and Detour's
// default filter refuses polygons without flags.
constexpr unsigned short kWalkFlag = 1;

// Keeps Recast's error lines so a failed bake can say why.
class BuildContext : public rcContext {
public:
    // The argument turns logging on; without it Recast would not call doLog.
    BuildContext() : rcContext(true) {}
    std::string lastError;

protected:
    // Each error replaces the one before, so the last one is what ends up in the message.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(len));
    }
};

// Frees Recast's intermediate buffers on every exit path.
template <class T, void (*Free)(T*)>
struct RcPtr {
    T* p;
    explicit RcPtr(T* ptr) : p(ptr) {}
    ~RcPtr() { Free(p); }
    // Not copyable, because two owners would free the same buffer twice.
    RcPtr(const RcPtr&) = delete;
    RcPtr& operator=(const RcPtr&) = delete;
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
};

#ifndef CHITIN_NAV_NO_DETOUR
const dtQueryFilter& AllAreas() {
    static const dtQueryFilter filter;  // includes every flag, every area at cost 1
    return filter;
}
#endif

// Recast's polygons as our polygon graph: the same vertices Detour would make of them, the
// walkable polygons only (the ones Detour's filter lets through), heights from the detail mesh.
std::unique_ptr<NavMeshPolyGraph> GraphFromRecast(const rcPolyMesh& pm,
                                                  const rcPolyMeshDetail& dm) {
    // Recast stores vertices as grid steps from bmin: with bmin.x 10 and cell size 0.2, step 5 is
    // at x = 11. Height uses the separate cell height.
    std::vector<Vector3> verts;
    verts.reserve(static_cast<size_t>(pm.nverts));
    for (int i = 0; i < pm.nverts; ++i) {
        const unsigned short* v = &pm.verts[i * 3];
        verts.emplace_back(pm.bmin[0] + static_cast<float>(v[0]) * pm.cs,
                           pm.bmin[1] + static_cast<float>(v[1]) * pm.ch,
                           pm.bmin[2] + static_cast<float>(v[2]) * pm.cs);
    }
    // Maps Recast's polygon numbers to those of the graph: flags 1, 0, 1 give 0, kWall, 1. It is
    // filled completely before the next loop because a neighbour may have a higher number than the
    // polygon that refers to it.
    std::vector<int> index(static_cast<size_t>(pm.npolys), NavMeshPolyGraph::kWall);
    int kept = 0;
    for (int i = 0; i < pm.npolys; ++i) {
        if (pm.flags[i] != 0) index[static_cast<size_t>(i)] = kept++;
    }
    std::vector<NavMeshPolyGraph::Poly> polys;
    polys.reserve(static_cast<size_t>(kept));
    for (int i = 0; i < pm.npolys; ++i) {
        if (index[static_cast<size_t>(i)] == NavMeshPolyGraph::kWall) continue;
        // Each polygon takes 2 * nvp entries: nvp vertex indices, then one neighbour per edge.
        // Unused vertex slots hold RC_MESH_NULL_IDX, which ends the loop below.
        const unsigned short* p = &pm.polys[i * 2 * pm.nvp];
        NavMeshPolyGraph::Poly poly;
        for (int j = 0; j < pm.nvp && p[j] != RC_MESH_NULL_IDX; ++j) {
            poly.verts.push_back(p[j]);
            const unsigned short n = p[pm.nvp + j];
            // 0x8000 marks an edge on the tile's border: a wall in a one-tile mesh.
            const bool wall = n == RC_MESH_NULL_IDX || (n & 0x8000) || n >= pm.npolys;
            // A neighbour that was dropped as not walkable already maps to kWall in index, so that
            // edge closes too.
            poly.neighbours.push_back(wall ? NavMeshPolyGraph::kWall : index[n]);
        }
        if (i < dm.nmeshes) {
            // Four numbers per detail mesh: first vertex, vertex count, first triangle, triangle
            // count.
            const unsigned int* m = &dm.meshes[i * 4];
            for (unsigned int t = 0; t < m[3]; ++t) {
                // Triangles take four bytes, three vertex indices and a flag byte. The indices
                // count from this polygon's first detail vertex, hence m[0] is added below.
                const unsigned char* tri = &dm.tris[(m[2] + t) * 4];
                std::array<Vector3, 3> corners;
                for (int k = 0; k < 3; ++k) {
                    // Detail vertices are already in world units and need no scaling by the cell
                    // size.
                    const float* dv = &dm.verts[(m[0] + tri[k]) * 3];
                    corners[static_cast<size_t>(k)] = Vector3(dv[0], dv[1], dv[2]);
                }
                poly.detail.push_back(corners);
            }
        }
        polys.push_back(std::move(poly));
    }
    return std::make_unique<NavMeshPolyGraph>(std::move(verts), std::move(polys));
}

// Appends the 12 triangles of a box, each wound so Recast's normal (cross of its first two
// edges) points out of the box; that holds for mirrored transforms too.
void AppendBox(const NavMeshBuildBox& box, unsigned char area, std::vector<float>& verts,
               std::vector<int>& tris, std::vector<unsigned char>& areas) {
    // Earlier boxes share the buffers, so this box's indices start after their vertices.
    const int base = static_cast<int>(verts.size() / 3);
    std::array<glm::vec3, 8> corners;
    // The bits of i choose the sides: 5 is binary 101, so +x, -y and +z.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 sign{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        glm::vec3 local = glm::vec3(box.center) + glm::vec3(box.size) * sign;
        corners[static_cast<size_t>(i)] = glm::vec3(box.localToWorld * glm::vec4(local, 1.f));
        verts.insert(verts.end(),
                     {corners[static_cast<size_t>(i)].x, corners[static_cast<size_t>(i)].y,
                      corners[static_cast<size_t>(i)].z});
    }
    // The centre after the transform, used below to tell which way is out.
    glm::vec3 mid{0.f};
    for (const glm::vec3& c : corners)
        mid += c / 8.f;
    // Faces as corner quads (bit 0: x, bit 1: y, bit 2: z).
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
        // Splits the quad along the diagonal from its first to its third corner, which works
        // because the corners in kFaces run around the face.
        for (const auto& t :
             {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
            const glm::vec3& a = corners[static_cast<size_t>(t[0])];
            const glm::vec3& b = corners[static_cast<size_t>(t[1])];
            const glm::vec3& c = corners[static_cast<size_t>(t[2])];
            glm::vec3 n = glm::cross(b - a, c - a);
            // Compares the normal with the direction from the centre to the triangle. When it
            // points inwards, swapping the last two indices turns it round, whatever order the
            // table or a mirroring transform produced.
            bool outward = glm::dot(n, (a + b + c) / 3.f - mid) >= 0.f;
            tris.push_back(base + t[0]);
            tris.push_back(base + (outward ? t[1] : t[2]));
            tris.push_back(base + (outward ? t[2] : t[1]));
            areas.push_back(area);
        }
    }
}

// Bake divides by both cell sizes, so zero must be refused here. The slope only has to be finite,
// as Bake clamps it.
bool ValidSettings(const NavMeshBuildSettings& s, std::string& error) {
    if (!IsFinite(s.cellSize) || s.cellSize <= 0.f || !IsFinite(s.cellHeight) ||
        s.cellHeight <= 0.f) {
        error = "cell size and cell height must be positive";
        return false;
    }
    if (!IsFinite(s.agentHeight) || s.agentHeight <= 0.f || !IsFinite(s.agentRadius) ||
        s.agentRadius < 0.f || !IsFinite(s.agentMaxClimb) || s.agentMaxClimb < 0.f ||
        !IsFinite(s.agentMaxSlope)) {
        error = "agent height must be positive and radius and climb not negative";
        return false;
    }
    return true;
}

// Bit for bit, so a cached bake is only ever reused for exactly the same input.
bool NavMeshSameBits(const void* a, const void* b, size_t n) {
    return std::memcmp(a, b, n) == 0;
}
// Boxes are compared in order, so the same boxes listed differently count as new input. Bitwise
// comparison also tells 0 from -0.
bool NavMeshSameInput(const NavMeshBuildSettings& sa, const std::vector<NavMeshBuildBox>& ba,
                      const NavMeshBuildSettings& sb, const std::vector<NavMeshBuildBox>& bb) {
    // Copied into plain arrays so that padding is not compared. A new setting that affects the
    // bake has to be added to both arrays, or a cached mesh made with another value would be
    // returned.
    const float a[6] = {sa.cellSize,    sa.cellHeight,    sa.agentRadius,
                        sa.agentHeight, sa.agentMaxClimb, sa.agentMaxSlope};
    const float b[6] = {sb.cellSize,    sb.cellHeight,    sb.agentRadius,
                        sb.agentHeight, sb.agentMaxClimb, sb.agentMaxSlope};
    if (!NavMeshSameBits(a, b, sizeof a) || ba.size() != bb.size()) return false;
    for (size_t i = 0; i < ba.size(); ++i) {
        const NavMeshBuildBox& x = ba[i];
        const NavMeshBuildBox& y = bb[i];
        if (x.walkable != y.walkable ||
            !NavMeshSameBits(&x.localToWorld, &y.localToWorld, sizeof x.localToWorld) ||
            !NavMeshSameBits(&x.center.x, &y.center.x, 3 * sizeof(float)) ||
            !NavMeshSameBits(&x.size.x, &y.size.x, 3 * sizeof(float))) {
            return false;
        }
    }
    return true;
}

// Recast's bake is a pure function of its input and most of a scene load's cost: reloading a
// level (a retry, the next attempt) bakes the same ground again, so the last few bakes are
// kept and their tiles reused.
struct NavMeshCacheEntry {
    // Part of the key, because the same boxes leave a tile for one kind and a graph for the other.
    NavMeshQueryKind kind;
    NavMeshBuildSettings settings;
    std::vector<NavMeshBuildBox> boxes;
    std::shared_ptr<const NavMeshBake> bake;
};
// Entries keep full copies of their boxes and bake, so this also limits the memory held after a
// level is gone.
constexpr size_t kNavMeshCacheSize = 4;
// One list for the whole process and without a lock, so calls to Build must not overlap.
std::vector<NavMeshCacheEntry>& NavMeshCache() {
    static std::vector<NavMeshCacheEntry> cache;  // most recently used last
    return cache;
}

}  // namespace

NavMeshData::~NavMeshData() {
#ifndef CHITIN_NAV_NO_DETOUR
    // The query refers to the mesh, so it goes first. Both calls accept null, which matters when
    // FromBake gives up half way and destroys an unfinished mesh.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
#endif
}

// Returns null and sets error on failure. A failed bake is not cached, so the same input is tried
// again next time.
std::unique_ptr<NavMeshData> NavMeshData::Build(const NavMeshBuildSettings& settings,
                                                const std::vector<NavMeshBuildBox>& boxes,
                                                std::string& error, NavMeshQueryKind kind) {
#ifdef CHITIN_NAV_NO_DETOUR
    // Replaced before the cache lookup, so the stored key matches what is really baked.
    kind = NavMeshQueryKind::PolyGraph;
#endif
    if (!ValidSettings(settings, error)) return nullptr;
    auto& cache = NavMeshCache();
    for (size_t i = 0; i < cache.size(); ++i) {
        if (cache[i].kind != kind ||
            !NavMeshSameInput(settings, boxes, cache[i].settings, cache[i].boxes))
            continue;
        // Taken before the rotation, after which cache[i] may be a different entry.
        std::shared_ptr<const NavMeshBake> bake = cache[i].bake;
        // Moves the hit to the end and keeps the order of the rest: A, B, C, D with a hit on B
        // becomes A, C, D, B.
        std::rotate(cache.begin() + static_cast<std::ptrdiff_t>(i),
                    cache.begin() + static_cast<std::ptrdiff_t>(i) + 1, cache.end());
        return FromBake(settings, *bake, error);
    }
    auto bake = std::make_shared<NavMeshBake>();
    if (!Bake(settings, boxes, kind, *bake, error)) return nullptr;
    // The front is the entry unused for longest.
    if (cache.size() >= kNavMeshCacheSize) cache.erase(cache.begin());
    cache.push_back({kind, settings, boxes, bake});
    return FromBake(settings, *bake, error);
}

// Leaves the bake untouched, so one cached bake can serve several meshes.
std::unique_ptr<NavMeshData> NavMeshData::FromBake(const NavMeshBuildSettings& settings,
                                                   const NavMeshBake& bake, std::string& error) {
    if (bake.graph) {
        std::unique_ptr<NavMeshData> out(new NavMeshData());
        out->settings_ = settings;
        out->bmin_ = bake.bmin;
        out->bmax_ = bake.bmax;
        // Each mesh gets its own copy of the graph, while the cached one stays const.
        out->graph_ = std::make_unique<NavMeshPolyGraph>(*bake.graph);
        return out;
    }
#ifdef CHITIN_NAV_NO_DETOUR
    error = "no polygon graph in the bake";
    return nullptr;
#else
    // Detour takes the tile's memory over, so each mesh gets its own copy.
    auto* data =
        static_cast<unsigned char*>(dtAlloc(static_cast<int>(bake.tile.size()), DT_ALLOC_PERM));
    if (!data) {
        error = "out of memory for the mesh";
        return nullptr;
    }
    std::memcpy(data, bake.tile.data(), bake.tile.size());
    std::unique_ptr<NavMeshData> out(new NavMeshData());
    out->settings_ = settings;
    out->bmin_ = bake.bmin;
    out->bmax_ = bake.bmax;
    out->mesh_ = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh frees the tile, but only once init has succeeded; until then
    // the buffer is still ours, hence the dtFree on failure.
    if (!out->mesh_ || dtStatusFailed(out->mesh_->init(data, static_cast<int>(bake.tile.size()),
                                                       DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "Detour refused the mesh";
        return nullptr;
    }
    out->query_ = dtAllocNavMeshQuery();
    // From here on the destructor of out releases mesh, tile and query if this fails.
    if (!out->query_ || dtStatusFailed(out->query_->init(out->mesh_, kMaxNodes))) {
        error = "Detour could not create a query";
        return nullptr;
    }
    return out;
#endif
}

// Runs Recast's stages in order: triangles, voxels, filtered spans, regions, contours, polygons
// and detail heights. The result is then stored as a graph or packed into a Detour tile. On
// failure it returns false with a reason in error.
bool NavMeshData::Bake(const NavMeshBuildSettings& settings,
                       const std::vector<NavMeshBuildBox>& boxes, NavMeshQueryKind kind,
                       NavMeshBake& bake, std::string& error) {
    const float cs = settings.cellSize;
    const float ch = settings.cellHeight;
    // Kept below vertical, so walls do not become walkable whatever the setting says.
    const float slope = std::clamp(settings.agentMaxSlope, 0.f, 89.9f);
    // Recast wants whole cells, and each rounding goes to the stricter side. With cell height 0.3,
    // an agent height of 2 becomes 7 cells and a climb of 0.4 becomes 1; with cell size 0.2, a
    // radius of 0.5 becomes 3.
    const int walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
    const int walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));

    // Walkable boxes and obstacles are collected apart because the slope test below must see the
    // walkable ones alone; otherwise the tops of obstacles would become ground.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<float> walkVerts;
    std::vector<int> walkTris;
    std::vector<unsigned char> walkAreas;
    for (const NavMeshBuildBox& box : boxes) {
        bool finite = IsFinite(box.center.x) && IsFinite(box.center.y) && IsFinite(box.center.z) &&
                      IsFinite(box.size.x) && IsFinite(box.size.y) && IsFinite(box.size.z);
        for (int c = 0; c < 4 && finite; ++c) {
            for (int r = 0; r < 4; ++r)
                finite = finite && IsFinite(box.localToWorld[c][r]);
        }
        if (!finite) continue;  // a broken source must not poison the whole bake
        // Triangles of both sorts start as RC_NULL_AREA; the walkable boxes' flat enough ones are
        // marked later.
        AppendBox(box, RC_NULL_AREA, box.walkable ? walkVerts : verts,
                  box.walkable ? walkTris : tris, box.walkable ? walkAreas : areas);
    }
    if (walkTris.empty()) {
        error = "no walkable ground";
        return false;
    }
    BuildContext ctx;
    // Marks triangles whose normal points up within the slope limit. It depends on the outward
    // winding from AppendBox: the top of a level box passes, its sides and underside do not.
    rcMarkWalkableTriangles(&ctx, slope, walkVerts.data(), static_cast<int>(walkVerts.size() / 3),
                            walkTris.data(), static_cast<int>(walkTris.size() / 3),
                            walkAreas.data());
    // One soup: obstacles first, their indices shifted past the walkable vertices.
    const int shift = static_cast<int>(walkVerts.size() / 3);
    // The obstacle vertices are appended after the walkable ones, so with 8 walkable vertices
    // obstacle index 0 becomes 8.
    for (int& i : tris)
        i += shift;
    walkVerts.insert(walkVerts.end(), verts.begin(), verts.end());
    walkTris.insert(walkTris.end(), tris.begin(), tris.end());
    walkAreas.insert(walkAreas.end(), areas.begin(), areas.end());
    const int nverts = static_cast<int>(walkVerts.size() / 3);
    const int ntris = static_cast<int>(walkTris.size() / 3);

    float bmin[3], bmax[3];
    rcCalcBounds(walkVerts.data(), nverts, bmin, bmax);
    int width = 0, height = 0;
    rcCalcGridSize(bmin, bmax, cs, &width, &height);
    // Checked before the heightfield is allocated. At cell size 0.25, the limit of 2048 cells is
    // 512 metres a side.
    if (width <= 0 || height <= 0 || width > kMaxGridSide || height > kMaxGridSide) {
        error = "the area is too large for the cell size (" + std::to_string(width) + "x" +
                std::to_string(height) + " cells)";
        return false;
    }

    RcPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    // The climb passed here is the height difference within which merging spans keep the walkable
    // mark.
    if (!rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, cs, ch) ||
        !rcRasterizeTriangles(&ctx, walkVerts.data(), nverts, walkTris.data(), walkAreas.data(),
                              ntris, *solid, walkableClimb)) {
        error = "rasterising failed: " + ctx.lastError;
        return false;
    }
    // This filter must come first: it makes low obstacles walkable again, and run after the ledge
    // filter it would undo part of that one's work. The other two only take walkable spans away,
    // at drops and under low ceilings.
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    RcPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    RcPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // An edge limit of 12 world units turned into cells: 48 at cell size 0.25.
    const int maxEdgeLen = static_cast<int>(12.f / cs);
    // Each stage reads what the earlier ones produced, and || stops at the first failure. Eroding
    // by the radius comes before the regions, so an agent's centre may use the whole finished
    // mesh. Region sizes are in cells: isolated ones under 64 are dropped, and those under 400 are
    // merged into neighbours where possible.
    if (!rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, 8 * 8, 20 * 20) ||
        !rcBuildContours(&ctx, *chf, 1.3f, maxEdgeLen, *cset) ||
        !rcBuildPolyMesh(&ctx, *cset, DT_VERTS_PER_POLYGON, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cs * 6.f, ch, *dmesh)) {
        error = "building the mesh failed: " + ctx.lastError;
        return false;
    }
    // The stages can succeed and still leave nothing, for example when the ground is narrower than
    // the agent.
    if (pmesh->npolys == 0) {
        error = "no walkable ground left after the agent's radius and height";
        return false;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        // The flag must be set before the next line changes the area value it is derived from.
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
    }
    bake.bmin = Vector3(bmin[0], bmin[1], bmin[2]);
    bake.bmax = Vector3(bmax[0], bmax[1], bmax[2]);
    // The graph is built from the same Recast polygons, with the flags set just above, and needs
    // no tile.
    if (kind == NavMeshQueryKind::PolyGraph) {
        bake.graph = GraphFromRecast(*pmesh, *dmesh);
        return true;
    }
#ifdef CHITIN_NAV_NO_DETOUR
    error = "this build has no Detour";
    return false;
#else

    // Zeroed first, so the fields not set below, such as off-mesh links, count as absent.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes these three in world units, not in the cell counts given to Recast.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cs;
    params.ch = ch;
    // Lets box queries skip most polygons instead of testing them one by one.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "the mesh has too many vertices for one tile; use a larger cell size";
        return false;
    }
    // Copied into the bake so that the buffer can go back to Detour's own allocator straight away.
    bake.tile.assign(data, data + dataSize);
    dtFree(data);
    return true;
#endif
}

#ifndef CHITIN_NAV_NO_DETOUR
namespace {
// Keeps the polygon whose closest point is nearest to p in plain 3D distance, over every
// polygon the box touches (no result buffer to overflow on a large mesh).
class NearestCollector : public dtPolyQuery {
public:
    // Keeps a reference and a pointer, so the query and the point must outlive the collector;
    // FindNearest holds both on its side for the whole search.
    NearestCollector(const dtNavMeshQuery& query, const float* p) : query_(query), p_(p) {}
    // Detour may call this several times with batches of polygons, so the best so far is carried
    // in the members.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], p_, closest, nullptr))) continue;
            const float d = dtVdistSqr(p_, closest);
            // best == 0 accepts the first polygon, as bestDistSqr starts at 0 and nothing could be
            // below it. On a tie the earlier polygon stays.
            if (best == 0 || d < bestDistSqr) {
                best = refs[i];
                bestDistSqr = d;
                dtVcopy(point, closest);
            }
        }
    }
    dtPolyRef best = 0;
    float bestDistSqr = 0.f;
    float point[3] = {0.f, 0.f, 0.f};

private:
    const dtNavMeshQuery& query_;
    const float* p_;
};
}  // namespace
#endif

// Reports the closest mesh point within a box around p, together with its polygon. On a miss poly
// is 0 and the result must not be used.
bool NavMeshData::FindNearest(const Vector3& p, const Vector3& halfExtents, Vector3& point,
                              PolyRef& poly) const {
    poly = 0;
    if (graph_) {
        for (int i = 0; i < 3; ++i) {
            // Written as a negated comparison so that NaN is refused along with negative sizes.
            if (!(halfExtents[i] >= 0.f) || !IsFinite(p[i])) return false;
        }
        poly = graph_->FindNearest(p, halfExtents, point);
        return poly != 0;
    }
#ifndef CHITIN_NAV_NO_DETOUR
    // Detour walks every tile cell the box covers, even empty ones: clip the box to the mesh so
    // a huge search radius costs no more than the mesh itself.
    const float margin = 0.1f;
    // For example, p.x = 5 with half extent 100 on a mesh from 0 to 20 searches -0.1 to 20.1.
    float lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
        lo[i] = std::fmax(p[i] - halfExtents[i], bmin_[i] - margin);
        hi[i] = std::fmin(p[i] + halfExtents[i], bmax_[i] + margin);
        // An empty range on one axis means the box misses the mesh altogether.
        if (!(lo[i] <= hi[i])) return false;
    }
    const float center[3] = {(lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f,
                             (lo[2] + hi[2]) * 0.5f};
    const float ext[3] = {(hi[0] - lo[0]) * 0.5f, (hi[1] - lo[1]) * 0.5f, (hi[2] - lo[2]) * 0.5f};
    // Clipping can move the centre of the box, so distances are measured from the original point.
    const float source[3] = {p.x, p.y, p.z};
    NearestCollector nearest(*query_, source);
    if (dtStatusFailed(query_->queryPolygons(center, ext, &AllAreas(), &nearest)) ||
        nearest.best == 0) {
        return false;
    }
    poly = nearest.best;
    point = Vector3(nearest.point[0], nearest.point[1], nearest.point[2]);
    return true;
#else
    return false;
#endif
}

// Finds a corridor of polygons, then pulls it tight into corners. The corners begin with the start
// position, which is why NavMeshAgent heads for index 1 first.
NavMeshPathStatus NavMeshData::FindPath(const Vector3& start, PolyRef startPoly, const Vector3& end,
                                        PolyRef endPoly, std::vector<Vector3>& corners) const {
    corners.clear();
    if (graph_) return graph_->FindPath(start, startPoly, end, endPoly, corners);
#ifndef CHITIN_NAV_NO_DETOUR
    const float spos[3] = {start.x, start.y, start.z};
    // Not const, because an unreachable goal is moved below.
    float epos[3] = {end.x, end.y, end.z};
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    dtStatus st = query_->findPath(startPoly, endPoly, spos, epos, &AllAreas(), polys, &npolys,
                                   kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return NavMeshPathStatus::PathInvalid;
    // Partial when the corridor stops short of the goal polygon or when Detour says so itself.
    bool partial = polys[npolys - 1] != endPoly || dtStatusDetail(st, DT_PARTIAL_RESULT);
    // The goal cannot be reached, so the walk ends at the point of the last polygon nearest to it;
    // the old end would lie outside the corridor.
    if (polys[npolys - 1] != endPoly) {
        float closest[3];
        if (dtStatusSucceed(
                query_->closestPointOnPoly(polys[npolys - 1], epos, closest, nullptr))) {
            dtVcopy(epos, closest);
        }
    }
    float straight[kMaxCorners * 3];
    int nstraight = 0;
    if (dtStatusFailed(query_->findStraightPath(spos, epos, polys, npolys, straight, nullptr,
                                                nullptr, &nstraight, kMaxCorners, 0)) ||
        nstraight == 0) {
        return NavMeshPathStatus::PathInvalid;
    }
    corners.reserve(static_cast<size_t>(nstraight));
    for (int i = 0; i < nstraight; ++i) {
        corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    }
    return partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
#else
    return NavMeshPathStatus::PathInvalid;
#endif
}

// Walks from start towards target without leaving the mesh, sliding along its edges. poly must be
// the polygon under start and is changed to the one reached, ready for the next call.
Vector3 NavMeshData::MoveAlongSurface(const Vector3& start, PolyRef& poly,
                                      const Vector3& target) const {
    if (graph_) return graph_->MoveAlongSurface(start, poly, target);
#ifndef CHITIN_NAV_NO_DETOUR
    const float spos[3] = {start.x, start.y, start.z};
    const float tpos[3] = {target.x, target.y, target.z};
    float result[3];
    dtPolyRef visited[16];
    int nvisited = 0;
    if (dtStatusFailed(query_->moveAlongSurface(poly, spos, tpos, &AllAreas(), result, visited,
                                                &nvisited, 16)) ||
        nvisited == 0) {
        // On failure neither position nor polygon changes, so the two still match.
        return start;
    }
    // The visited polygons are in walking order, so the last one holds the result.
    poly = visited[nvisited - 1];
    // The surface walk does not fit the height to the ground, so it is looked up in the polygon
    // reached. If that fails, the height from the walk stays.
    float h = result[1];
    if (dtStatusSucceed(query_->getPolyHeight(poly, result, &h))) result[1] = h;
    return Vector3(result[0], result[1], result[2]);
#else
    return start;
#endif
}

int NavMeshData::polygonCount() const {
    if (graph_) return graph_->polygonCount();
#ifndef CHITIN_NAV_NO_DETOUR
    const dtNavMesh* mesh = mesh_;
    // The bake makes a single tile, so tile 0 holds the whole mesh.
    const dtMeshTile* tile = mesh->getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
#else
    return 0;
#endif
}
