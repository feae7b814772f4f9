/*
 * Turns the viewer policy into an outcome and a delay, then lets the simulation clock deliver it;
 * even a skip with zero delay is reported in a later frame.
 */
#include "platform/ads/HeadlessAdPresenter.h"

#include "platform/ads/AdSimulationSystem.h"

void HeadlessAdPresenter::Show(AdKind, float duration, std::function<void(AdViewerOutcome)> done) {
    auto& sim = AdSimulationSystem::Instance();
    const AdSimulationPolicy& p = sim.policy();
    AdViewerOutcome outcome = AdViewerOutcome::WatchedToEnd;
    float after = duration;
    if (p.viewer == AdViewerAction::Skip) {
        outcome = AdViewerOutcome::Skipped;
        after = 0.f;
    } else if (p.viewer == AdViewerAction::CloseEarly) {
        outcome = AdViewerOutcome::ClosedEarly;
        // Closing early never outlasts the ad: closeEarlyAt 1 gives 1 for a 5 second ad, but 0.5
        // for a half-second one.
        after = p.closeEarlyAt < duration ? p.closeEarlyAt : duration;
    }
    sim.Schedule(after, [done = std::move(done), outcome] { done(outcome); });
}
