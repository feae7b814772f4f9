/*
 * Turns a Scenery's numbers into a list of placed pieces. Place cleans the numbers, seeds one
 * random stream and builds a grid of the paths to keep clear, then proposes spots along a path or
 * over a rectangle. Each spot goes through the add lambda, which draws a kind, turn, tint and size
 * and drops spots too near a centre line. The order of the draws decides the layout, so adding,
 * removing or moving a draw changes the pieces after it.
 */
#include "engine/render/SceneryPlacer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/math/IsFinite.h"
#include "engine/render/Scenery.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplinePath.h"

namespace {
class SceneryRandom {
public:
    // The odd multiplier sends neighbouring seeds to distant states; without it seeds 1 and 2
    // would begin with similar numbers.
    explicit SceneryRandom(int seed) : state_(static_cast<uint32_t>(seed) * 2654435761u + 1u) {
        // One seed in the whole range lands on 0, where xorshift would stay for ever.
        if (state_ == 0) state_ = 1;
    }
    float Next() {  // 0..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / 16777215.f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }

private:
    uint32_t state_;
};

float SceneryNonNegative(float v) {
    // NaN, infinity and negatives all become 0, so one bad weight drops its kind instead of
    // spoiling the total.
    return std::isfinite(v) && v > 0.f ? v : 0.f;
}

// Picks a kind by the mix's weights; kinds whose place is near the track come first.
bool SceneryPickKind(const SceneryMix& mix, float r, bool farOnly, SceneryKind& out) {
    // Far spots give grass, flowers and pebbles no weight, which leaves bushes, rocks, mushrooms
    // and stalks.
    const std::array<std::pair<SceneryKind, float>, 7> weights = {{
        {SceneryKind::Grass, farOnly ? 0.f : SceneryNonNegative(mix.grass)},
        {SceneryKind::Flower, farOnly ? 0.f : SceneryNonNegative(mix.flowers)},
        {SceneryKind::Bush, SceneryNonNegative(mix.bushes)},
        {SceneryKind::Rock, SceneryNonNegative(mix.rocks)},
        {SceneryKind::Mushroom, SceneryNonNegative(mix.mushrooms)},
        {SceneryKind::Pebble, farOnly ? 0.f : SceneryNonNegative(mix.pebbles)},
        {SceneryKind::Stalk, SceneryNonNegative(mix.stalks)},
    }};
    float total = 0.f;
    for (const auto& w : weights)
        total += w.second;
    if (total <= 0.f) return false;
    // Walks the weights until the draw is used up. With the default mix the near total is 2.7, so
    // r = 0.5 gives 1.35; grass takes 1.0 of it, and the remaining 0.35 is below the 0.4 of
    // flowers, so a flower is picked.
    float at = r * total;
    for (const auto& w : weights) {
        if (w.second <= 0.f) continue;
        out = w.first;
        if (at < w.second) return true;
        at -= w.second;
    }
    // Reached when r is 1 or rounding leaves a remainder; out then holds the last kind with a
    // positive weight.
    return true;
}

float ScenerySize(SceneryKind kind, SceneryRandom& rng) {
    switch (kind) {
        case SceneryKind::Grass:
            return rng.Range(0.6f, 1.3f);
        case SceneryKind::Flower:
            return rng.Range(0.7f, 1.2f);
        case SceneryKind::Bush:
            return rng.Range(0.8f, 1.8f);
        case SceneryKind::Rock:
            return rng.Range(0.5f, 1.8f);
        case SceneryKind::Mushroom:
            return rng.Range(0.6f, 1.6f);
        case SceneryKind::Pebble:
            return rng.Range(0.5f, 1.2f);
        case SceneryKind::Stalk:
            return rng.Range(0.8f, 1.6f);
    }
    // No kind listed above gets here, so each picked piece uses exactly one draw for its size.
    return 1.f;
}

// The keep-clear paths' centre lines as flat segments in a grid of cells a clearance wide, so a
// piece asks only the few segments near it (a closest-point query per path per piece made a
// level's first frame late).
class SceneryClearance {
public:
    // A cell is at least as wide as the clearance, which lets IsClear look only one cell around a
    // point. The minimum of 1 keeps a clearance of 0 from dividing by zero in Cell.
    SceneryClearance(const std::vector<const SplinePath*>& paths, float clearance)
        : clearance_(clearance), cell_(std::max(clearance, 1.f)) {
        for (const SplinePath* path : paths) {
            if (!path) continue;
            const std::vector<Vector3>& s = path->worldSamples();
            for (size_t i = 0; i + 1 < s.size(); ++i) {
                const glm::vec2 a(s[i].x, s[i].z), b(s[i + 1].x, s[i + 1].z);
                // One sample that is not finite drops the segments on both sides of it; the rest
                // of the path still counts.
                if (!IsFinite(a) || !IsFinite(b)) continue;
                const uint32_t index = static_cast<uint32_t>(segments_.size());
                segments_.push_back({a, b});
                const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
                const long x0 = Cell(lo.x), x1 = Cell(hi.x), z0 = Cell(lo.y), z1 = Cell(hi.y);
                // A segment longer than a few hundred cells is content gone wrong: checked by all.
                if ((x1 - x0 + 1) * (z1 - z0 + 1) > 4096) {
                    everywhere_.push_back(index);
                    continue;
                }
                // The segment is entered in each cell of its bounding box, including cells a
                // diagonal does not cross. That can cost extra distance tests but cannot miss a
                // near segment.
                for (long x = x0; x <= x1; ++x)
                    for (long z = z0; z <= z1; ++z)
                        grid_[Key(x, z)].push_back(index);
            }
        }
    }

