/*
 * Answers nearest-point, path and slide queries over a list of convex polygons linked edge to
 * edge. The constructor puts the data into one form that the queries then rely on: usable indices,
 * a neighbour entry for each edge, one winding, and bounds per polygon. A polygon reference is its
 * index plus one, so 0 means none; FindNearest hands out references, and FindPath and
 * MoveAlongSurface take them back. FindPath picks a chain of polygons with A*, then pulls a string
 * through their shared edges. Containment and edge tests work on XZ alone, and heights are filled
 * in afterwards from the detail triangles.
 */
#include "engine/nav/NavMeshPolyGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <utility>

#include <glm/common.hpp>

#include "engine/nav/NavMeshData.h"

namespace {

// Twice the signed area of a, b, c on the XZ plane, with Detour's sign: the funnel below keeps
// Detour's conventions so both query sets turn the same corners.
float PolyGraphArea2(const Vector3& a, const Vector3& b, const Vector3& c) {
    // With a = (0,0), b = (0,1) and c = (1,0) in x,z the result is 1*1 - 0*0 = 1: heading along
    // +z, a point towards +x is positive. Collinear points give 0, and heights play no part.
    const float abx = b.x - a.x, abz = b.z - a.z;
    const float acx = c.x - a.x, acz = c.z - a.z;
    return acx * abz - abx * acz;
}

// Squared XZ distance from p to segment ab, and where along it (0..1) the nearest point is.
float PolyGraphSegmentDistSqr(const Vector3& p, const Vector3& a, const Vector3& b, float& t) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float len = dx * dx + dz * dz;
    // A zero-length segment would divide by zero, so it counts as its point a with t = 0.
    t = len > 0.f ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len, 0.f, 1.f) : 0.f;
    const float x = a.x + t * dx - p.x, z = a.z + t * dz - p.z;
    return x * x + z * z;
}

Vector3 PolyGraphMin(const Vector3& a, const Vector3& b) {
    return glm::min(glm::vec3(a), glm::vec3(b));
}
Vector3 PolyGraphMax(const Vector3& a, const Vector3& b) {
    return glm::max(glm::vec3(a), glm::vec3(b));
}

bool PolyGraphSame(const Vector3& a, const Vector3& b) {
    // Heights count here, unlike in the area test, so two points above one another are different.
    // The comparison is between squares, which avoids a root.
    constexpr float kEps = 1.f / 16384.f;
    return Vector3(b - a).sqrMagnitude() < kEps * kEps;
}

}  // namespace

