#pragma once
// Frame timing as game code reads it. The engine writes these once per frame and per fixed
// step; game code only sets timeScale (and fixedDeltaTime, rarely).

class Time {
public:
    static inline float deltaTime = 0.f;  // scaled; the fixed step inside FixedUpdate
    static inline float unscaledDeltaTime = 0.f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float timeScale = 1.f;
    static inline float time = 0.f;  // scaled seconds since start
    static inline float fixedTime = 0.f;
    static inline float unscaledTime = 0.f;
    // Unscaled seconds the engine has run. Driven by the frame clock, not the wall, so headless
    // runs repeat exactly.
    static inline float realtimeSinceStartup = 0.f;
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset();
};