    bool IsClear(const Vector3& p) const {
        const glm::vec2 q(p.x, p.z);
        auto near = [&](uint32_t i) {
            const glm::vec2 a = segments_[i].a, ab = segments_[i].b - a;
            const float len2 = glm::dot(ab, ab);
            // Finds the closest point on the segment as a fraction from a to b, held to its ends.
            // A segment of zero length counts as the point a.
            const float t = len2 > 0.f ? std::clamp(glm::dot(q - a, ab) / len2, 0.f, 1.f) : 0.f;
            const glm::vec2 d = q - (a + ab * t);
            // Squared lengths avoid a root. The test is strict, so a point exactly at the
            // clearance is free, and a clearance of 0 blocks nothing.
            return glm::dot(d, d) < clearance_ * clearance_;
        };
        for (uint32_t i : everywhere_)
            if (near(i)) return false;
        // With a clearance and cell of 3.5, x = 8 lies in cell 2; cells 1 to 3 cover 3.5 to 14,
        // more than the 4.5 to 11.5 that could matter.
        const long cx = Cell(q.x), cz = Cell(q.y);
        for (long x = cx - 1; x <= cx + 1; ++x) {
            for (long z = cz - 1; z <= cz + 1; ++z) {
                auto it = grid_.find(Key(x, z));
                if (it == grid_.end()) continue;
                for (uint32_t i : it->second)
                    if (near(i)) return false;
            }
        }
        return true;
    }

private:
    struct Segment {
        glm::vec2 a, b;
    };
    long Cell(float v) const {
        // The clamp comes before the cast because converting a float too large for the integer
        // type is undefined. Floor, unlike truncation, keeps -0.5 and 0.5 in different cells.
        return static_cast<long>(std::floor(std::clamp(v / cell_, -1e9f, 1e9f)));
    }
    static uint64_t Key(long x, long z) {
        // x fills the upper half and z the lower. Narrowing z to 32 bits first stops the sign bits
        // of a negative z from overwriting x.
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
    }

