#pragma once
// Tests that run the shipped content (the real game scene and its layouts) from content/, on a
// fresh engine and settings store for each case.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"
#include "game/GameTypes.h"

class ShippedContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterAllTypes(Registry::Get());
        savedRoot() = Resources::ContentRoot();
        Resources::SetContentRoot(std::filesystem::path(CHITIN_SOURCE_DIR) / "content");
        Resources::ClearCache();
    }
    static void TearDownTestSuite() {
        Resources::SetContentRoot(savedRoot());
        Resources::ClearCache();
    }
    void SetUp() override {
        Engine::Reset();
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        Engine::Reset();
        PlayerPrefs::DeleteAll();
        Debug::SetLogEnabled(true);
        Time::timeScale = 1.f;
    }
    static std::filesystem::path& savedRoot() {
        static std::filesystem::path p;
        return p;
    }
};
