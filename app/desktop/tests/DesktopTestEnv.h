#pragma once
// Boots the game once per test binary (types, content, a throwaway settings store) and gives
// every test a fresh engine with the services installed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/input/Screen.h"
#include "engine/math/Random.h"
#include "engine/scene/Engine.h"
#include "game/GameBoot.h"

inline void BootOnce() {
    static bool booted = [] {
        // No X server needed: GL through EGL on llvmpipe, and no sound device.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "chitin-desktop-test-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return false;
        BootOptions o;
        o.dataDir = tmpl;
        o.seed = 1;
        std::string error;
        return GameBoot::Boot(o, error);
    }();
    ASSERT_TRUE(booted) << "the game could not boot (content folder?)";
}

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        BootOnce();
        Engine::Reset();
        GameBoot::InstallServices();
        Random::InitState(1);
        Screen::RestoreDefaults();
    }
    void TearDown() override {
        Engine::Reset();
        Screen::RestoreDefaults();
    }
};
