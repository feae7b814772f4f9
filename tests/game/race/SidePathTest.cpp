// The rewarded side path's two triggers on a track level: the entrance sells the side path for
// a rewarded ad, the exit puts the insect back on the main track with its normal limits.

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/spline/SplineFollower.h"
#include "game/ads/AdController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/player/CharacterBehaviour.h"
#include "game/player/CharacterController.h"
#include "game/player/SwerveBehavior.h"
#include "game/race/ChangeSplinePath.h"
#include "game/race/ResetSplinePath.h"
#include "tests/game/ads/AdsFixture.h"
#include "tests/game/player/PlayerRig.h"

namespace {

constexpr float kSidePathStoredSpeed = 6.f;

class SidePathTest : public AdsFixture {
protected:
    using CharacterController = CharacterController3::CharacterController;

    struct Level {
        PlayerRig rig;
        LevelManager* manager = nullptr;
        Collider* body = nullptr;  // the insect's collider, tagged as the game scene has it
        ChangeSplinePath* entrance = nullptr;
        GameObject* exit = nullptr;
        GameObject* icon = nullptr;
    };

    // An insect on a track, the scene's level manager (no layouts: only its flag matters
    // here) and the side path's entrance wired to its exit and sign.
    Level Build() {
        Level l;
        PlayerPrefs::SetFloat(CharacterController::SpeedKey(), kSidePathStoredSpeed);
        l.rig = PlayerRig::Build([](PlayerRig& r) { r.controller->gameObject()->tag = "Player"; });
        l.body = l.rig.controller->gameObject()->AddComponent<BoxCollider>();
        l.manager = GameObject::Create("Levels")->AddComponent<LevelManager>();
        auto* refs = GameObject::Create("References")->AddComponent<ReferenceManager>();
        refs->characterController = l.rig.controller;
        refs->levelManager = l.manager;

        GameObject* gate = GameObject::Create("Entrance");
        gate->AddComponent<BoxCollider>()->isTrigger = true;
        l.icon = PlayerRig::Child(gate, "AdIcon");
        l.exit = GameObject::Create("Exit");
        l.exit->AddComponent<BoxCollider>()->isTrigger = true;
        l.exit->AddComponent<ResetSplinePath>();
        l.entrance = gate->AddComponent<ChangeSplinePath>();
        l.entrance->resetPath = l.exit;
        l.entrance->adIcon = l.icon;
        Tick(0.05f);
        return l;
    }
    static AdController* Ads() {
        AdController* ads = GameObject::Create("AdController")->AddComponent<AdController>();
        Tick(0.5f);  // SDK ready, a rewarded ad loaded
        return ads;
    }
};

TEST_F(SidePathTest, TheEntranceHidesItsExitAndSellsTheSidePathOnlyForAPaidAd) {
    struct Case {
        const char* name;
        bool withAds;
        AdViewerAction viewer;
        bool paid;
    };
    const Case cases[] = {
        {"no ad controller", false, AdViewerAction::Watch, false},
        {"watched", true, AdViewerAction::Watch, true},
        {"skipped", true, AdViewerAction::Skip, false},
        {"closed early", true, AdViewerAction::CloseEarly, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        if (k.withAds) Ads();
        Level l = Build();
        EXPECT_FALSE(l.exit->activeSelf()) << "the exit waits for the reward";
        sim().policy().viewer = k.viewer;
        l.entrance->OnTriggerEnter(*l.body);
        EXPECT_EQ(Requests("mediation.rewarded.show"), k.withAds ? 1 : 0);
        Tick(1.5f);  // the ad runs for a second
        EXPECT_EQ(l.manager->useRewardedPath, k.paid);
        EXPECT_EQ(l.exit->activeSelf(), k.paid);
        EXPECT_EQ(l.icon->activeSelf(), !k.paid);
    }
}

TEST_F(SidePathTest, TheExitRestoresTheNormalLimitsAndSpeedAndClearsTheSidePath) {
    Level l = Build();
    l.manager->useRewardedPath = true;
    l.rig.controller->StartOnRewardedPathClampBehaviours();
    ASSERT_FLOAT_EQ(l.rig.follower->followSpeed, kSidePathStoredSpeed + 2.f);

    l.exit->GetComponent<ResetSplinePath>()->OnTriggerEnter(*l.body);
    EXPECT_FALSE(l.manager->useRewardedPath);
    EXPECT_FLOAT_EQ(l.rig.swerve->clampValueMin,
                    CharacterController3::CharacterBehaviour::kDefaultClampMin);
    EXPECT_FLOAT_EQ(l.rig.swerve->clampValueMax,
                    CharacterController3::CharacterBehaviour::kDefaultClampMax);
    EXPECT_FLOAT_EQ(l.rig.follower->followSpeed, kSidePathStoredSpeed);
}

TEST_F(SidePathTest, TheExitLeavesAnInsectThatIsNotOnTheSidePathAlone) {
    // A boost or the end run set their own speed; an exit reached off the side path keeps it.
    Level l = Build();
    l.rig.follower->followSpeed = 13.f;
    l.exit->GetComponent<ResetSplinePath>()->OnTriggerEnter(*l.body);
    EXPECT_FALSE(l.manager->useRewardedPath);
    EXPECT_FLOAT_EQ(l.rig.follower->followSpeed, 13.f);
}

TEST_F(SidePathTest, BothTriggersIgnoreWhatIsNotThePlayer) {
    Ads();
    Level l = Build();
    GameObject* stranger = GameObject::Create("Bug");
    stranger->tag = "Enemy";
    Collider* other = stranger->AddComponent<BoxCollider>();

    l.entrance->OnTriggerEnter(*other);
    Tick(1.5f);
    EXPECT_EQ(Requests("mediation.rewarded.show"), 0);
    EXPECT_FALSE(l.manager->useRewardedPath);

    l.manager->useRewardedPath = true;
    l.rig.controller->StartOnRewardedPathClampBehaviours();
    l.exit->GetComponent<ResetSplinePath>()->OnTriggerEnter(*other);
    EXPECT_TRUE(l.manager->useRewardedPath);
    EXPECT_FLOAT_EQ(l.rig.swerve->clampValueMax, 0.5f);
}

}  // namespace
