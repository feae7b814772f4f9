// The open world's two offers: the bigger detection ring and the evolution, each freezing the
// insect half a second after it walks in, until an answer or a reward lets it go.

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Joystick.h"
#include "game/ads/AdController.h"
#include "game/interaction/LookAtManager.h"
#include "game/interaction/MoveTowardPlayer.h"
#include "game/player/InsectController.h"
#include "game/player/UpgradeCharDetectArea.h"
#include "game/player/UpgradeCharOpenWorld.h"
#include "tests/game/ads/AdsFixture.h"
#include "tests/game/player/CompletionRig.h"

namespace {

using CharacterController3::InsectController;
using CharacterController3::UpgradeCharDetectArea;
using CharacterController3::UpgradeCharOpenWorld;

// Builds a roaming insect and an offer by hand, then walks the insect in by calling OnTriggerEnter
// directly, so no physics contact is needed. The stick's visibility and the mover's speed tell
// whether the insect is frozen.
class OpenWorldOffersTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        Engine::Get().AddSystem(&InputSystem::Instance());
        Engine::Get().AddSystem(&TweenSystem::Instance());
    }
    void TearDown() override {
        AdsFixture::TearDown();
        // The store is wiped after the base has torn down, so values saved during that step do not
        // reach the next case either.
        PlayerPrefs::DeleteAll();
        Debug::SetLogEnabled(true);
    }

    // The insect roaming: its mover at full speed, the joystick up, a ring on its form.
    struct Roamer {
        CompletionRig r;
        InsectController* mover = nullptr;
        GameObject* stick = nullptr;
        ParticleSystem* ring = nullptr;
        GameObject* creatures = nullptr;
        InteractSyetem::MoveTowardPlayer* chaser = nullptr;
    };
    // Stage is the form the insect starts in. The rig's controller gets the references an arrival
    // in the open world relies on, and the function returns with the ring already set up by
    // PlayerDetectionArea.
    static Roamer MakeRoamer(int stage) {
        Roamer w;
        w.r = CompletionRig::Build(stage);
        auto& c = w.r.c();
        c.gameObject()->tag = "Player";
        w.stick = GameObject::Create("Joystick");
        c.insectJoystick = w.stick->AddComponent<Joystick>();
        w.mover = c.gameObject()->AddComponent<InsectController>();
        c.insectController = w.mover;
        w.mover->isMoving = true;
        // Every form gets its own ring, because an evolve moves the controller on to another
        // form's particles. Only the starting form's ring is kept in the result.
        for (int s = 1; s <= CompletionRig::kStages; ++s) {
            GameObject* form = w.r.form(s);
            GameObject* holder = PlayerRig::Child(PlayerRig::Child(form, "Aura"), "Ring");
            auto* p = PlayerRig::Child(holder, "Particles")->AddComponent<ParticleSystem>();
            if (s == stage) w.ring = p;
        }
        w.creatures = GameObject::Create("Creatures");
        c.insect = w.creatures;
        c.openWorldCharacters = w.creatures;
        c.LookAtManager = w.creatures->AddComponent<InteractSyetem::LookAtManager>();
        GameObject* hunter = PlayerRig::Child(w.creatures, "Hunter");
        w.chaser = hunter->AddComponent<InteractSyetem::MoveTowardPlayer>();
        // The sight's radius is what the detect-area reward has to widen along with the ring.
        PlayerRig::Child(hunter, "Sight")->AddComponent<SphereCollider>();
        // Lets the new components run their first frames before the stick is shown and the
        // open-world flag is set, so start-up work cannot undo those two.
        Tick(0.05f);
        w.stick->SetActive(true);  // as the arrival shows it
        c.openWorldCheck = true;
        c.PlayerDetectionArea();
        return w;
    }
    // The object stays inactive until both the trigger and the offer are on it, so they come alive
    // together. The panel goes back through the reference because the two offer types keep it in
    // differently named fields; the caller must assign it before walking in.
    template <class T>
    static T* Offer(const char* name, GameObject*& panel) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->AddComponent<BoxCollider>()->isTrigger = true;
        panel = GameObject::Create(std::string(name) + "Panel");
        panel->SetActive(false);
        T* offer = go->AddComponent<T>();
        go->SetActive(true);
        return offer;
    }
    // The half second gives the controller time to get a rewarded ad ready before a test asks for
    // one.
    static AdController* Ads() {
        AdController* ads = GameObject::Create("AdController")->AddComponent<AdController>();
        Tick(0.5f);
        return ads;
    }
    // Free means able to move, not moving: isMoving is checked only for the frozen state, because
    // a released insect may stand still until the stick is pushed.
    static void ExpectFree(const Roamer& w) {
        EXPECT_TRUE(w.stick->activeSelf());
        EXPECT_FLOAT_EQ(w.mover->insectMoveSpeed, 8.f);
    }
    static void ExpectFrozen(const Roamer& w) {
        EXPECT_FALSE(w.stick->activeSelf());
        EXPECT_FLOAT_EQ(w.mover->insectMoveSpeed, 0.f);
        EXPECT_FALSE(w.mover->isMoving);
    }
};

// The clock starts at OnTriggerEnter: at 0.4 s the insect still roams, at 0.6 s it is frozen. The
// panel opens at once, without waiting for the freeze.
TEST_F(OpenWorldOffersTest, DetectAreaOfferFreezesHalfASecondInUntilNo) {
    Roamer w = MakeRoamer(2);
    GameObject* panel = nullptr;
    auto* offer = Offer<UpgradeCharDetectArea>("DetectOffer", panel);
    offer->upgradeCharDetectAreaPanel = panel;
    Tick(0.05f);
    offer->OnTriggerEnter(*w.r.body);
    EXPECT_TRUE(panel->activeSelf());
    Tick(0.4f);
    ExpectFree(w);
    Tick(0.2f);
    ExpectFrozen(w);
    offer->OnClickNoUpgradeCharacterAreaButton();
    EXPECT_FALSE(panel->activeSelf());
    ExpectFree(w);
}

