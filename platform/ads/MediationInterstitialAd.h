/*
 * Holds the state and events of one interstitial, while the SDK does the work. LoadAd hands the
 * object to the SDK, which sets the ready flag and raises the events; DestroyAd ends its use for
 * good.
 */
#pragma once
// An interstitial of the mediation SDK: one object per load, created by the game.

#include <memory>
#include <string>

#include "engine/core/Event.h"

class MediationInterstitialAd : public std::enable_shared_from_this<MediationInterstitialAd> {
public:
    explicit MediationInterstitialAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

    // Uses shared_from_this(), so a shared_ptr must already own the object; on a stack instance
    // the call throws std::bad_weak_ptr.
    void LoadAd();
    void ShowAd(const std::string& placement = {});
    bool IsAdReady() const { return ready_ && !destroyed_; }
    void DestroyAd();

    const std::string& adUnitId() const { return adUnitId_; }
    bool isDestroyed() const { return destroyed_; }

    Event<MediationInterstitialAd*> OnAdLoaded;
    Event<MediationInterstitialAd*, const std::string&> OnAdLoadFailed;
    Event<MediationInterstitialAd*> OnAdDisplayed;
    Event<MediationInterstitialAd*, const std::string&> OnAdDisplayFailed;
    Event<MediationInterstitialAd*> OnAdClicked;
    Event<MediationInterstitialAd*> OnAdClosed;
    Event<MediationInterstitialAd*> OnAdInfoChanged;

    // The SDK's side.
    void SetReady(bool ready) { ready_ = ready; }

private:
    std::string adUnitId_;
    bool ready_ = false;
    bool destroyed_ = false;
};
