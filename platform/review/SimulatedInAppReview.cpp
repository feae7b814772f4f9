/*
 * Picks the installed review hook or else the one the ad simulation supplies, and answers
 * simulated requests through that simulation's scheduler.
 */
#include "platform/review/SimulatedInAppReview.h"

#include "engine/app/Application.h"
#include "platform/ads/AdRequestLog.h"
#include "platform/ads/AdSimulationSystem.h"

namespace {
InAppReview* g_installedReview = nullptr;
}

InAppReview& InAppReview::Current() {
    return g_installedReview ? *g_installedReview : AdSimulationSystem::Instance().review();
}

void InAppReview::Install(InAppReview* review) {
    g_installedReview = review;
}

void SimulatedInAppReview::RequestReview(std::function<void(const std::string&)> done) {
    AdRequestLog::Count("review.request");
    // Read when the request is made, so a change of connection before the answer does not alter
    // it.
    bool offline = Application::internetReachability() == NetworkReachability::NotReachable;
    AdSimulationSystem::Instance().Schedule(0.f, [done = std::move(done), offline] {
        if (done) done(offline ? "The store cannot be reached." : "");
    });
}
