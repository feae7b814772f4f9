#pragma once
// A fresh engine with the tween system installed, stepped in frames of 1/8 s: every time in
// these tests is a binary fraction, so "after 0.5 s" lands exactly on a frame.

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"

struct TweenFixture : ::testing::Test {
    static constexpr float kDt = 0.125f;

    void SetUp() override {
        Engine::Reset();
        Engine::Get().AddSystem(&TweenSystem::Instance());
        Debug::ClearRecorded();
    }
    void TearDown() override { Engine::Reset(); }

    static void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i)
            Engine::Get().Tick(dt);
    }
    static Transform* Make(const char* name, const Vector3& position = Vector3::zero()) {
        Transform* t = GameObject::Create(name)->transform();
        t->SetPosition(position);
        return t;
    }
};
