/*
 * Steps one session from None to Showing, optionally through a late wait, and back to None. Time
 * enters only as the caller's now, so AwaitLateReward and Tick must be given the same clock.
 */
#include "game/ads/RewardSession.h"

#include "game/ads/AdConstants.h"

void RewardSession::Begin(Source source) {
    if (state_ == State::AwaitingLateReward) Settle();
    state_ = State::Showing;
    source_ = source;
    AdConstants::sawRewarded = false;
}

void RewardSession::AwaitLateReward(bool raiseCancel, float now) {
    if (state_ != State::Showing) return;
    state_ = State::AwaitingLateReward;
    cancelOnExpiry_ = raiseCancel;
    // Closed at 10, the session still waits at 10.9 and settles at the first Tick from 11 on.
    lateRewardDeadline_ = now + kLateRewardGraceSeconds;
}

void RewardSession::Tick(float now) {
    if (state_ == State::AwaitingLateReward && now >= lateRewardDeadline_) Settle();
}

bool RewardSession::TakeDecision() {
    if (state_ == State::None) return false;
    state_ = State::None;
    return true;
}

void RewardSession::Settle() {
    if (cancelOnExpiry_ && decide_) {
        // The decision takes the session; its callback may already have opened the next one.
        decide_();
        return;
    }
    state_ = State::None;
}
