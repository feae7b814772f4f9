// Gates and the paid offers on the track: what each does to the insect's stage and speed, that
// the paid ones do nothing without an ad controller, and that the ads stand-in pays them only
// when the reward was earned.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "game/ads/AdController.h"
#include "game/economy/UpgardeManager.h"
#include "game/flow/SoundManager.h"
#include "game/interaction/TriggerCheck.h"
#include "game/player/Gate.h"
#include "game/player/PlayerInvisible.h"
#include "game/player/PlayerSpeedBooster.h"
#include "game/player/UpgradeCharacterOnGate.h"
#include "game/player/WatchGate.h"
#include "tests/game/ads/AdsFixture.h"
#include "tests/game/player/CompletionRig.h"

namespace {

// The insect on its follower, tagged and with a level-up effect, plus the sound manager; an ad
// controller only when a case asks for one.
class TrackOffersTest : public AdsFixture {
protected:
    using CharacterController = CharacterController3::CharacterController;
    using Gate = CharacterController3::Gate;
    using PlayerInvisible = CharacterController3::PlayerInvisible;
    using PlayerSpeedBooster = CharacterController3::PlayerSpeedBooster;
    using UpgradeCharacterOnGate = CharacterController3::UpgradeCharacterOnGate;
    using WatchGate = CharacterController3::WatchGate;

    // The ads fixture comes first, and the systems this suite needs are added to the engine after
    // it. The audio recording is cleared because the tests compare exact sound counts.
    void SetUp() override {
        AdsFixture::SetUp();
        Engine::Get().AddSystem(&InputSystem::Instance());
        Engine::Get().AddSystem(&TweenSystem::Instance());
        Engine::Get().AddSystem(&AudioSystem::Instance());
        AudioSystem::Instance().recording().Clear();
    }
    // Clears the stored prefs and switches logging back on after the ads fixture has finished.
    // Some tests also call this pair themselves to start a case afresh.
    void TearDown() override {
        AdsFixture::TearDown();
        PlayerPrefs::DeleteAll();
        Debug::SetLogEnabled(true);
    }

