#pragma once
// Puts a simulated full-screen ad in front of the player and reports what they did. The
// headless presenter follows the simulation policy; the desktop draws an overlay instead.

#include <functional>
#include <string>

enum class AdKind { Interstitial, Rewarded, AppOpen };

enum class AdViewerOutcome {
    WatchedToEnd,  // a rewarded ad earns its reward
    ClosedEarly,   // closed before the end: no reward
    Skipped,       // skipped at once: no reward
};

class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // Shows an ad of `kind` lasting `duration` seconds; calls done exactly once, on the main
    // thread, when the viewer is finished with it.
    virtual void Show(AdKind kind, float duration, std::function<void(AdViewerOutcome)> done) = 0;
};
