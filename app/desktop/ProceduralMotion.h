#pragma once
// The animator's motions drawn without skeletons: each motion name maps to a small bob, squash
// or shake of the animated object's whole model, driven by the state's normalized time.

#include <string_view>

#include <glm/mat4x4.hpp>

class ProceduralMotion {
public:
    // Motions are matched by what their name contains ("Walk", "run_fast", "Eat01"), so
    // content can name states freely. Unknown names hold still.
    enum class Kind { None, Walk, Eat, Idle, Hit };
    static Kind Classify(std::string_view motion);

    // The pose in the animated object's own space (applied before its transform), for a
    // normalized time (cycles played; a fraction of one cycle for one-off motions).
    static glm::mat4 Pose(Kind kind, float normalizedTime);
};