NavMeshPolyGraph::NavMeshPolyGraph(std::vector<Vector3> vertices, std::vector<Poly> polys)
    : vertices_(std::move(vertices)), polys_(std::move(polys)) {
    bounds_.resize(polys_.size());
    for (size_t i = 0; i < polys_.size(); ++i) {
        Poly& poly = polys_[i];
        // Drop references that point nowhere, so a broken mesh cannot index out of range.
        poly.verts.erase(
            std::remove_if(
                poly.verts.begin(), poly.verts.end(),
                [&](int v) { return v < 0 || static_cast<size_t>(v) >= vertices_.size(); }),
            poly.verts.end());
        // Edge k runs from verts[k] to the next vertex, so both lists need the same length; edges
        // without an entry become walls.
        poly.neighbours.resize(poly.verts.size(), kWall);
        for (int& n : poly.neighbours) {
            // A polygon naming itself is walled off too. After this loop anything other than kWall
            // is a usable index into polys_, which the searches rely on without checking again.
            if (n < 0 || static_cast<size_t>(n) >= polys_.size() || static_cast<size_t>(n) == i)
                n = kWall;
        }
        // One winding for all, the one the funnel expects (positive Detour area).
        const size_t n = poly.verts.size();
        // The triangle fan from vertex 0 sums to twice the polygon's signed area, so its sign
        // gives the winding even if single corners are collinear.
        float area = 0.f;
        for (size_t k = 2; k < n; ++k)
            area += PolyGraphArea2(vertices_[static_cast<size_t>(poly.verts[0])],
                                   vertices_[static_cast<size_t>(poly.verts[k - 1])],
                                   vertices_[static_cast<size_t>(poly.verts[k])]);
        if (area < 0.f && n >= 3) {
            // Edge k runs verts[k]..verts[k+1]; reversed, the same edge runs backwards, so
            // each neighbour moves with the edge it belongs to.
            std::vector<int> verts(poly.verts.rbegin(), poly.verts.rend());
            std::vector<int> neighbours(n);
            for (size_t k = 0; k < n; ++k)
                neighbours[k] = poly.neighbours[(2 * n - 2 - k) % n];
            poly.verts = std::move(verts);
            poly.neighbours = std::move(neighbours);
        }
        Bounds& b = bounds_[i];
        const float inf = std::numeric_limits<float>::infinity();
        // Inverted infinite bounds let the first point set both ends. A polygon without any points
        // keeps them, and the overlap test in FindNearest then skips it.
        b.min = Vector3(inf, inf, inf);
        b.max = Vector3(-inf, -inf, -inf);
        for (int v : poly.verts) {
            b.min = PolyGraphMin(b.min, vertices_[static_cast<size_t>(v)]);
            b.max = PolyGraphMax(b.max, vertices_[static_cast<size_t>(v)]);
        }
        // The detail surface can rise above or dip below the corners, so its points must widen the
        // box or a height search could miss the polygon.
        for (const auto& tri : poly.detail) {
            for (const Vector3& p : tri) {
                b.min = PolyGraphMin(b.min, p);
                b.max = PolyGraphMax(b.max, p);
            }
        }
    }
}

bool NavMeshPolyGraph::Inside(const Poly& poly, float x, float z) const {
    const size_t n = poly.verts.size();
    // Fewer than three corners enclose nothing; without this the loop could accept any point for
    // an empty polygon.
    if (n < 3) return false;
    const Vector3 p(x, 0.f, z);
    for (size_t k = 0; k < n; ++k) {
        const Vector3& a = vertices_[static_cast<size_t>(poly.verts[k])];
        const Vector3& b = vertices_[static_cast<size_t>(poly.verts[(k + 1) % n])];
        // With the constructor's winding, the inside of a convex polygon is on the positive side
        // of each edge. The small negative allowance lets a point on a shared edge belong to both
        // polygons instead of falling between them through rounding.
        if (PolyGraphArea2(a, b, p) < -1e-6f) return false;
    }
    return true;
}

float NavMeshPolyGraph::HeightAt(const Poly& poly, float x, float z) const {
    // The detail triangle under the point, or failing that (a point on the rim) the nearest.
    float bestDist = std::numeric_limits<float>::infinity();
    float bestY = 0.f;
    for (const auto& tri : poly.detail) {
        const Vector3 &a = tri[0], &b = tri[1], &c = tri[2];
        const float det = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        // Triangles that are a sliver or vertical in XZ have no usable weights, and dividing by
        // det would blow up.
        if (std::fabs(det) < 1e-12f) continue;
        float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / det;
        float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / det;
        float w = 1.f - u - v;
        // Inside the triangle all three weights are at least 0 and this is 0; otherwise it is the
        // size of the most negative weight. So nearness is measured in weights, not in metres.
        const float outside = std::max({0.f, -u, -v, -w});
        if (outside < bestDist) {
            u = std::max(u, 0.f);
            v = std::max(v, 0.f);
            w = std::max(w, 0.f);
            // Clamping pulls an outside point back onto the triangle, and dividing by the sum
            // makes the weights add up to 1 again. Weights 1.2, -0.2, 0 become 1.2, 0, 0 with sum
            // 1.2, which gives exactly a.y.
            const float sum = u + v + w;
            bestY = (u * a.y + v * b.y + w * c.y) / sum;
            bestDist = outside;
            if (outside == 0.f) break;
        }
    }
    if (bestDist < std::numeric_limits<float>::infinity()) return bestY;
    // No detail: the polygon's own corners, averaged.
    float y = 0.f;
    for (int v : poly.verts)
        y += vertices_[static_cast<size_t>(v)].y;
    return poly.verts.empty() ? 0.f : y / static_cast<float>(poly.verts.size());
}

