// The race track's objects: booster, skull, hurdle, the rewarded power-up, the finish effect and
// the hurdle wave. Each reacts to the player's runner only (tag and marker), the booster's
// haptic pulse aside.

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/tween/TweenAnimation.h"
#include "game/ads/AdController.h"
#include "game/economy/CoinsManager.h"
#include "game/race/EndPointRaceParticle.h"
#include "game/race/GameManager.h"
#include "game/race/HurdleWave.h"
#include "game/race/PathFollower1.h"
#include "game/race/PlayerPowerRace.h"
#include "game/race/RaceBooster.h"
#include "game/race/RaceHurdle.h"
#include "game/race/RaceInsect.h"
#include "game/race/RacePlayer.h"
#include "game/race/RaceSkull.h"
#include "tests/game/race/RaceFixture.h"

namespace {

// Checks how the track objects treat whoever touches them, in small scenes built by hand. Build
// makes a player's racer, a computer runner and a stray collider; a test then adds trigger objects
// and passes one of those colliders straight to the handler, so no physics contact is needed.
// Simulated time is then ticked to let boosts, ads and knock-outs run their course. Results are
// read from runner speeds, recorded race states, ad requests and analytics events. Loops over
// several cases call Again first, then set up the ads if needed, then build the runners.
class RaceTrackObjectsTest : public RaceFixture {
protected:
    // Who touches an object: the player's racer, a computer runner (tagged, no marker) and a
    // stray object under the player's marker without the tag.
    enum class Toucher { Player, Computer, Untagged };

