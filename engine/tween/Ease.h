#pragma once
// Easing curves: linear plus the Penner set. Content names them ("OutBack"), so the order of
// the enum is part of the data format: append, never reorder.

#include "engine/scene/Registry.h"

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

CHITIN_ENUM(Ease, "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad",
            "InCubic", "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint",
            "OutQuint", "InOutQuint", "InExpo", "OutExpo", "InOutExpo", "InCirc", "OutCirc",
            "InOutCirc", "InElastic", "OutElastic", "InOutElastic", "InBack", "OutBack",
            "InOutBack", "InBounce", "OutBounce", "InOutBounce");

namespace Easing {
// Eased progress for t in [0, 1]; t is clamped. The ends are exact (0 → 0, 1 → 1) even where
// the textbook curve misses them by a hair (InOutExpo), so a finished tween lands on its end
// value. Back and Elastic overshoot in between, as they should. Unknown values ease linearly.
float Evaluate(Ease ease, float t);
}  // namespace Easing