Vector3 NavMeshPolyGraph::ClosestPoint(const Poly& poly, const Vector3& p) const {
    if (Inside(poly, p.x, p.z)) return Vector3(p.x, HeightAt(poly, p.x, p.z), p.z);
    const size_t n = poly.verts.size();
    float best = std::numeric_limits<float>::infinity();
    Vector3 q = p;
    for (size_t k = 0; k < n; ++k) {
        const Vector3& a = vertices_[static_cast<size_t>(poly.verts[k])];
        const Vector3& b = vertices_[static_cast<size_t>(poly.verts[(k + 1) % n])];
        float t = 0.f;
        const float d = PolyGraphSegmentDistSqr(p, a, b, t);
        if (d < best) {
            best = d;
            q = a + (b - a) * t;
        }
    }
    // The edge was chosen in XZ, and its straight line between two corners can miss the detail
    // surface, so the interpolated height is replaced.
    q.y = HeightAt(poly, q.x, q.z);
    return q;
}

bool NavMeshPolyGraph::Portal(const Poly& poly, int neighbour, Vector3& left,
                              Vector3& right) const {
    const size_t n = poly.verts.size();
    for (size_t k = 0; k < n; ++k) {
        if (poly.neighbours[k] != neighbour) continue;
        // With the common winding, the start of an edge is on the left when leaving the polygon
        // through it and the end is on the right. The funnel depends on this order.
        left = vertices_[static_cast<size_t>(poly.verts[k])];
        right = vertices_[static_cast<size_t>(poly.verts[(k + 1) % n])];
        return true;
    }
    return false;
}

NavMeshPolyGraph::PolyRef NavMeshPolyGraph::FindNearest(const Vector3& p,
                                                        const Vector3& halfExtents,
                                                        Vector3& point) const {
    // The box only selects polygons by their bounds. The point found is not tested against it and
    // may lie outside.
    const Vector3 lo = p - halfExtents, hi = p + halfExtents;
    PolyRef best = 0;
    float bestDist = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < polys_.size(); ++i) {
        const Bounds& b = bounds_[i];
        if (b.min.x > hi.x || b.max.x < lo.x || b.min.y > hi.y || b.max.y < lo.y ||
            b.min.z > hi.z || b.max.z < lo.z)
            continue;
        const Vector3 q = ClosestPoint(polys_[i], p);
        // This distance includes height, so of two floors above one another the one closer to p
        // wins. Equal distances keep the lower index, and with no hit point is left untouched.
        const float d = Vector3(q - p).sqrMagnitude();
        if (best == 0 || d < bestDist) {
            best = static_cast<PolyRef>(i + 1);
            bestDist = d;
            point = q;
        }
    }
    return best;
}