    // Plain pointers into the current scene, so a set belongs to one Build and is made anew for
    // each case.
    struct Touchers {
        PathFollower1* playerMover = nullptr;
        PathFollower1* aiMover = nullptr;
        GameObject* model = nullptr;  // the player's racer model
        Collider* player = nullptr;
        Collider* computer = nullptr;
        Collider* untagged = nullptr;
        Collider* Of(Toucher t) const {
            return t == Toucher::Player ? player : t == Toucher::Computer ? computer : untagged;
        }
    };
    Touchers Build() {
        Touchers t;
        Bus();
        GameObject* runner = GameObject::Create("Player");
        runner->AddComponent<RacePlayer>();
        runner->AddComponent<Rigidbody>()->isKinematic = true;
        t.playerMover = runner->AddComponent<PathFollower1>();
        // The two runners get different speeds, 12 and 11, so a boost given to the wrong one shows
        // up in the checks.
        t.playerMover->currentSpeed = 12.f;
        GameObject* holder = GameObject::Create("RaceInsects");
        // The holder stays inactive while its list is filled, so the component first becomes
        // active with the model already listed.
        holder->SetActive(false);
        auto* racer = holder->AddComponent<RaceInsect>();
        t.model = Under(holder, "Racer01", false);
        t.model->tag = "RacePlayer";
        racer->raceInsects.emplace_back(t.model);
        holder->SetActive(true);
        // The model moves under the runner only after its holder was activated. From here its
        // collider has the tag on its own object and the marker on a parent, the pair that the
        // track objects look for.
        t.model->transform()->SetParent(runner->transform(), true);
        t.player = t.model->AddComponent<BoxCollider>();
        // Shares the marked parent with the racer but has no tag, which proves that the marker
        // alone is not enough.
        GameObject* stray = Under(runner, "Shadow");
        t.untagged = stray->AddComponent<BoxCollider>();

        GameObject* ai = GameObject::Create("Ai1");
        t.aiMover = ai->AddComponent<PathFollower1>();
        t.aiMover->currentSpeed = 11.f;
        GameObject* body = Under(ai, "Body");
        // The opposite case: the right tag with no marker above it.
        body->tag = "RacePlayer";
        t.computer = body->AddComponent<BoxCollider>();
        return t;
    }
    // Returns a bare trigger volume; the caller adds the component under test.
    static GameObject* Trigger(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<BoxCollider>()->isTrigger = true;
        return go;
    }
    static AdController* Ads() {
        AdController* ads = GameObject::Create("Ads")->AddComponent<AdController>();
        // This tick moves everything that already exists, so the tests call this before they build
        // the runners.
        Tick(0.5f);  // SDK ready, a rewarded ad loaded
        return ads;
    }
};

TEST_F(RaceTrackObjectsTest, EveryObjectReactsOnlyToThePlayersRunner) {
    for (Toucher who : {Toucher::Player, Toucher::Computer, Toucher::Untagged}) {
        SCOPED_TRACE(static_cast<int>(who));
        Again();
        FeelVibrations();
        // The knock-out further down has to play on while the power-up's ad is showing.
        sim().policy().pauseAppDuringAds = false;
        Ads();
        Analytics();
        auto* coins = GameObject::Create("Coins")->AddComponent<CoinsManager>();
        (void)coins;
        // Coins are compared with the balance at the start, so the test does not depend on what a
        // new player owns.
        const int balance = CoinsManager::Coins();
        Touchers t = Build();
        const bool player = who == Toucher::Player;

        GameObject* boosterGo = Trigger("Booster");
        GameObject* pad = Under(boosterGo, "Pad");
        auto* booster = boosterGo->AddComponent<RaceBooster>();
        booster->receBoster = pad;
        GameObject* skull = Trigger("Skull");
        skull->AddComponent<RaceSkull>();
        GameObject* finishGo = Trigger("Finish");
        auto* finish = finishGo->AddComponent<EndPointRaceParticle>();
        auto* burst = Under(finishGo, "Burst")->AddComponent<ParticleSystem>();
        // Otherwise the effect could be playing before anyone crosses the finish.
        burst->playOnAwake = false;
        finish->raceEndPointParticel_1 = burst;
        GameObject* powerGo = Trigger("Power");
        auto* power = powerGo->AddComponent<PlayerPowerRace>();
        GameObject* tool = Under(powerGo, "Tool");
        power->playerPowerTool = tool;
        GameObject* hurdleGo = Trigger("Hurdle");
        hurdleGo->AddComponent<RaceHurdle>();
        // One frame lets the new components start. Pulses from the setup are then cleared, so the
        // count below belongs to the booster alone.
        Tick(1.f / 60.f);
        vibrator.Clear();

        // The same collider goes through all the objects in turn. The hurdle comes last because it
        // switches off the player's collider and stops the runner.
        Collider& c = *t.Of(who);
        booster->OnTriggerEnter(c);
        EXPECT_EQ(vibrator.effects().size(), 1u) << "every runner over the pad is felt";
        // The boost adds 20 to the player's 12; the computer runner keeps its 11 even when it is
        // the one on the pad.
        EXPECT_FLOAT_EQ(t.playerMover->currentSpeed, player ? 32.f : 12.f);
        EXPECT_FLOAT_EQ(t.aiMover->currentSpeed, 11.f);
        EXPECT_EQ(pad->activeSelf(), !player);
        skull->GetComponent<RaceSkull>()->OnTriggerEnter(c);
        EXPECT_EQ(skull->activeSelf(), !player);
        EXPECT_EQ(CoinsManager::Coins(), balance + (player ? 1 : 0));
        finish->OnTriggerEnter(c);
        EXPECT_EQ(burst->isPlaying(), player);
        power->OnTriggerEnter(c);
        EXPECT_EQ(Requests("mediation.rewarded.show"), player ? 1 : 0);
        hurdleGo->GetComponent<RaceHurdle>()->OnTriggerEnter(c);
        EXPECT_EQ(c.enabled(), !player);
        EXPECT_EQ(t.playerMover->enabled(), !player) << "the knocked-out runner stops";
        EXPECT_TRUE(t.aiMover->enabled());
        // The knock-out takes 0.95 s in all, so 1.2 s is enough for the lost race to be reported
        // and the model hidden.
        Tick(1.2f);
        EXPECT_EQ(Count(GameStateRace::FailRace, states), player ? 1 : 0);
        EXPECT_EQ(t.model->activeSelf(), !player);
    }
}

// A booster adds 20 and later subtracts the same 20 instead of restoring a remembered speed. That
// is why overlapping boosts work: 12, 32, 52, then 32 and 12 again. Restoring would bring back a
// stale value when the first one ends.
TEST_F(RaceTrackObjectsTest, BoostersAddUpAndEachTakesItsOwnSpeedBack) {
    Touchers t = Build();
    auto* manager = GameObject::Create("RaceManager")->AddComponent<GameManager>();
    // Starts inactive, so the checks show that the booster both activates the effect and plays it.
    GameObject* effect = Under(nullptr, "Boost", false);
    auto* particle = effect->AddComponent<ParticleSystem>();
    particle->playOnAwake = false;
    manager->racePlayerBoostPar = particle;
    auto* first = Trigger("Booster1")->AddComponent<RaceBooster>();
    auto* second = Trigger("Booster2")->AddComponent<RaceBooster>();
    Tick(1.f / 60.f);

    first->OnTriggerEnter(*t.player);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(particle->isPlaying());
    Tick(1.f);
    second->OnTriggerEnter(*t.player);
    EXPECT_FLOAT_EQ(t.playerMover->currentSpeed, 52.f);
    Tick(0.6f);  // 1.6 s after the first
    EXPECT_FLOAT_EQ(t.playerMover->currentSpeed, 52.f);
    Tick(0.1f);  // 1.7 s: the first's 20 taken back, and the effect with it
    EXPECT_FLOAT_EQ(t.playerMover->currentSpeed, 32.f);
    EXPECT_FALSE(effect->activeSelf());
    // The second boost began 1 s after the first, so it is now 1.6 s old and must still hold.
    Tick(0.9f);  // 2.6 s
    EXPECT_FLOAT_EQ(t.playerMover->currentSpeed, 32.f);
    Tick(0.1f);  // 2.7 s
    EXPECT_FLOAT_EQ(t.playerMover->currentSpeed, 12.f);
}

TEST_F(RaceTrackObjectsTest, TheKnockOutTakesAboutASecondThenLosesTheRace) {
    Touchers t = Build();
    auto* hurdle = Trigger("Hurdle")->AddComponent<RaceHurdle>();
    Tick(1.f / 60.f);
    hurdle->OnTriggerEnter(*t.player);
    // Stops 0.1 s short of the 0.95 s sequence; the next tick brings it to 1.05 s, just past the
    // end.
    Tick(0.85f);
    EXPECT_EQ(Count(GameStateRace::FailRace, states), 0);
    EXPECT_TRUE(t.model->activeSelf());
    Tick(0.2f);
    EXPECT_EQ(Count(GameStateRace::FailRace, states), 1) << "0.2 + 0.35 + 0.4 s";
    EXPECT_FALSE(t.model->activeSelf());
    EXPECT_EQ(t.model->transform()->localScale(), Vector3::zero());
    // Two more seconds show that a finished knock-out does not report the loss again.
    Tick(2.f);
    EXPECT_EQ(Count(GameStateRace::FailRace, states), 1);
}

TEST_F(RaceTrackObjectsTest, ThePowerUpPaysOnlyForAWatchedAd) {
    struct Case {
        const char* name;
        bool withAds;
        AdViewerAction viewer;
        bool paid;
    };
    const Case cases[] = {
        {"watched", true, AdViewerAction::Watch, true},
        {"skipped", true, AdViewerAction::Skip, false},
        {"closed early", true, AdViewerAction::CloseEarly, false},
        {"no ad controller", false, AdViewerAction::Watch, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Again();
        sim().policy().pauseAppDuringAds = false;
        if (k.withAds) Ads();
        Analytics();
        Touchers t = Build();
        GameObject* hurdle = Trigger("Hurdle");
        Collider* hurdleCollider = hurdle->GetComponent<Collider>();
        GameObject* powerGo = Trigger("Power");
        auto* power = powerGo->AddComponent<PlayerPowerRace>();
        // The hurdle is listed on the power-up, which is how the reward finds the colliders to
        // switch off.
        power->racePlayerHurdle.push_back({hurdle});
        power->playerPowerTool = Under(powerGo, "Tool");
        Tick(1.f / 60.f);
        // The speed-up applies while a race is running, so the state must be set before the reward
        // arrives.
        RaceGameController::changeGameStateRace(GameStateRace::GameplayRace);
        // The viewer's behaviour is chosen before the touch, because touching the power-up is what
        // requests the ad.
        sim().policy().viewer = k.viewer;
        power->OnTriggerEnter(*t.player);
        Tick(1.5f);
        EXPECT_FLOAT_EQ(Time::timeScale, k.paid ? 1.45f : 1.f);
        // A paid reward adds 21 to the runner's 12 and also raises the global time scale to 1.45.
        EXPECT_FLOAT_EQ(t.playerMover->currentSpeed, k.paid ? 33.f : 12.f);
        EXPECT_EQ(hurdleCollider->enabled(), !k.paid);
        EXPECT_EQ(power->playerPowerTool->activeSelf(), !k.paid);
        EXPECT_EQ(Sent("Reward_Race_Power").size(), k.paid ? 1u : 0u);
        // The time scale is global and a paid case leaves it at 1.45, so it is put back before the
        // next case.
        Time::timeScale = 1.f;
    }
}

TEST_F(RaceTrackObjectsTest, APowerUpWithNoHurdlesChangesNothingButIsStillReported) {
    Analytics();
    Touchers t = Build();
    // With the race running, the empty hurdle list is the one thing that holds the reward back.
    RaceGameController::changeGameStateRace(GameStateRace::GameplayRace);
    GameObject* powerGo = Trigger("Power");
    auto* power = powerGo->AddComponent<PlayerPowerRace>();
    power->playerPowerTool = Under(powerGo, "Tool");
    // Pays the reward directly, without an ad, so the test covers the payout alone.
    power->PayOut();
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_FLOAT_EQ(t.playerMover->currentSpeed, 12.f);
    EXPECT_TRUE(power->playerPowerTool->activeSelf());
    EXPECT_EQ(Sent("Reward_Race_Power").size(), 1u);
}

TEST_F(RaceTrackObjectsTest, ARewardAfterTheRaceEndedDoesNotSpeedUpTheScreensThatFollow) {
    Analytics();
    Build();
    // Stands for a reward that arrives when the race is already lost. The hurdle is still switched
    // off and the event still sent; only the time scale is left alone.
    RaceGameController::changeGameStateRace(GameStateRace::FailRace);
    GameObject* hurdle = Trigger("Hurdle");
    auto* power = Trigger("Power")->AddComponent<PlayerPowerRace>();
    power->racePlayerHurdle.push_back({hurdle});
    power->PayOut();
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_FALSE(hurdle->GetComponent<Collider>()->enabled());
    EXPECT_EQ(Sent("Reward_Race_Power").size(), 1u);
}

TEST_F(RaceTrackObjectsTest, TheWaveRestartsItsHurdlesOneAfterAnother) {
    GameObject* row = GameObject::Create("Row");
    // The row is inactive until every block is wired, so the wave starts with its full list when
    // the row is activated.
    row->SetActive(false);
    auto* wave = row->AddComponent<HurdleWave>();
    // Used as the delay between blocks: they start at 0, 0.5 and 1.0 s and each moves for 0.2 s.
    // The checks at 0.25, 0.75 and 1.25 s therefore find one block just finished and the next
    // still at rest.
    wave->speed = 0.5f;
    std::vector<GameObject*> blocks;
    for (int i = 0; i < 3; ++i) {
        GameObject* b = Under(row, "Block");
        auto* anim = b->AddComponent<TweenAnimation>();
        anim->id = "Wave";
        anim->type = TweenAnimationType::LocalMove;
        anim->endValue = Vector3(0, 1, 0);
        anim->duration = 0.2f;
        // Blocks must not move by themselves, or the order would not come from the wave.
        anim->autoPlay = false;
        blocks.push_back(b);
        wave->animatedHurdles.emplace_back(anim);
    }
    row->SetActive(true);
    Tick(0.25f);
    auto y = [&](int i) { return blocks[i]->transform()->localPosition().y; };
    EXPECT_FLOAT_EQ(y(0), 1.f);
    EXPECT_FLOAT_EQ(y(1), 0.f);
    Tick(0.5f);
    EXPECT_FLOAT_EQ(y(1), 1.f);
    EXPECT_FLOAT_EQ(y(2), 0.f);
    Tick(0.5f);
    EXPECT_FLOAT_EQ(y(2), 1.f);
    // Puts the blocks back down first; otherwise the first one would still be at 1 and a restart
    // that did nothing would pass.
    for (GameObject* b : blocks)
        b->transform()->SetLocalPosition(Vector3::zero());
    wave->StartAnimation();
    Tick(0.25f);
    EXPECT_FLOAT_EQ(y(0), 1.f);
    EXPECT_FLOAT_EQ(y(1), 0.f);
}

}  // namespace
