/*
 * Base fixture for the analytics tests: it rebuilds the engine and the analytics state around each
 * test, steps frames by hand and looks into what the simulated SDKs and the debug log recorded. A
 * derived fixture that overrides SetUp or TearDown has to call these versions as well.
 */
#pragma once
// A fresh engine with the analytics system, simulated SDKs and a memory-only settings store.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Registry.h"
#include "game/analytics/AnalyticsSystem.h"
#include "game/analytics/AnalyticsTypes.h"
#include "platform/ads/MainThreadQueue.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/AttributionSdk.h"
#include "platform/analytics/CrashReporter.h"
#include "platform/analytics/SimulatedAnalyticsSdk.h"
#include "platform/analytics/SimulatedAttributionSdk.h"
#include "platform/analytics/SimulatedCrashReporter.h"

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAnalyticsTypes(Registry::Get());
        Engine::Reset();
        // The first test of a run finds the stand-ins as the previous binary's code left them.
        AnalyticsSystem::Instance().Reset();
        // Engine::Reset leaves the system uninstalled, so it is added after the reset, not before.
        Engine::Get().AddSystem(&AnalyticsSystem::Instance());
        MainThreadQueue::BindToCurrentThread();
        PlayerPrefs::DeleteAll();
        Debug::ClearRecorded();
    }
    void TearDown() override {
        Engine::Reset();
        PlayerPrefs::DeleteAll();
    }

    static SimulatedAnalyticsSdk& Sdk() { return AnalyticsSdk::Simulated(); }
    static SimulatedAttributionSdk& Attribution() { return AttributionSdk::Simulated(); }

    static void Tick(float dt = 0.1f) { Engine::Get().Tick(dt); }
    // The small margin absorbs float rounding in t: Run(0.5f) makes five ticks of 0.1, not a
    // sixth.
    static void Run(float seconds, float dt = 0.1f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            Tick(dt);
    }

    static bool Logged(std::string_view part) {
        const auto& lines = Debug::Recorded();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    }
    // A parameter of another type gives an empty string, so a comparison fails plainly instead of
    // std::get throwing.
    static std::string Text(const AnalyticsParameter& p) {
        return std::holds_alternative<std::string>(p.value) ? std::get<std::string>(p.value) : "";
    }
};