    // Builds the player at the given stage with the parts an upgrade touches: the "Player" tag,
    // the particle effect, the text and a sound manager.
    CompletionRig Insect(int stage) {
        CompletionRig r = CompletionRig::Build(stage);
        r.c().gameObject()->tag = "Player";
        r.c().upGradelevelParticle =
            PlayerRig::Child(r.c().gameObject(), "LevelUp")->AddComponent<ParticleSystem>();
        r.c().upGradeText = r.rig.canvas->AddComponent<Text>();
        GameObject* soundGo = GameObject::Create("SoundManager");
        // Kept inactive while it is put together, so the manager wakes with its source already
        // assigned and the source does not play on waking.
        soundGo->SetActive(false);
        auto* sound = soundGo->AddComponent<SoundManager>();
        auto* sfx = soundGo->AddComponent<AudioSource>();
        sfx->playOnAwake = false;
        sound->sFXSoundSource = sfx;
        soundGo->SetActive(true);
        // Lets the new objects wake and start, then drops whatever they played, so that
        // UpgradeSounds counts from zero.
        Tick(0.05f);
        AudioSystem::Instance().recording().Clear();
        return r;
    }
    // The upgrade manager that holds the in-memory track speed, with a stored speed of 8.
    static UpgardeManager* Upgrades(CompletionRig& r) {
        GameObject* go = GameObject::Create("Upgrades");
        // Inactive until the controller and the speed are set, so the manager wakes with both. The
        // tick afterwards lets the speed of 8 reach the follower.
        go->SetActive(false);
        auto* up = go->AddComponent<UpgardeManager>();
        up->characterController = &r.c();
        up->speed = 8.f;
        go->SetActive(true);
        Tick(0.05f);
        return up;
    }
    // Without this call AdController::instance stays null, which is the case the offers are tested
    // for separately. The half second is needed before an offer can show an ad.
    static AdController* Ads() {
        AdController* ads = GameObject::Create("AdController")->AddComponent<AdController>();
        Tick(0.5f);  // SDK ready, a rewarded ad loaded
        return ads;
    }
    static int UpgradeSounds() {
        // A throwaway manager, built just to read the default name of the upgrade sound. The count
        // fits because Insect leaves that name unchanged on the real manager.
        SoundManager probe;
        return AudioSystem::Instance().recording().Count(probe.upGrade);
    }
    static Collider& Body(CompletionRig& r) { return *r.body; }
    template <class T>
    static T* Offer(const char* name) {
        // The collider is added before the offer, so the offer finds it on its own object. Tests
        // call OnTriggerEnter directly instead of moving bodies, and tick first where the offer
        // needs to have started.
        GameObject* go = GameObject::Create(name);
        auto* box = go->AddComponent<BoxCollider>();
        box->isTrigger = true;
        return go->AddComponent<T>();
    }
    // A level hurdle: its collider sits on a child, as the hurdle templates have it.
    static Collider* HurdleCollider(GameObject*& hurdle) {
        // Hands back the root through the reference and the child's collider as the result: the
        // booster is given the root, while the test watches the collider.
        hurdle = GameObject::Create("Hurdle");
        return PlayerRig::Child(hurdle, "Wall")->AddComponent<BoxCollider>();
    }
};

TEST_F(TrackOffersTest, GatesRaiseOrLowerTheStageOnceAndAlwaysRefreshTheForm) {
    struct Case {
        int gateType;
        int stage;
        int want;
        int sounds;
    };
    // A raise at the top stage leaves the stage alone but still plays its sound, while lowering is
    // silent in each case.
    const std::vector<Case> cases = {
        {Gate::kRaise, 2, 3, 1},
        {Gate::kLower, 3, 2, 0},
        {Gate::kLower, 0, 0, 0},  // stage 0 (after a revive) stays at 0
        {Gate::kLower, 1, 1, 0},  // the first form is the floor: stage 0 has no model
        {Gate::kRaise, CharacterController::kMaxStage, CharacterController::kMaxStage, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("type " + std::to_string(k.gateType) + " at stage " + std::to_string(k.stage));
        // Each case runs in its own engine. The pair is called in this order because GoogleTest
        // has already run SetUp before the loop and will run TearDown after it, so the calls stay
        // balanced.
        TearDown();
        SetUp();
        CompletionRig r = Insect(k.stage);
        std::vector<int> shown;
        // The event is static and the handler holds `shown` by reference, so it has to be cleared
        // before the vector goes out of scope at the end of the pass.
        CharacterController::onCharacterUpdate += [&](int level) { shown.push_back(level); };
        Gate* gate = Offer<Gate>("Gate");
        gate->gateType = k.gateType;

        gate->OnTriggerEnter(Body(r));
        EXPECT_EQ(r.c().currentLevelCount, k.want);
        EXPECT_EQ(r.c().currentLevel, k.want);
        // Exactly one notice is expected, also where the stage did not change, as with a lower at
        // stage 1.
        EXPECT_EQ(shown, std::vector<int>{k.want}) << "the form is refreshed";
        EXPECT_TRUE(r.c().upGradelevelParticle->isPlaying());
        EXPECT_EQ(UpgradeSounds(), k.sounds);
        EXPECT_EQ(gate->characterController.get(), &r.c());

        gate->OnTriggerEnter(Body(r));  // a second body part through the same gate
        EXPECT_EQ(r.c().currentLevelCount, k.want) << "a gate fires once";
        EXPECT_EQ(PlayerPrefs::GetInt(CharacterController::LevelKey()), 0) << "nothing stored";
        CharacterController::onCharacterUpdate.Clear();
    }
}

TEST_F(TrackOffersTest, GateIgnoresWhatCarriesNoInsectAndFiresForAnyPartOfIt) {
    CompletionRig r = Insect(2);
    Gate* gate = Offer<Gate>("Gate");
    auto* stranger = GameObject::Create("Enemy")->AddComponent<BoxCollider>();
    gate->OnTriggerEnter(*stranger);
    // Being ignored must not use the gate up, since the same gate has to fire for the segment
    // below.
    EXPECT_FALSE(gate->triggered);
    EXPECT_EQ(r.c().currentLevelCount, 2);

    // A body segment below the insect carries no tag: the gate acts all the same.
    auto* segment = PlayerRig::Child(r.form(2), "Tail")->AddComponent<SphereCollider>();
    gate->OnTriggerEnter(*segment);
    EXPECT_EQ(r.c().currentLevelCount, 3);
}

TEST_F(TrackOffersTest, BoostsAddUpThenWearOffOneByOneAndLetTheHurdlesThrough) {
    CompletionRig r = Insect(2);
    UpgardeManager* up = Upgrades(r);
    SplineFollower* follower = r.rig.follower;
    ASSERT_FLOAT_EQ(follower->speed(), 8.f);
    // Taken before any boost and compared at the end: boosts change the speed in memory and must
    // leave the stored one alone.
    const float stored = PlayerPrefs::GetFloat(UpgardeManager::SpeedKey());
    GameObject* hurdle = nullptr;
    Collider* wall = HurdleCollider(hurdle);
    GameObject* spentSpike = nullptr;
    Collider* spike = HurdleCollider(spentSpike);
    spike->SetEnabled(false);  // a spike that already disarmed itself
    PlayerSpeedBooster* booster = Offer<PlayerSpeedBooster>("Booster");
    // The list holds a working hurdle, one whose collider is already off, and an empty reference,
    // which the booster has to skip.
    booster->hurdleObjects.levelhurdelObjects = {Ref<GameObject>(hurdle),
                                                 Ref<GameObject>(spentSpike), Ref<GameObject>()};
    Tick(0.05f);
    ASSERT_EQ(booster->upgradeCharacterSpeed.get(), &r.c());

    // Each boost adds 5 and takes back its own 5. The speed runs 8, 13 at the start, 18 after one
    // second, 13 at 2.1 seconds when the first has ended, and 8 at 3.1 seconds.
    booster->TriggerUpgradeCharacterSpeed();
    EXPECT_FLOAT_EQ(up->speed, 13.f);
    EXPECT_FLOAT_EQ(follower->speed(), 13.f);
    EXPECT_FALSE(wall->enabled());
    Tick(1.f);
    booster->TriggerUpgradeCharacterSpeed();
    EXPECT_FLOAT_EQ(up->speed, 18.f);
    EXPECT_FLOAT_EQ(follower->speed(), 18.f);
    Tick(1.1f);  // the first boost is over
    EXPECT_FLOAT_EQ(up->speed, 13.f);
    EXPECT_FLOAT_EQ(follower->speed(), 13.f);
    // The wall is solid again when the first boost ends, although the second is still running.
    EXPECT_TRUE(wall->enabled());
    Tick(1.f);  // and the second
    EXPECT_FLOAT_EQ(up->speed, 8.f);
    EXPECT_FLOAT_EQ(follower->speed(), 8.f);
    EXPECT_FALSE(spike->enabled()) << "only what the boost switched off comes back";
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(UpgardeManager::SpeedKey()), stored);
}

TEST_F(TrackOffersTest, ABoostWearingOffAfterTheStopLeavesTheInsectStopped) {
    CompletionRig r = Insect(2);
    UpgardeManager* up = Upgrades(r);
    PlayerSpeedBooster* booster = Offer<PlayerSpeedBooster>("Booster");
    Tick(0.05f);
    booster->TriggerUpgradeCharacterSpeed();
    // The follower is stopped while the manager still holds 13. When the boost ends the manager
    // goes back to 8, but that must not be passed on to a follower standing at 0.
    r.rig.follower->SetSpeed(0.f);  // the stop at the end of the track
    Tick(2.1f);
    EXPECT_FLOAT_EQ(r.rig.follower->speed(), 0.f);
    EXPECT_FLOAT_EQ(up->speed, 8.f);
}

TEST_F(TrackOffersTest, WithoutAnAdControllerThePaidOffersDoNothing) {
    CompletionRig r = Insect(2);
    UpgardeManager* up = Upgrades(r);
    ASSERT_EQ(AdController::instance, nullptr);
    std::vector<Component*> offers = {
        Offer<UpgradeCharacterOnGate>("Cage"), Offer<PlayerSpeedBooster>("Booster"),
        Offer<PlayerInvisible>("Invisible"), Offer<WatchGate>("WatchGate")};
    Tick(0.05f);
    // The offers share one insect, so a stage change made by one would also fail the checks for
    // those after it.
    for (Component* offer : offers) {
        SCOPED_TRACE(offer->name());
        offer->OnTriggerEnter(Body(r));
        Tick(3.f);
        EXPECT_EQ(r.c().currentLevelCount, 2);
        EXPECT_EQ(r.c().currentLevel, 2);
        EXPECT_FLOAT_EQ(up->speed, 8.f);
        EXPECT_FLOAT_EQ(r.rig.follower->speed(), 8.f);
    }
    EXPECT_EQ(UpgradeSounds(), 0);
}

TEST_F(TrackOffersTest, WatchGateOffersItselfOnceAndIgnoresWhatIsNotTheInsect) {
    CompletionRig r = Insect(2);
    Ads();
    WatchGate* gate = Offer<WatchGate>("WatchGate");
    auto* box = gate->GetComponent<BoxCollider>();

    // A body segment carries no controller on its own object: not the insect.
    auto* segment = PlayerRig::Child(r.form(2), "Tail")->AddComponent<SphereCollider>();
    // The plain gate fires for such a segment, because it also looks further up. This one must
    // neither show an ad nor switch its collider off.
    gate->OnTriggerEnter(*segment);
    EXPECT_TRUE(box->enabled());
    EXPECT_EQ(Requests("mediation.rewarded.show"), 0);

    gate->OnTriggerEnter(Body(r));
    // The collider goes off as the ad is requested, before the outcome is known, so a second touch
    // cannot ask for another ad.
    EXPECT_FALSE(box->enabled()) << "the gate offers itself once";
    EXPECT_EQ(Requests("mediation.rewarded.show"), 1);
    Tick(3.f);
    // The gate moves currentLevel, which picks the model shown, and leaves currentLevelCount at 2.
    // A cage gate raises both.
    EXPECT_EQ(r.c().currentLevel, 3);
    EXPECT_EQ(r.c().currentLevelCount, 2) << "only the shown form changes";
    EXPECT_TRUE(r.form(3)->activeSelf());
}

// Each paid offer through the ads stand-in: a watched ad pays once, a skipped one never.
TEST_F(TrackOffersTest, PaidOffersPayOnlyWhenTheRewardWasEarned) {
    // `make` sets up the offer and any scene it needs, and `paid` tells from the game state
    // whether the reward arrived. A closed ad must leave `paid` false.
    struct Case {
        const char* offer;
        std::function<Component*(CompletionRig&)> make;
        std::function<bool(CompletionRig&, UpgardeManager&)> paid;
    };
    const std::vector<Case> cases = {
        {"cage gate", [](CompletionRig&) { return Offer<UpgradeCharacterOnGate>("Cage"); },
         [](CompletionRig& r, UpgardeManager&) {
             return r.c().currentLevelCount == 3 && r.c().currentLevel == 3 &&
                    r.form(3)->activeSelf() && UpgradeSounds() == 1;
         }},
        {"booster", [](CompletionRig&) { return Offer<PlayerSpeedBooster>("Booster"); },
         [](CompletionRig& r, UpgardeManager& up) {
             // Exact comparison works here because 8 + 5 has no rounding in a float. The check
             // comes about half a second into the boost, before it wears off.
             return up.speed == 13.f && r.rig.follower->speed() == 13.f;
         }},
        {"invisibility",
         [](CompletionRig& r) {
             // The world has to be on the controller before the offer runs. The hunter's sphere
             // counts as sight because a TriggerCheck sits on the same object.
             GameObject* world = GameObject::Create("OpenWorldInsects");
             r.c().insect = world;
             GameObject* hunter = PlayerRig::Child(world, "Hunter");
             hunter->AddComponent<SphereCollider>();
             hunter->AddComponent<InteractSyetem::TriggerCheck>();
             return Offer<PlayerInvisible>("Invisible");
         },
         [](CompletionRig& r, UpgardeManager&) {
             return !r.c().insect->GetComponentInChildren<SphereCollider>(true)->enabled();
         }},
        {"watch gate", [](CompletionRig&) { return Offer<WatchGate>("WatchGate"); },
         [](CompletionRig& r, UpgardeManager&) {
             return r.c().currentLevel == 3 && r.c().currentLevelCount == 2;
         }},
    };
    for (const Case& k : cases) {
        // Four offers with two viewers each give eight runs, each with its own engine, insect and
        // ad controller.
        for (AdViewerAction viewer : {AdViewerAction::Watch, AdViewerAction::CloseEarly}) {
            const bool watched = viewer == AdViewerAction::Watch;
            SCOPED_TRACE(std::string(k.offer) + (watched ? " watched" : " closed early"));
            TearDown();
            SetUp();
            CompletionRig r = Insect(2);
            UpgardeManager* up = Upgrades(r);
            Ads();
            Component* offer = k.make(r);
            Tick(0.05f);
            // Set before the trigger, so the simulated viewer's choice is in place when the ad
            // opens.
            sim().policy().viewer = viewer;
            offer->OnTriggerEnter(Body(r));
            // The ad is shown once whether or not it is watched to the end; the two runs differ in
            // the payout alone.
            EXPECT_EQ(Requests("mediation.rewarded.show"), 1);
            Tick(1.5f);  // the ad runs for a second
            EXPECT_EQ(k.paid(r, *up), watched);
        }
    }
}

TEST_F(TrackOffersTest, CageGateRewardHidesItsPanelAndAReloadedSceneIsNotPaid) {
    CompletionRig r = Insect(2);
    Ads();
    UpgradeCharacterOnGate* cage = Offer<UpgradeCharacterOnGate>("Cage");
    cage->gate_Panel = GameObject::Create("CagePanel");
    Tick(0.05f);
    cage->OnTriggerEnter(Body(r));
    Tick(1.5f);
    EXPECT_FALSE(cage->gate_Panel->activeSelf());
    EXPECT_EQ(r.c().currentLevelCount, 3);

    // The cage is gone (the scene reloaded) before the reward comes: nothing is paid.
    Tick(1.f);  // the next rewarded ad loads
    // Unlike the watch gate, the cage can be entered again and asks for a second ad.
    cage->OnTriggerEnter(Body(r));
    EXPECT_EQ(Requests("mediation.rewarded.show"), 2);
    // Destroyed while the ad is still running, so the reward comes back to a cage that no longer
    // exists. The stage must stay at the 3 reached by the first reward.
    Destroy(cage->gameObject());
    Tick(1.5f);
    EXPECT_EQ(r.c().currentLevelCount, 3);
}

TEST_F(TrackOffersTest, InvisibilityHidesTheHuntersSightForTenSeconds) {
    CompletionRig r = Insect(2);
    GameObject* world = GameObject::Create("OpenWorldInsects");
    r.c().insect = world;
    std::vector<SphereCollider*> sights;
    for (const char* name : {"Hunter1", "Hunter2"}) {
        // The sight sits two levels below the world, so the offer has to search the whole tree and
        // not just the direct children.
        GameObject* sight = PlayerRig::Child(PlayerRig::Child(world, name), "Sight");
        sights.push_back(sight->AddComponent<SphereCollider>());
        sight->AddComponent<InteractSyetem::TriggerCheck>();
    }
    // A hidden hunter is blinded too; a sphere that is no sight (the creature's body) is not.
    sights[1]->transform()->parent()->gameObject()->SetActive(false);
    SphereCollider* body = PlayerRig::Child(world, "Body")->AddComponent<SphereCollider>();
    PlayerInvisible* offer = Offer<PlayerInvisible>("Invisible");
    Tick(0.05f);
    // Called directly, without the ad, so the ten seconds count from here.
    offer->TriggerInvisibleCharacter();
    for (SphereCollider* s : sights)
        EXPECT_FALSE(s->enabled());
    EXPECT_TRUE(body->enabled());
    // The two ticks bracket the end of the effect: at 9.8 seconds the sight is still off, and at
    // 10.1 it is back, for the inactive hunter as well.
    Tick(9.8f);
    EXPECT_FALSE(sights[0]->enabled());
    Tick(0.3f);
    for (SphereCollider* s : sights)
        EXPECT_TRUE(s->enabled());
}

}  // namespace
