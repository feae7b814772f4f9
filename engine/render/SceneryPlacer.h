#pragma once
// Where the pieces of a Scenery go: a pure function of its fields, the path it lines and the
// paths it keeps clear, with its own random stream (never the game's), so every run and every
// machine shows the same meadow and no draw of the game shifts.

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

class Scenery;
class SplinePath;

enum class SceneryKind { Grass, Flower, Bush, Rock, Mushroom, Pebble, Stalk };

struct SceneryPiece {
    SceneryKind kind = SceneryKind::Grass;
    Vector3 position;  // world space, on the ground
    float yaw = 0.f;   // degrees about +Y
    float size = 1.f;  // uniform scale of the kind's model
    float tint = 0.f;  // 0..1, picks between a kind's colours
};

class SceneryPlacer {
public:
    // More than any phone should draw for one track; a content typo cannot ask for millions.
    static constexpr int kMaxPieces = 6000;

    // along: the path to line (null: scatter over the scenery's area around its object).
    // keepClear: paths whose centre lines stay free by the scenery's clearance.
    static std::vector<SceneryPiece> Place(const Scenery& scenery, const SplinePath* along,
                                           const std::vector<const SplinePath*>& keepClear);
};
