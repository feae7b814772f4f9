#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

size_t EaseCount() {
    return EnumNames<Ease>::Get().size();
}

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndIsContinuousThere) {
    for (size_t i = 0; i < EaseCount(); ++i) {
        const Ease ease = static_cast<Ease>(i);
        SCOPED_TRACE(EnumNames<Ease>::Get()[i]);
        EXPECT_EQ(Easing::Evaluate(ease, 0.f), 0.f);
        EXPECT_EQ(Easing::Evaluate(ease, 1.f), 1.f);
        // The exact ends must not hide a curve that misses them. (Circ is steep there: its
        // error grows with the square root of the distance.)
        EXPECT_NEAR(Easing::Evaluate(ease, 1e-6f), 0.f, 2e-3f);
        EXPECT_NEAR(Easing::Evaluate(ease, 1.f - 1e-6f), 1.f, 2e-3f);
        // Out of range and NaN are clamped, never passed on.
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.f);
        EXPECT_EQ(Easing::Evaluate(ease, 2.f), 1.f);
        EXPECT_EQ(Easing::Evaluate(ease, std::nanf("")), 0.f);
    }
}

struct MidCase {
    Ease ease;
    float t;
    float expected;  // the curve's formula, worked by hand
};

TEST(EaseTest, EachNameMapsToItsCurve) {
    const float c = 1.70158f;  // the usual Back overshoot
    const MidCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.f - std::cos(0.25f * 3.14159265f)},
        {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
        {Ease::InOutSine, 0.25f, 0.5f * (1.f - std::cos(0.25f * 3.14159265f))},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 1.f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InOutCirc, 0.25f, 0.5f * (1.f - std::sqrt(0.75f))},
        {Ease::InBack, 0.5f, 0.25f * ((c + 1.f) * 0.5f - c)},
        {Ease::OutBack, 0.5f, 1.f - 0.25f * ((c + 1.f) * 0.5f - c)},
        // GLM's bounce is a piecewise quadratic fit: 363/40 t² - 99/10 t + 17/5 on its second arc.
        {Ease::InBounce, 0.5f, 0.28125f},
        {Ease::OutBounce, 0.5f, 0.71875f},
        {Ease::InOutBounce, 0.25f, 0.5f * 0.28125f},
        {Ease::InOutBounce, 0.375f, 0.5f * (1.f - 121.f * 0.0625f / 16.f)},
        {Ease::InElastic, 0.5f, std::sin(13.f * 1.5707963f * 0.5f) * std::pow(2.f, -5.f)},
        {Ease::OutElastic, 0.5f, 1.f - std::sin(13.f * 1.5707963f * 0.5f) * std::pow(2.f, -5.f)},
        {Ease::InOutElastic, 0.25f,
         0.5f * std::sin(13.f * 1.5707963f * 0.5f) * std::pow(2.f, -5.f)},
    };
    for (const MidCase& m : cases) {
        SCOPED_TRACE(EnumNames<Ease>::Get()[static_cast<size_t>(m.ease)]);
        EXPECT_NEAR(Easing::Evaluate(m.ease, m.t), m.expected, 1e-4f);
    }
    // Back overshoots, and its In/Out forms mirror each other.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1.f);
}

using EaseTweenTest = TweenFixture;

TEST_F(EaseTweenTest, TweensWithAnyEaseLandExactlyOnTheirEndValue) {
    for (size_t i = 0; i < EaseCount(); ++i) {
        SCOPED_TRACE(EnumNames<Ease>::Get()[i]);
        float value = -1.f;
        bool done = false;
        // 0.3 + (1.9 - 0.3) is not 1.9 in floats: the end must be written, not computed.
        Tweens::Float(0.3f, 1.9f, 0.375f, [&](float v) { value = v; })
            .SetEase(static_cast<Ease>(i))
            .OnComplete([&] { done = true; });
        Frames(3);
        EXPECT_TRUE(done);
        EXPECT_EQ(value, 1.9f);
    }
}

TEST_F(EaseTweenTest, TheDefaultEaseIsOutQuad) {
    float value = 0.f;
    Tweens::Float(0.f, 1.f, 1.f, [&](float v) { value = v; });
    Frames(4);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

}  // namespace