    float clearance_, cell_;
    std::vector<Segment> segments_;
    std::vector<uint32_t> everywhere_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> grid_;
};
}  // namespace

std::vector<SceneryPiece> SceneryPlacer::Place(const Scenery& s, const SplinePath* along,
                                               const std::vector<const SplinePath*>& keepClear) {
    std::vector<SceneryPiece> out;
    const float density = std::min(SceneryNonNegative(s.density), 50.f);
    const float clearance = SceneryNonNegative(s.clearance);
    const float spread = SceneryNonNegative(s.spread);
    // A bad scale falls back to 1 and not 0, so pieces keep a visible size.
    const float sizeScale = std::isfinite(s.sizeScale) && s.sizeScale > 0.f ? s.sizeScale : 1.f;
    if (density <= 0.f) return out;
    SceneryRandom rng(s.seed);
    const SceneryClearance clear(keepClear, clearance);

    auto add = [&](const Vector3& at, bool far) {
        SceneryPiece piece;
        // Everything random about a piece is drawn before the clearance test, so moving a path in
        // keepClear removes or restores pieces without reshuffling the others.
        const float pick = rng.Next();
        const float yaw = rng.Range(0.f, 360.f);
        const float tint = rng.Next();
        if (!SceneryPickKind(s.mix, pick, far, piece.kind)) return;
        piece.size = ScenerySize(piece.kind, rng) * sizeScale;
        if (!IsFinite(at) || !clear.IsClear(at)) return;
        piece.position = at;
        piece.yaw = yaw;
        piece.tint = tint;
        out.push_back(piece);
    };

    // A path with fewer than two points or no length is treated like null and falls through to the
    // scatter below.
    if (along && along->pointCount() >= 2 && along->length() > 0.f) {
        const float length = along->length();
        // Density counts spots per metre and side: at 2, a 10 m path has a step of 0.5 and 21
        // stops, and so 42 proposed spots.
        const float step = 1.f / density;
        // Counted in whole steps: on a very long path a float distance stops growing.
        const int steps = static_cast<int>(std::min(length / step, 1e6f));
        for (int i = 0; i <= steps && static_cast<int>(out.size()) < kMaxPieces; ++i) {
            const float d = static_cast<float>(i) * step;
            const Vector3 p = along->GetPointAtDistance(d);
            const Vector3 t = along->GetDirectionAtDistance(d);
            // The path's direction turned a quarter turn on the ground. A slope shortens it, hence
            // the division by its length; where the path runs straight up, +X stands in.
            Vector3 side(t.z, 0.f, -t.x);
            const float len = std::sqrt(side.x * side.x + side.z * side.z);
            side = len > 1e-5f ? Vector3(side.x / len, 0.f, side.z / len) : Vector3(1.f, 0.f, 0.f);
            for (float sign : {-1.f, 1.f}) {
                // Denser near the track, where the camera looks, thinning out towards the fog.
                const float u = rng.Next();
                // Squaring u pulls pieces inwards: with the default clearance and spread, u = 0.5
                // lands 3.5 + 0.3 + 5.5 = 9.3 from the centre line instead of 14.8. The extra 0.3
                // puts spots just outside the radius that IsClear rejects.
                const float off = clearance + 0.3f + spread * u * u;
                // Shifts a spot by up to half a step along the path, so that pieces do not stand
                // in visible rows.
                const float jitter = rng.Range(-0.5f, 0.5f) * step;
                Vector3 at(p.x + side.x * off * sign + t.x * jitter, p.y,
                           p.z + side.z * off * sign + t.z * jitter);
                // Above 0.55 a spot counts as far, which with the defaults is about 10.5 from the
                // centre line.
                add(at, u > 0.55f);
            }
        }
    } else {
        const float w = SceneryNonNegative(s.area.x), h = SceneryNonNegative(s.area.y);
        // An area of 40 by 20 at density 1 asks for 800 / 4 = 200 spots. The product is a double
        // and is compared with the cap before the cast, so a huge area cannot overflow the int.
        const double wanted = static_cast<double>(w) * h / 4.0 * density;
        const int count = wanted < kMaxPieces ? static_cast<int>(wanted) : kMaxPieces;
        const Vector3 origin = s.transform()->position();
        // Counts proposals, not results: spots dropped by add are not replaced.
        for (int i = 0; i < count; ++i) {
            // Two separate initialisers fix the order of the draws, x before z; as arguments of
            // one call their order would be up to the compiler.
            const float x = rng.Range(-0.5f, 0.5f) * w, z = rng.Range(-0.5f, 0.5f) * h;
            add(Vector3(origin.x + x, origin.y, origin.z + z), false);
        }
    }
    return out;
}
