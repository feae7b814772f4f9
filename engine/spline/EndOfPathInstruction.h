#pragma once
// What a mover does when it runs past an end of its path.

#include "engine/scene/Registry.h"

enum class EndOfPathInstruction {
    Loop,     // jump back to the other end and carry on (seamless on a closed path)
    Reverse,  // bounce: run back the way it came
    Stop,     // hold at the end
};
CHITIN_ENUM(EndOfPathInstruction, "Loop", "Reverse", "Stop");
