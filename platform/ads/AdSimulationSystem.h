#pragma once
// Runs the simulated ad, consent and review SDKs on the engine's clock. Every SDK answer is
// scheduled here and delivered on the main thread at the start of a frame, in due order; work
// posted from SDK threads (MainThreadQueue) runs at the same point.
//
// Install once at start-up: Engine::Get().AddSystem(&AdSimulationSystem::Instance());

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/scene/EngineSystem.h"
#include "platform/ads/AdPresenter.h"
#include "platform/ads/AdSimulationPolicy.h"

class SimulatedMediationSdk;
class SimulatedDirectAdSdk;
class SimulatedConsentSdk;
class SimulatedInAppReview;
class HeadlessAdPresenter;

class AdSimulationSystem : public EngineSystem {
public:
    static AdSimulationSystem& Instance();
    ~AdSimulationSystem() override;

    void BeginFrame() override;
    void Reset() override;

    // Runs fn after delay seconds of real time, in a later frame (never at once).
    void Schedule(float delay, std::function<void()> fn);
    // Delivers everything due by now (also what that delivery schedules for now).
    void RunDue();
    size_t scheduledCount() const { return queue_.size(); }

    AdSimulationPolicy& policy() { return policy_; }
    void SetPolicy(const AdSimulationPolicy& policy);
    // The scenario step: ad policy keys, plus "consent" (consent policy), "reachability"
    // ("none", "carrier", "wifi") and "memory" (megabytes).
    bool ApplyStep(const nlohmann::json& step, std::string& error);

    // Seeded by the policy; the only randomness the simulation uses.
    bool Chance(float p);
    float Range(float lo, float hi);

    SimulatedMediationSdk& mediation() { return *mediation_; }
    SimulatedDirectAdSdk& direct() { return *direct_; }
    SimulatedConsentSdk& consent() { return *consent_; }
    SimulatedInAppReview& review() { return *review_; }

    AdPresenter& presenter();
    void SetPresenter(AdPresenter* presenter);  // not owned; null: headless

    // Full-screen ads on screen, of any SDK. The simulation sends the game to the background
    // while one shows, when the policy says the ad's screen does that.
    void BeginFullScreen(AdKind kind);
    void EndFullScreen(AdKind kind);
    int fullScreenCount() const { return fullScreen_; }
    // (kind, showing) on every change; tests watch for overlaps.
    static inline Event<AdKind, bool> fullScreenChanged;

private:
    AdSimulationSystem();

    struct Item {
        double due;
        uint64_t seq;
        std::function<void()> fn;
    };

    AdSimulationPolicy policy_;
    std::mt19937 rng_;
    std::vector<Item> queue_;  // a heap on (due, seq)
    uint64_t seq_ = 0;
    std::unique_ptr<SimulatedMediationSdk> mediation_;
    std::unique_ptr<SimulatedDirectAdSdk> direct_;
    std::unique_ptr<SimulatedConsentSdk> consent_;
    std::unique_ptr<SimulatedInAppReview> review_;
    std::unique_ptr<HeadlessAdPresenter> headless_;
    AdPresenter* presenter_ = nullptr;
    int fullScreen_ = 0;
};
