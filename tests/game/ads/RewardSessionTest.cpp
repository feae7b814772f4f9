#include <gtest/gtest.h>

#include "game/ads/RewardSession.h"

namespace {

// The session alone, with a decision that counts itself and may open the next showing, as a
// reward callback asking for another rewarded ad does.
struct RewardSessionRig {
    int decisions = 0;
    bool reopen = false;
    RewardSession session{[this] {
        if (!session.TakeDecision()) return;
        ++decisions;
        if (reopen) session.Begin(RewardSession::Source::Direct);
    }};
};

TEST(RewardSessionTest, ALateWaitDecidesOnceAtItsDeadlineOrEndsQuietly) {
    for (bool raiseCancel : {true, false}) {
        SCOPED_TRACE(raiseCancel);
        RewardSessionRig rig;
        rig.session.Begin(RewardSession::Source::MediationRewarded);
        rig.session.AwaitLateReward(raiseCancel, 10.f);
        rig.session.Tick(10.f + RewardSession::kLateRewardGraceSeconds * 0.5f);
        EXPECT_TRUE(rig.session.IsAwaitingLateReward());
        rig.session.Tick(10.f + RewardSession::kLateRewardGraceSeconds);
        EXPECT_FALSE(rig.session.IsOpen());
        rig.session.Tick(100.f);
        EXPECT_EQ(rig.decisions, raiseCancel ? 1 : 0);
    }
}

TEST(RewardSessionTest, ANewShowingSettlesTheOldOneAndKeepsWhatTheDecisionOpened) {
    RewardSessionRig rig;
    rig.session.Begin(RewardSession::Source::MediationRewarded);
    rig.session.AwaitLateReward(true, 0.f);
    rig.session.Begin(RewardSession::Source::MediationSubstitute);
    EXPECT_EQ(rig.decisions, 1);
    EXPECT_TRUE(rig.session.IsOf(RewardSession::Source::MediationSubstitute));
    EXPECT_FALSE(rig.session.IsOf(RewardSession::Source::MediationRewarded));

    // The skip is reported and its callback asks for the next ad: that showing stays open.
    rig.reopen = true;
    rig.session.AwaitLateReward(true, 0.f);
    rig.session.Tick(5.f);
    EXPECT_EQ(rig.decisions, 2);
    EXPECT_TRUE(rig.session.IsShowing());
    EXPECT_TRUE(rig.session.IsOf(RewardSession::Source::Direct));
}

TEST(RewardSessionTest, OnlyAnOpenShowingCanBeDecidedOrMadeToWait) {
    RewardSessionRig rig;
    EXPECT_FALSE(rig.session.TakeDecision());
    rig.session.AwaitLateReward(true, 0.f);  // nothing showing: nothing to wait for
    EXPECT_FALSE(rig.session.IsOpen());
    rig.session.Begin(RewardSession::Source::Direct);
    rig.session.Abandon();
    rig.session.Tick(50.f);
    EXPECT_FALSE(rig.session.TakeDecision());
    EXPECT_EQ(rig.decisions, 0);
}

}  // namespace
