#pragma once
// The one fixture for tests that drive the engine: a fresh engine, clock and log around every
// test, the log switch back on (a component may have switched it off in an earlier test), and
// helpers to step frames and read what was logged. Suites that need the engine's services call
// InstallSystems() in SetUp; they come in the order the game installs them.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/EngineSetup.h"
#include "engine/core/Debug.h"
#include "engine/scene/Engine.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Debug::SetLogEnabled(true);
        Debug::ClearRecorded();
    }
    void TearDown() override { Engine::Reset(); }

    static void InstallSystems() { InstallEngineSystems(); }

    static void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i)
            Engine::Get().Tick(dt);
    }
    // True when some line logged during the test contains the fragment.
    static bool Logged(std::string_view fragment) {
        for (const std::string& line : Debug::Recorded()) {
            if (line.find(fragment) != std::string::npos) return true;
        }
        return false;
    }
};