// Both answers come 0.2 s in, and the wait then runs to 1.2 s, well past the half second. A freeze
// left pending after the answer would strand the insect with no panel to release it.
TEST_F(OpenWorldOffersTest, AnOfferAnsweredBeforeTheFreezeLeavesTheInsectFree) {
    Roamer w = MakeRoamer(2);
    GameObject* panel = nullptr;
    auto* offer = Offer<UpgradeCharDetectArea>("DetectOffer", panel);
    offer->upgradeCharDetectAreaPanel = panel;
    GameObject* evolvePanel = nullptr;
    auto* evolve = Offer<UpgradeCharOpenWorld>("EvolveOffer", evolvePanel);
    evolve->upgradeCharPanel = evolvePanel;
    Tick(0.05f);

    offer->OnTriggerEnter(*w.r.body);
    Tick(0.2f);
    offer->OnClickNoUpgradeCharacterAreaButton();
    Tick(1.f);
    ExpectFree(w);

    evolve->OnTriggerEnter(*w.r.body);
    Tick(0.2f);
    // The evolve offer is refused through the character controller, while the detect-area offer
    // has its own button handler.
    w.r.c().RewardedNoClick();
    Tick(1.f);
    ExpectFree(w);
}

// The reward adds a fixed 0.05 to the ring's scale each time: a ring at 1 would go to 1.05 and
// then 1.1. The second round shows that the offer can be taken again and that the gains add up.
TEST_F(OpenWorldOffersTest, DetectAreaRewardAddsToTheRingEachTimeAndWidensTheSight) {
    Roamer w = MakeRoamer(2);
    GameObject* panel = nullptr;
    auto* offer = Offer<UpgradeCharDetectArea>("DetectOffer", panel);
    offer->upgradeCharDetectAreaPanel = panel;
    Tick(0.05f);
    const float before = w.ring->transform()->localScale().x;

    // Without an ad controller, yes is no.
    offer->OnTriggerEnter(*w.r.body);
    Tick(0.6f);
    offer->OnClickYesUpgradeCharacterAreaButton();
    EXPECT_FALSE(panel->activeSelf());
    ExpectFree(w);
    EXPECT_FLOAT_EQ(w.ring->transform()->localScale().x, before);

    Ads();
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        offer->OnTriggerEnter(*w.r.body);
        Tick(0.6f);
        offer->OnClickYesUpgradeCharacterAreaButton();
        EXPECT_TRUE(panel->activeSelf());  // open until the reward
        Tick(1.5f);
        EXPECT_FALSE(panel->activeSelf());
        ExpectFree(w);
        const float now = w.ring->transform()->localScale().x;
        EXPECT_NEAR(now, before + 0.05f * static_cast<float>(i), 1e-4f);
        // The creature's sight radius is set to the ring's new scale itself, not raised by its own
        // step.
        EXPECT_NEAR(w.creatures->GetComponentInChildren<SphereCollider>()->radius, now, 1e-4f);
        Tick(1.f);  // the next rewarded ad loads
    }
}

// One offer is refused, then answered yes without an ad controller, then paid for with a watched
// ad. The three share one roamer, so each step also shows that the one before left the offer
// usable.
TEST_F(OpenWorldOffersTest, EvolveOfferNoClosesItAndAWatchedAdEvolvesTheRoamingForm) {
    Roamer w = MakeRoamer(2);
    GameObject* panel = nullptr;
    auto* evolve = Offer<UpgradeCharOpenWorld>("EvolveOffer", panel);
    evolve->upgradeCharPanel = panel;
    evolve->rewardRange = PlayerRig::Child(evolve->gameObject(), "Range");
    Tick(0.05f);

    evolve->OnTriggerEnter(*w.r.body);
    // Walking in registers the offer's object with the character controller, whose yes and no
    // handlers then act on it.
    EXPECT_EQ(w.r.c().panelsToDeactivate.get(), evolve->gameObject());
    EXPECT_TRUE(panel->activeSelf());
    Tick(0.6f);
    ExpectFrozen(w);
    w.r.c().RewardedNoClick();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(evolve->rewardRange->activeSelf());
    ExpectFree(w);

    // Without an ad controller yes does nothing; with one a watched ad pays.
    evolve->rewardRange->SetActive(true);
    evolve->OnTriggerEnter(*w.r.body);
    Tick(0.6f);
    w.r.c().RewardedYesClick();
    // Unlike the detect-area offer, a yes that cannot be paid leaves the panel open, so the player
    // can still answer.
    EXPECT_TRUE(panel->activeSelf());
    Ads();
    w.r.c().RewardedYesClick();
    Tick(1.5f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(evolve->rewardRange->activeSelf());
    ExpectFree(w);
    EXPECT_EQ(w.r.c().currentLevelCount, 3);
    EXPECT_EQ(w.r.c().currentInsect.get(), w.r.form(3));
    // Creatures that chase the player must be pointed at the new form, or they would go on
    // following the one it replaced.
    EXPECT_EQ(w.chaser->target.get(), w.r.form(3)->transform());
    Tick(0.1f);
    EXPECT_NEAR(w.r.form(3)->transform()->localScale().x, 1.7f, 1e-4f);
    EXPECT_EQ(w.r.c().detectAreaParticleSystem.get(),
              w.r.form(3)->GetComponentInChildren<ParticleSystem>());
}

}  // namespace
