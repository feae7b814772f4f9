#pragma once
// One showing of an ad that can pay a reward — the mediation rewarded ad, a mediation
// interstitial standing in for it, or the direct network's rewarded ad — from the moment it
// shows until the reward is decided, once. A close without the reward waits a moment for a
// reward event the SDK sends late. Events of an ad that is not the session's own (stray,
// duplicated, late) cannot decide it: both ad controllers check the source before they act.
//
// The decision itself (pay the pending callback, or report the skip) belongs to the ad
// controller; the session calls it when a late wait runs out or a new session settles the old.

#include <functional>

class RewardSession {
public:
    enum class Source { MediationRewarded, MediationSubstitute, Direct };
    // How long a close without a reward waits for a reward event that the SDK sends late.
    static constexpr float kLateRewardGraceSeconds = 1.f;

    explicit RewardSession(std::function<void()> decide) : decide_(std::move(decide)) {}

    // An ad of `source` shows now. A close still waiting for its late reward is settled
    // first: one decision per ad.
    void Begin(Source source);
    // The ad failed: the session ends without a decision.
    void Abandon() { state_ = State::None; }
    // The ad closed without the reward: wait kLateRewardGraceSeconds (real time) from `now`,
    // then decide when raiseCancel, else end quietly.
    void AwaitLateReward(bool raiseCancel, float now);
    // Settles a late wait whose time has run out. The decide callback must call TakeDecision.
    void Tick(float now);
    // Closes the session for the decision; false when none is open (nothing to decide).
    bool TakeDecision();

    bool IsOpen() const { return state_ != State::None; }
    bool IsOf(Source source) const { return state_ != State::None && source_ == source; }
    bool IsShowing() const { return state_ == State::Showing; }
    bool IsAwaitingLateReward() const { return state_ == State::AwaitingLateReward; }

private:
    enum class State { None, Showing, AwaitingLateReward };
    void Settle();

    std::function<void()> decide_;
    State state_ = State::None;
    Source source_ = Source::MediationRewarded;
    float lateRewardDeadline_ = 0.f;
    bool cancelOnExpiry_ = true;
};
