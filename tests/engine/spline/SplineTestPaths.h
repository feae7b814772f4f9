#pragma once
// Paths built in code for the spline suites.

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplinePath.h"
#include "engine/spline/SplineTypes.h"
#include "support/EngineFixture.h"

namespace spline_test {

inline SplinePath* MakePath(const std::vector<Vector3>& points, bool closed = false,
                            const Vector3& at = Vector3::zero()) {
    GameObject* go = GameObject::Create("Path");
    go->transform()->SetPosition(at);
    auto* path = go->AddComponent<SplinePath>();
    path->SetClosed(closed);
    path->SetPoints(points);
    return path;
}

// Points on a circle in the XZ plane, counter-clockwise seen from above.
inline std::vector<Vector3> Circle(float radius, int count) {
    std::vector<Vector3> pts;
    for (int i = 0; i < count; ++i) {
        float a =
            2.f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
        pts.emplace_back(radius * std::cos(a), 0.f, radius * std::sin(a));
    }
    return pts;
}

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

struct SplineFixture : public EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        // Before any AddComponent: a class first seen unregistered keeps a nameless entry.
        RegisterSplineTypes(Registry::Get());
    }
    void TearDown() override { EngineFixture::TearDown(); }
};

}  // namespace spline_test
