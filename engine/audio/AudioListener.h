#pragma once
// The ears of the scene. The statics are the game's master controls: the volume every voice
// is scaled by, and a pause that holds every voice where it is (used around full-screen ads).

#include "engine/scene/Component.h"

class AudioListener : public Component {
public:
    static inline float volume = 1.f;  // 0..1; values outside are clamped when mixed
    static inline bool pause = false;
};
