/*
 * Holds delayed callbacks in a heap ordered by due time and runs those that are due at the start
 * of each frame, after the work posted through MainThreadQueue. The policy and the random
 * generator seeded from it are shared state, so the order of draws is part of a repeatable run. A
 * scenario step changes the policy, consent, memory and reachability together or not at all. A
 * count of open full-screen ads decides when the application is paused and resumed.
 */
#include "platform/ads/AdSimulationSystem.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/time/Time.h"
#include "platform/ads/AdRequestLog.h"
#include "platform/ads/DateTime.h"
#include "platform/ads/HeadlessAdPresenter.h"
#include "platform/ads/MainThreadQueue.h"
#include "platform/ads/MediationSdk.h"
#include "platform/ads/SimulatedDirectAdSdk.h"
#include "platform/ads/SimulatedMediationSdk.h"
#include "platform/consent/SimulatedConsentSdk.h"
#include "platform/review/SimulatedInAppReview.h"

namespace {
// Reversed on purpose: the standard heap functions put the largest item in front, so "later" has
// to count as smaller. The sequence number breaks ties, so of two items due at 2.0 with seq 5 and
// 6, number 5 runs first.
bool Later(const auto& a, const auto& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
}  // namespace

AdSimulationSystem& AdSimulationSystem::Instance() {
    static AdSimulationSystem system;
    return system;
}

AdSimulationSystem::AdSimulationSystem()
    : mediation_(std::make_unique<SimulatedMediationSdk>()),
      direct_(std::make_unique<SimulatedDirectAdSdk>()),
      consent_(std::make_unique<SimulatedConsentSdk>()),
      review_(std::make_unique<SimulatedInAppReview>()),
      headless_(std::make_unique<HeadlessAdPresenter>()) {
    // The first call of Instance() constructs the system, so the thread making that call becomes
    // the main thread.
    MainThreadQueue::BindToCurrentThread();
    rng_.seed(policy_.seed);
}

AdSimulationSystem::~AdSimulationSystem() = default;

void AdSimulationSystem::BeginFrame() {
    MainThreadQueue::Drain();
    RunDue();
}

void AdSimulationSystem::RunDue() {
    const double now = Time::realtimeSinceStartup;
    while (!queue_.empty() && queue_.front().due <= now) {
        std::pop_heap(queue_.begin(), queue_.end(), Later<Item, Item>);
        // The item leaves the heap before it runs, because its function may call Schedule, which
        // pushes into the same vector and can reallocate it.
        Item item = std::move(queue_.back());
        queue_.pop_back();
        item.fn();
    }
}

void AdSimulationSystem::Schedule(float delay, std::function<void()> fn) {
    if (!fn) return;
    // Written as a negation so that NaN also becomes zero; a NaN due time would break the ordering
    // of the heap.
    if (!(delay >= 0.f)) delay = 0.f;
    // "Now" answers land in the next frame: SDK callbacks never run inside the call that asked.
    double due = double(Time::realtimeSinceStartup) + std::max(double(delay), 1e-6);
    queue_.push_back({due, ++seq_, std::move(fn)});
    std::push_heap(queue_.begin(), queue_.end(), Later<Item, Item>);
}

void AdSimulationSystem::Reset() {
    queue_.clear();
    // Restarting the sequence is sound only because the queue was emptied first; older items would
    // otherwise tie with new ones.
    seq_ = 0;
    policy_ = AdSimulationPolicy{};
    rng_.seed(policy_.seed);
    mediation_->Reset();
    direct_->Reset();
    consent_->Reset();
    presenter_ = nullptr;
    fullScreen_ = 0;
    fullScreenChanged.Clear();
    MediationSdk::ClearEvents();
    MainThreadQueue::BindToCurrentThread();
    MainThreadQueue::Clear();
    AdRequestLog::Clear();
    DateTime::ResetClock();
}

void AdSimulationSystem::SetPolicy(const AdSimulationPolicy& policy) {
    policy_ = policy;
    rng_.seed(policy_.seed);
}

// Everything is checked on local copies first and committed only after the last check, so a step
// with a bad key leaves the running simulation as it was.
bool AdSimulationSystem::ApplyStep(const nlohmann::json& step, std::string& error) {
    AdSimulationPolicy next = policy_;
    if (!next.Apply(step, error)) return false;
    SimulatedConsentSdk::Policy consent = consent_->policy;
    if (step.contains("consent") && !consent.Apply(step["consent"], error)) return false;
    // Minus one means the step names no memory size; zero is a valid size and is applied.
    int memory = -1;
    if (step.contains("memory")) {
        if (!step["memory"].is_number_integer() || step["memory"].get<int>() < 0) {
            error = "\"memory\" must be a whole number of megabytes";
            return false;
        }
        memory = step["memory"];
    }
    NetworkReachability reach = Application::internetReachability();
    if (step.contains("reachability")) {
        const auto& r = step["reachability"];
        if (r == "none") {
            reach = NetworkReachability::NotReachable;
        } else if (r == "carrier") {
            reach = NetworkReachability::ReachableViaCarrierDataNetwork;
        } else if (r == "wifi") {
            reach = NetworkReachability::ReachableViaLocalAreaNetwork;
        } else {
            error = "\"reachability\" must be \"none\", \"carrier\" or \"wifi\"";
            return false;
        }
    }
    // Only a step that names a seed restarts the random sequence. A step that changes just the
    // viewer carries on from the current draw.
    bool reseed = step.contains("seed");
    policy_ = next;
    if (reseed) rng_.seed(policy_.seed);
    consent_->policy = consent;
    if (memory >= 0) Application::SetSystemMemorySize(memory);
    Application::SetInternetReachability(reach);
    return true;
}

// Chances of 0 or less and of 1 or more are settled without a draw, so they do not shift the
// random sequence for later calls.
bool AdSimulationSystem::Chance(float p) {
    if (p <= 0.f) return false;
    if (p >= 1.f) return true;
    return std::uniform_real_distribution<float>(0.f, 1.f)(rng_) < p;
}

float AdSimulationSystem::Range(float lo, float hi) {
    // An empty or reversed range, or a NaN bound, gives lo without a draw: Range(2, 2) is 2.
    if (!(hi > lo)) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

AdPresenter& AdSimulationSystem::presenter() {
    return presenter_ ? *presenter_ : *headless_;
}

void AdSimulationSystem::SetPresenter(AdPresenter* presenter) {
    presenter_ = presenter;
}

void AdSimulationSystem::BeginFullScreen(AdKind kind) {
    ++fullScreen_;
    fullScreenChanged.Invoke(kind, true);
    // Only the first of overlapping ads pauses the application, and listeners hear of the ad
    // before that.
    if (policy_.pauseAppDuringAds && fullScreen_ == 1) Application::SetApplicationPause(true);
}

void AdSimulationSystem::EndFullScreen(AdKind kind) {
    // An unmatched end is ignored, which keeps the count from going below zero.
    if (fullScreen_ == 0) return;
    --fullScreen_;
    fullScreenChanged.Invoke(kind, false);
    // With two ads open, closing one leaves the count at 1 and the application stays paused until
    // the second closes.
    if (policy_.pauseAppDuringAds && fullScreen_ == 0) Application::SetApplicationPause(false);
}
