#pragma once
// Scene-wide look: fog and the sky gradient standing in for a skybox.

#include "engine/math/Color.h"
#include "engine/scene/Registry.h"

struct Skybox {
    Color top = Color(0.45f, 0.7f, 0.95f);
    Color bottom = Color(0.85f, 0.92f, 1.f);

    static void Describe(TypeBuilder<Skybox>& t);
};

class RenderSettings {
public:
    static inline bool fog = true;
    static inline Color fogColor = Color(0.8f, 0.88f, 0.95f);
    static inline float fogStart = 30.f;
    static inline float fogEnd = 120.f;
    static inline Skybox skybox;

    static void Reset();
};
