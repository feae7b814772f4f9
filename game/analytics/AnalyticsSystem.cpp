/*
 * Drives the simulated SDKs from the frame loop. Each BeginFrame first brings folder and clocks up
 * to date, then subscribes to pause changes if needed, and last settles checks and drains the
 * main-thread queue.
 */
#include "game/analytics/AnalyticsSystem.h"

#include "engine/app/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "platform/ads/MainThreadQueue.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/AppStateNotifier.h"
#include "platform/analytics/AttributionSdk.h"
#include "platform/analytics/CrashReporter.h"
#include "platform/analytics/SimulatedAnalyticsSdk.h"
#include "platform/analytics/SimulatedAttributionSdk.h"
#include "platform/analytics/SimulatedCrashReporter.h"

AnalyticsSystem& AnalyticsSystem::Instance() {
    // Created on first use and never deleted, so the pointer stays valid through static
    // destruction at exit.
    static AnalyticsSystem* system = new AnalyticsSystem();
    return *system;
}

void AnalyticsSystem::BeginFrame() {
    FollowStore();
    if (!pauseForwarded_) {
        // Subscribed here rather than at install: an engine reset empties the app's events.
        Application::pauseChanged += [](bool paused) {
            AppStateNotifier::Notify(paused ? AppState::Background : AppState::Foreground);
        };
        pauseForwarded_ = true;
    }
    // Comes before Drain so that continuations posted by the settled checks run in this same
    // frame.
    AnalyticsSdk::Simulated().SettleChecks();
    MainThreadQueue::Drain();
}

void AnalyticsSystem::FollowStore() {
    const std::filesystem::path& store = PlayerPrefs::StorePath();
    std::filesystem::path folder = store.empty() ? std::filesystem::path{} : store.parent_path();
    // The flag lets the first call through even for an empty folder, which would equal the default
    // folder_; without it a memory-only store would never get its clocks.
    if (folderKnown_ && folder == folder_) return;
    folder_ = std::move(folder);
    folderKnown_ = true;
    AnalyticsSdk::Simulated().SetRecordFolder(folder_);
    AttributionSdk::Simulated().SetRecordFolder(folder_);
    auto clock = [] { return static_cast<double>(Time::realtimeSinceStartup); };
    AnalyticsSdk::Simulated().SetClock(clock);
    AttributionSdk::Simulated().SetClock(clock);
}

void AnalyticsSystem::Reset() {
    AnalyticsSdk::Simulated().ResetSimulation();
    AttributionSdk::Simulated().ResetSimulation();
    CrashReporter::Simulated().ResetSimulation();
    // After the workers were joined, so nothing they posted survives into the next run.
    MainThreadQueue::Clear();
    AppStateNotifier::Reset();
    // With both flags cleared, the next BeginFrame hands over folder and clocks again and renews
    // the pause subscription.
    folderKnown_ = false;
    pauseForwarded_ = false;
}
