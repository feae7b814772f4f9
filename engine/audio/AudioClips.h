#pragma once
// Clips by name: "eat" is made from content/sounds/eat.json the first time it is asked for and
// kept for the run. A missing or broken recipe never stops the game: the fault is logged once,
// naming the file and the JSON pointer, and the name plays as silence.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

class AudioClips {
public:
    // Never null. *error is set (and empty on success) also when the clip came from the cache.
    static AudioClipHandle Load(std::string_view name, std::string* error = nullptr);

    // Every recipe name under content/sounds, sorted ("ui/click" for sounds/ui/click.json).
    static std::vector<std::string> AllNames();

    // Forgets made clips (a tool changed the content folder or rewrote a recipe).
    static void ClearCache();
};