NavMeshPathStatus NavMeshPolyGraph::FindPath(const Vector3& start, PolyRef startPoly,
                                             const Vector3& end, PolyRef endPoly,
                                             std::vector<Vector3>& corners) const {
    corners.clear();
    if (!Valid(startPoly) || !Valid(endPoly)) return NavMeshPathStatus::PathInvalid;

    // A* over polygons; a node stands at the midpoint of the edge it was entered by.
    const size_t count = polys_.size();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> cost(count, inf);
    std::vector<int> parent(count, -1);
    std::vector<Vector3> pos(count, start);
    std::vector<bool> closed(count, false);
    using Entry = std::pair<float, int>;
    // The greater comparison puts the lowest estimate on top. Entries are not updated in place: a
    // polygon is pushed again when its cost improves, and the closed check drops the outdated
    // ones.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const int first = static_cast<int>(startPoly - 1), goal = static_cast<int>(endPoly - 1);
    cost[static_cast<size_t>(first)] = 0.f;
    open.push({Vector3::Distance(start, end), first});
    int nearest = first;
    float nearestDist = Vector3::Distance(start, end);
    bool reached = false;
    while (!open.empty()) {
        const int cur = open.top().second;
        open.pop();
        const size_t c = static_cast<size_t>(cur);
        if (closed[c]) continue;
        closed[c] = true;
        if (cur == goal) {
            reached = true;
            break;
        }
        const Poly& poly = polys_[c];
        const size_t n = poly.verts.size();
        for (size_t k = 0; k < n; ++k) {
            const int next = poly.neighbours[k];
            if (next == kWall || closed[static_cast<size_t>(next)]) continue;
            const Vector3& a = vertices_[static_cast<size_t>(poly.verts[k])];
            const Vector3& b = vertices_[static_cast<size_t>(poly.verts[(k + 1) % n])];
            const Vector3 mid = (a + b) * 0.5f;
            float g = cost[c] + Vector3::Distance(pos[c], mid);
            if (next == goal) g += Vector3::Distance(mid, end);
            const size_t x = static_cast<size_t>(next);
            if (g >= cost[x]) continue;
            cost[x] = g;
            parent[x] = cur;
            pos[x] = mid;
            const float h = Vector3::Distance(mid, end);
            // Remembers the polygon whose entry edge comes closest to end, as the place to stop if
            // the goal is never reached. The start polygon holds this role until something beats
            // it.
            if (h < nearestDist) {
                nearestDist = h;
                nearest = next;
            }
            open.push({g + h, next});
        }
    }
    const int last = reached ? goal : nearest;
    std::vector<int> path;
    // The start polygon has cost 0 and so never gets a parent, which is what ends this walk.
    for (int p = last; p != -1; p = parent[static_cast<size_t>(p)])
        path.push_back(p);
    std::reverse(path.begin(), path.end());
    const Vector3 target = reached ? end : ClosestPoint(polys_[static_cast<size_t>(last)], end);

    // The funnel: walk the shared edges, keeping the corners where the way turns.
    Vector3 apex = start, left = start, right = start;
    // Each index is the portal where that side was last set, so that the scan can resume from
    // there once the side becomes a corner.
    size_t apexIndex = 0, leftIndex = 0, rightIndex = 0;
    corners.push_back(start);
    for (size_t i = 0; i < path.size(); ++i) {
        // Portal i is the edge between path[i] and path[i + 1]. After the last polygon both sides
        // collapse to the target, which closes the funnel.
        Vector3 l = target, r = target;
        if (i + 1 < path.size() &&
            !Portal(polys_[static_cast<size_t>(path[i])], path[i + 1], l, r)) {
            return NavMeshPathStatus::PathInvalid;  // neighbours that do not name each other
        }
        // The right side may only move inwards. If it also passes the left side, the way bends
        // around the left point, which becomes a corner and the new apex. An apex that coincides
        // with a side has no direction yet, so the new point is taken as it is.
        if (PolyGraphArea2(apex, right, r) <= 0.f) {
            if (PolyGraphSame(apex, right) || PolyGraphArea2(apex, left, r) > 0.f) {
                right = r;
                rightIndex = i;
            } else {
                apex = left;
                apexIndex = leftIndex;
                if (!PolyGraphSame(corners.back(), apex)) corners.push_back(apex);
                left = right = apex;
                leftIndex = rightIndex = apexIndex;
                i = apexIndex;
                continue;
            }
        }
        if (PolyGraphArea2(apex, left, l) >= 0.f) {
            if (PolyGraphSame(apex, left) || PolyGraphArea2(apex, right, l) < 0.f) {
                left = l;
                leftIndex = i;
            } else {
                // Example in x,z: start (0,0), a portal from (-1,1) to (1,1), target (4,2). The
                // target falls outside the right side, so (1,1) becomes the apex and the scan
                // resumes after its portal, giving the corners (0,0), (1,1), (4,2).
                apex = right;
                apexIndex = rightIndex;
                if (!PolyGraphSame(corners.back(), apex)) corners.push_back(apex);
                left = right = apex;
                leftIndex = rightIndex = apexIndex;
                i = apexIndex;
                continue;
            }
        }
    }
    // A start equal to the target still yields two corners.
    if (!PolyGraphSame(corners.back(), target) || corners.size() == 1) corners.push_back(target);
    // Corners of the funnel sit on edges: give each the height of the surface there.
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        Vector3 q;
        // The narrow, tall box finds the surface at the corner even if the vertex height is off,
        // and the original height stays if nothing is found. The first and last corners are left
        // out and keep theirs.
        if (FindNearest(corners[i], Vector3(0.01f, 10.f, 0.01f), q)) corners[i].y = q.y;
    }
    return reached ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
}

