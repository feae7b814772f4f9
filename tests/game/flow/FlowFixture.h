/*
 * Gives derived tests a known start by resetting process-wide state: the engine and its systems,
 * the preference store, render settings, vibrator and debug record. The suite-level pair swaps the
 * content root around the whole suite, while SetUp calls Fresh before each test. Tests then move
 * time on in fixed steps with Frames and search the recorded messages with Logged.
 */
#pragma once
// Fixture for the level-flow tests: a fresh engine with tweens, input, UI and audio, an empty
// store, the small layouts under tests/game/flow/content as the content folder, and no links to
// later features.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/EngineSetup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/FlowTypes.h"
#include "game/player/PlayerTypes.h"
#include "platform/device/RecordingVibrator.h"
#include "platform/device/Vibrator.h"

class FlowTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    static void SetUpTestSuite() {
        RegisterEngineTypes(Registry::Get());
        RegisterPlayerTypes(Registry::Get());
        RegisterFlowTypes(Registry::Get());
        savedRoot() = Resources::ContentRoot();
        Resources::SetContentRoot(std::filesystem::path(CHITIN_SOURCE_DIR) /
                                  "tests/game/flow/content");
        Resources::ClearCache();
    }
    static void TearDownTestSuite() {
        Resources::SetContentRoot(savedRoot());
        Resources::ClearCache();
    }

    void SetUp() override { Fresh(); }

    // Also for a table's next case.
    static void Fresh() {
        // The reset comes first, and the singleton systems are then added to the engine it leaves
        // behind. This order lets a test call Fresh repeatedly.
        Engine::Reset();
        Engine::Get().AddSystem(&InputSystem::Instance());
        Engine::Get().AddSystem(&TweenSystem::Instance());
        Engine::Get().AddSystem(&EventSystem::Instance());
        Engine::Get().AddSystem(&AudioSystem::Instance());
        PlayerPrefs::DeleteAll();
        RenderSettings::Reset();
        Vibrator::Install(nullptr);
        Vibrator::Recording().ResetDevice();
        Debug::ClearRecorded();
    }
    void TearDown() override {
        Engine::Reset();
        PlayerPrefs::DeleteAll();
        Debug::SetLogEnabled(true);
        // The time scale is static, so a test that pauses the game with 0 could otherwise stall
        // the tests after it.
        Time::timeScale = 1.f;
    }

    // Ticks run back to back without waiting, so 30 frames at the default step simulate 0.5 s.
    static void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i)
            Engine::Get().Tick(dt);
    }
    // Matches part of a line, and sees what was recorded since the last Fresh.
    static bool Logged(std::string_view fragment) {
        for (const std::string& line : Debug::Recorded()) {
            if (line.find(fragment) != std::string::npos) return true;
        }
        return false;
    }

private:
    static std::filesystem::path& savedRoot() {
        static std::filesystem::path root;
        return root;
    }
};
