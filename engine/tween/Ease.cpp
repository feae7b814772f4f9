/*
 * Maps linear progress to eased progress by picking one GLM easing function per enum value. It
 * keeps no state, so the result depends on the two arguments alone. Out-of-range input and both
 * ends are settled before the switch, which leaves the curves only values strictly between 0 and
 * 1. InOutBounce is the one curve put together here from two halves.
 */
#include "engine/tween/Ease.h"

#include <glm/gtx/easing.hpp>

float Easing::Evaluate(Ease ease, float t) {
    // GLM's easing functions assert that their input lies in [0, 1], so these two checks have to
    // stay ahead of the switch.
    if (!(t > 0.f)) return 0.f;  // also NaN
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return glm::sineEaseIn(t);
        case Ease::OutSine:
            return glm::sineEaseOut(t);
        case Ease::InOutSine:
            return glm::sineEaseInOut(t);
        case Ease::InQuad:
            return glm::quadraticEaseIn(t);
        case Ease::OutQuad:
            return glm::quadraticEaseOut(t);
        case Ease::InOutQuad:
            return glm::quadraticEaseInOut(t);
        case Ease::InCubic:
            return glm::cubicEaseIn(t);
        case Ease::OutCubic:
            return glm::cubicEaseOut(t);
        case Ease::InOutCubic:
            return glm::cubicEaseInOut(t);
        case Ease::InQuart:
            return glm::quarticEaseIn(t);
        case Ease::OutQuart:
            return glm::quarticEaseOut(t);
        case Ease::InOutQuart:
            return glm::quarticEaseInOut(t);
        case Ease::InQuint:
            return glm::quinticEaseIn(t);
        case Ease::OutQuint:
            return glm::quinticEaseOut(t);
        case Ease::InOutQuint:
            return glm::quinticEaseInOut(t);
        case Ease::InExpo:
            return glm::exponentialEaseIn(t);
        case Ease::OutExpo:
            return glm::exponentialEaseOut(t);
        case Ease::InOutExpo:
            return glm::exponentialEaseInOut(t);
        case Ease::InCirc:
            return glm::circularEaseIn(t);
        case Ease::OutCirc:
            return glm::circularEaseOut(t);
        case Ease::InOutCirc:
            return glm::circularEaseInOut(t);
        case Ease::InElastic:
            return glm::elasticEaseIn(t);
        case Ease::OutElastic:
            return glm::elasticEaseOut(t);
        case Ease::InOutElastic:
            return glm::elasticEaseInOut(t);
        case Ease::InBack:
            return glm::backEaseIn(t);
        case Ease::OutBack:
            return glm::backEaseOut(t);
        case Ease::InOutBack:
            return glm::backEaseInOut(t);
        case Ease::InBounce:
            return glm::bounceEaseIn(t);
        case Ease::OutBounce:
            return glm::bounceEaseOut(t);
        // Each half plays a full bounce at double speed and half height: t = 0.25 gives half of
        // bounceEaseIn(0.5), and at t = 0.5 the second branch gives 0 + 0.5, just where the first
        // half ends.
        case Ease::InOutBounce:
            // Not glm::bounceEaseInOut: GLM 0.9.9.8's first half runs from 0.5 down to 0.
            return t < 0.5f ? 0.5f * glm::bounceEaseIn(2.f * t)
                            : 0.5f * glm::bounceEaseOut(2.f * t - 1.f) + 0.5f;
    }
    // Each case returns, so only a value outside the enumerators gets here.
    return t;
}
