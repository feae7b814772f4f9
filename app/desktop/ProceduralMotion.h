#pragma once
// The animator's motions drawn without skeletons: each motion name maps to a small bob, squash
// or shake of the animated object's whole model, driven by the state's normalized time, and
// parts that carry a swing (legs, wings) turn about their joints in step with it.

#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/math/Quaternion.h"

class Transform;

class ProceduralMotion {
public:
    // Motions are matched by what their name contains ("Walk", "run_fast", "Eat01"), so
    // content can name states freely. Unknown names hold still.
    enum class Kind { None, Walk, Eat, Idle, Hit };
    static Kind Classify(std::string_view motion);

    // The pose in the animated object's own space (applied before its transform), for a
    // normalized time (cycles played; a fraction of one cycle for one-off motions).
    static glm::mat4 Pose(Kind kind, float normalizedTime);

    // Swinging parts (PartSwing) turned for one drawing; Restore puts their rest rotations back
    // so the simulation never sees the pose. The list is reused from frame to frame.
    struct PosedPart {
        Transform* part;
        Quaternion rest;
    };
    static void PoseParts(std::vector<PosedPart>& posed);
    static void RestoreParts(std::vector<PosedPart>& posed);
};
