// The rewarded side path's two triggers on a track level: the entrance sells the side path for
// a rewarded ad, the exit puts the insect back on the main track with its normal limits.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "engine/ui/Image.h"
#include "game/GameBoot.h"
#include "game/GameTypes.h"
#include "game/ads/AdController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerPrefManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/flow/UIManager.h"
#include "game/player/CharacterBehaviour.h"
#include "game/player/CharacterController.h"
#include "game/player/SwerveBehavior.h"
#include "game/race/ChangeSplinePath.h"
#include "game/race/ResetSplinePath.h"
#include "tests/game/ShippedContentTest.h"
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

// The real game scene at level 4 with a player who takes the side path: it steers onto the AD
// pad, watches the ad, eats along the side path and is carried back onto the track, where its
// normal steering room returns and the level completes.
using SidePathSceneTest = ShippedContentTest;

TEST_F(SidePathSceneTest, APaidSidePathFeedsTheInsectAndBringsItBackOntoTheTrack) {
    using CharacterController = CharacterController3::CharacterController;
    const std::string scene = "InsectScene";
    PlayerPrefs::SetInt(scene, 3);                   // three levels done
    PlayerPrefs::SetInt("LevelOfChara" + scene, 8);  // a form that eats the food
    GameBoot::InstallServices();
    ASSERT_TRUE(SceneManager::LoadSceneNow(scene));
    ASSERT_TRUE(UIManager::instance && UIManager::instance->progressionBar);
    for (int i = 0; i < 120; ++i)
        Engine::Get().Tick(1.f / 60.f);  // the ads are ready
    auto* manager = FindObjectOfType<LevelManager>();
    auto* insect = FindObjectOfType<CharacterController>();
    ASSERT_TRUE(manager && insect && insect->pathFollower);
    ASSERT_EQ(manager->levelNo, 3);
    SplineFollower* follower = insect->pathFollower.get();
    SplinePath* track = manager->currentLevel.path.get();
    SplinePath* side = manager->currentLevel.rewardedPath.get();
    ASSERT_TRUE(track && side);
    std::vector<Ref<GameObject>> sideFood;
    Transform* items = side->transform()->Find("Items");
    ASSERT_NE(items, nullptr);
    for (int c = 0; c < items->childCount(); ++c)
        sideFood.emplace_back(items->GetChild(c)->gameObject());

    GameController::changeGameState(GameState::Gameplay);
    Engine::Get().Tick(1.f / 60.f);
    follower->SetDistance(105.f);  // past the rows before the pad
    bool wasOnSide = false, backOnTrack = false;
    for (int frame = 0; frame < 60 * 60 && GameController::gameState != GameState::Complete;
         ++frame) {
        if (!wasOnSide) {
            // Steer onto the pad beside the centre line.
            Vector3 p = insect->transform()->localPosition();
            insect->transform()->SetLocalPosition({-2.3f, p.y, p.z});
        }
        const Vector3 before = insect->transform()->position();
        Engine::Get().Tick(1.f / 60.f);
        ASSERT_NE(GameController::gameState, GameState::Fail) << follower->distance();
        if (!wasOnSide && follower->path.get() == side) {
            wasOnSide = true;
            EXPECT_LT(Vector3::Distance(before, insect->transform()->position()), 1.2f)
                << "the insect steps onto the side path, it does not jump";
        }
        if (wasOnSide && !backOnTrack && follower->path.get() == track) {
            backOnTrack = true;
            EXPECT_FALSE(manager->useRewardedPath);
            EXPECT_FLOAT_EQ(insect->behaviours[0]->clampValueMin,
                            CharacterController3::CharacterBehaviour::kDefaultClampMin);
            int eaten = 0;
            for (const Ref<GameObject>& f : sideFood)
                eaten += !f || !f->activeInHierarchy();
            EXPECT_GE(eaten, 6) << "the side path's food was eaten";
            EXPECT_LT(
                std::fabs(insect->transform()->position().x - follower->transform()->position().x),
                0.6f)
                << "the insect rejoins near the centre line";
        }
    }
    EXPECT_TRUE(wasOnSide) << "the ad put the insect on the side path";
    EXPECT_TRUE(backOnTrack) << "the exit put it back on the track";
    EXPECT_EQ(GameController::gameState, GameState::Complete);
}

}  // namespace