Vector3 NavMeshPolyGraph::MoveAlongSurface(const Vector3& start, PolyRef& poly,
                                           const Vector3& target) const {
    if (!Valid(poly)) return start;
    // Breadth first through the polygons near the move, as Detour does: the target itself if
    // one of them holds it, else the nearest point on their walls.
    const Vector3 searchPos = (start + target) * 0.5f;
    // The circle spans the move, with a millimetre to spare so that edges touched exactly at its
    // rim still count. Only polygons linked through edges near the move are entered, so an
    // unconnected floor above or below cannot be picked.
    const float radius = Vector3::Distance(start, target) * 0.5f + 0.001f;
    const float radiusSqr = radius * radius;
    std::vector<bool> seen(polys_.size(), false);
    std::vector<int> queue{static_cast<int>(poly - 1)};
    seen[poly - 1] = true;
    Vector3 best = start;
    int bestPoly = static_cast<int>(poly - 1);
    float bestDist = std::numeric_limits<float>::infinity();
    bool inside = false;
    for (size_t q = 0; q < queue.size(); ++q) {
        const Poly& cur = polys_[static_cast<size_t>(queue[q])];
        if (Inside(cur, target.x, target.z)) {
            best = target;
            bestPoly = queue[q];
            inside = true;
            break;
        }
        const size_t n = cur.verts.size();
        for (size_t k = 0; k < n; ++k) {
            const Vector3& a = vertices_[static_cast<size_t>(cur.verts[k])];
            const Vector3& b = vertices_[static_cast<size_t>(cur.verts[(k + 1) % n])];
            const int next = cur.neighbours[k];
            float t = 0.f;
            if (next == kWall) {
                // Taking the wall point nearest to the target, not to the start, makes the move
                // slide. From (0,0) towards (2,1) with a long wall at x = 1, the result is (1,1).
                const float d = PolyGraphSegmentDistSqr(target, a, b, t);
                if (d < bestDist) {
                    bestDist = d;
                    best = a + (b - a) * t;
                    bestPoly = queue[q];
                }
                continue;
            }
            if (seen[static_cast<size_t>(next)]) continue;
            if (PolyGraphSegmentDistSqr(searchPos, a, b, t) > radiusSqr) continue;
            // Marking on queueing, not on visiting, keeps a polygon reachable through several
            // edges from being queued twice.
            seen[static_cast<size_t>(next)] = true;
            queue.push_back(next);
        }
    }
    if (!inside && bestDist == std::numeric_limits<float>::infinity()) bestPoly = queue.front();
    poly = static_cast<PolyRef>(bestPoly + 1);
    // So far the height came from the target or from a wall edge; it is taken from the surface of
    // the polygon that poly now names.
    best.y = HeightAt(polys_[static_cast<size_t>(bestPoly)], best.x, best.z);
    return best;
}
