/*
 * Swaps the content root for the whole suite and puts the old one back afterwards, while the
 * systems, screen and stored values are reset around each case. The resource cache is cleared at
 * both swaps, since an asset loaded under one root must not be served under the other.
 */
#pragma once
// The open-world suites' engine: every type registered, the small open-world content folder,
// the engine's systems and a cleared store for each case.

#include <cmath>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/input/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "game/GameTypes.h"
#include "tests/engine/scene/EngineTest.h"

class OpenWorldFixture : public EngineTest {
protected:
    static void SetUpTestSuite() {
        RegisterAllTypes(Registry::Get());
        savedRoot() = Resources::ContentRoot();
        Resources::SetContentRoot(std::filesystem::path(CHITIN_SOURCE_DIR) /
                                  "tests/game/player/openworld-content");
        Resources::ClearCache();
    }
    static void TearDownTestSuite() {
        Resources::SetContentRoot(savedRoot());
        Resources::ClearCache();
    }
    // A function-local static lets both suite hooks share the saved path without a definition
    // outside this header.
    static std::filesystem::path& savedRoot() {
        static std::filesystem::path p;
        return p;
    }
    void SetUp() override {
        EngineTest::SetUp();
        InstallEngineSystems();
        Screen::RestoreDefaults();
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        EngineTest::TearDown();
        PlayerPrefs::DeleteAll();
        Debug::SetLogEnabled(true);
    }
    // Rounds to whole frames at 60 a second, so 1.9 s is 114 frames even if the product falls just
    // short.
    static void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.f))); }
};
