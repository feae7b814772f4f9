/*
 * Gives each ad test a reset engine with short simulated delays, plus helpers to move time on and
 * to read back what happened. SetUp resets first, then adds the systems and fills in the policy,
 * which a test may still change before it creates its components. Delayed SDK answers arrive as
 * Tick steps the engine, after which Requests and Logged tell what was asked for and recorded.
 */
#pragma once
// A fresh engine with the ad simulation, the analytics stand-ins and the ad code's reset hook;
// fast SDK answers unless a test says otherwise.

#include <gtest/gtest.h>

#include <string>

#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/ads/AdsSystem.h"
#include "game/ads/AdsTypes.h"
#include "game/analytics/AnalyticsSystem.h"
#include "platform/ads/AdRequestLog.h"
#include "platform/ads/AdSimulationSystem.h"

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Application::ResetState();
        RegisterAdsTypes(Registry::Get());
        Engine::Get().AddSystem(&AdSimulationSystem::Instance());
        Engine::Get().AddSystem(&AnalyticsSystem::Instance());
        Engine::Get().AddSystem(&AdsSystem::Instance());
        PlayerPrefs::DeleteAll();
        Debug::SetEcho(false);
        // Drops lines left by earlier tests or by the set-up above, so that Logged matches only
        // what the test itself causes.
        Debug::ClearRecorded();
        AdSimulationPolicy& p = sim().policy();
        p.initLatency = 0.05f;
        p.adDuration = 1.f;
        for (const char* f : {"mediation.interstitial", "mediation.rewarded", "mediation.banner",
                              "direct.interstitial", "direct.rewarded", "direct.appopen"}) {
            p.Format(f).loadLatency = 0.05f;
        }
    }
    void TearDown() override {
        Engine::Reset();
        Application::ResetState();
        // SetUp turned the echo off for the whole process, so it is put back for tests that don't
        // use this fixture.
        Debug::SetEcho(true);
    }

    static AdSimulationSystem& sim() { return AdSimulationSystem::Instance(); }
    static void Tick(float seconds, float dt = 1.f / 60.f) {
        // Adding 0.5 rounds to the nearest frame: 0.2 s at 1/60 s is 12 frames even if the
        // division lands just below 12. Less than half a frame gives no tick at all.
        int frames = int(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            Engine::Get().Tick(dt);
    }
    static int Requests(const char* key) { return AdRequestLog::Get(key); }
    static bool Logged(const std::string& text) {
        for (const auto& l : Debug::Recorded()) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }
    static int CountLogged(const std::string& text) {
        // Counts matching lines, so a line that holds the text twice still adds one.
        int n = 0;
        for (const auto& l : Debug::Recorded())
            n += l.find(text) != std::string::npos;
        return n;
    }
};
