#pragma once
// A fresh engine with the tween system installed, stepped in frames of 1/8 s: every time in
// these tests is a binary fraction, so "after 0.5 s" lands exactly on a frame.

#include "support/EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"

struct TweenFixture : EngineFixture {
    static constexpr float kDt = 0.125f;

    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Get().AddSystem(&TweenSystem::Instance());
    }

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
