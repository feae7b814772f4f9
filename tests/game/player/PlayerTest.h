#pragma once
// Fixture for the player's tests: a fresh engine with input and tweens, an empty store, no
// links to later features, and the log switched back on (the controller turns it off).

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/input/VirtualAxes.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenSystem.h"

class PlayerTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        Engine::Reset();
        Engine::Get().AddSystem(&InputSystem::Instance());
        Engine::Get().AddSystem(&TweenSystem::Instance());
        PlayerPrefs::DeleteAll();
        Screen::RestoreDefaults();
        VirtualAxes::Clear();
    }
    void TearDown() override {
        Engine::Reset();
        PlayerPrefs::DeleteAll();
        Debug::SetLogEnabled(true);
    }

    static void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i)
            Engine::Get().Tick(dt);
    }
    static InputFeed& feed() { return InputSystem::Instance().feed(); }
};
