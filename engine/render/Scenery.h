#pragma once
// Plants, stones and mushrooms beside a track, and the colours of the ground they grow from.
// Only data: the desktop renderer places the pieces from the seed and caches them, so headless
// runs pay nothing and no GameObject is made per tuft. On an object with a SplinePath the
// pieces line both sides of that path; elsewhere they are scattered over `area` around the
// object. The ground surfaces drawn with Ground shading take the palette of the active scenery
// with the highest `priority` (the open world's lies over the track level's).

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

// How often each kind of piece is picked, relative to the others.
struct SceneryMix {
    float grass = 1.f;
    float flowers = 0.4f;
    float bushes = 0.3f;
    float rocks = 0.25f;
    float mushrooms = 0.15f;
    float pebbles = 0.4f;
    float stalks = 0.2f;  // tall blades far from the track: the world seen at an insect's size

    static void Describe(TypeBuilder<SceneryMix>& t);
};

struct SceneryPalette {
    Color grass = Color(0.50f, 0.69f, 0.35f);  // the ground's main colour
    Color soil = Color(0.55f, 0.43f, 0.30f);   // bare patches
    Color stone = Color(0.62f, 0.60f, 0.56f);  // rocks, pebbles, specks in the ground
    Color leaf = Color(0.33f, 0.58f, 0.25f);   // tufts, bushes, stalks
    Color flower = Color(0.95f, 0.45f, 0.60f);
    Color flowerAlt = Color(0.98f, 0.88f, 0.35f);
    Color mushroom = Color(0.85f, 0.25f, 0.20f);  // caps; stems are pale
    Color track = Color(0.66f, 0.57f, 0.45f);     // the path the insect runs on
    float daylight = 1.f;  // how much of the sun's light reaches the scene (a night garden: less)
    float glow = 0.f;      // flowers and mushroom caps shining of their own, 0..1

    static void Describe(TypeBuilder<SceneryPalette>& t);
};

class Scenery : public Component {
public:
    int seed = 1;
    float density = 1.f;     // pieces per metre of path on each side, or per 4 m² of area
    float clearance = 3.5f;  // kept free either side of every path's centre line
    float spread = 22.f;     // how far beyond the clearance pieces reach
    Vector2 area = Vector2(0.f, 0.f);  // x, z extent when there is no path on this object
    float sizeScale = 1.f;
    int priority = 0;
    SceneryMix mix;
    SceneryPalette palette;
    // Scenes without a level table of their own (the lizard's, the race's, the open world) set
    // their fog and sky here: applied when the scenery becomes active.
    bool setsSky = false;
    Color fogColor = Color(0.8f, 0.88f, 0.95f);
    Skybox skybox;

    void OnEnable() override;

    static void Describe(TypeBuilder<Scenery>& t);
};
