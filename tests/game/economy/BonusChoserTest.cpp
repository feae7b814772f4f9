/*
 * Checks the bonus wheel, whose swinging needle picks a multiplier for the skulls collected in a
 * level. The needle trigger finds the segment beneath it, the chooser reads that segment's text
 * and updates the offer, and StopAnimation fixes the offer and asks for a rewarded ad. AddCash
 * pays once and flies the coin images. The first tests drive the wheel without an ad controller
 * and call AddCash directly; the last two go through the ad simulation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/ads/AdController.h"
#include "game/economy/BonusChoser.h"
#include "game/economy/BonusNeedleTrigger.h"
#include "tests/game/ads/AdsFixture.h"
#include "tests/game/economy/EconomyFixture.h"

using CharacterController3::CharacterController;

namespace {

// The wheel from its prefab on a screen canvas, after a level that collected `skulls`.
struct Wheel {
    GameObject* root = nullptr;
    BonusChoser* chooser = nullptr;
    BonusNeedleTrigger* needle = nullptr;
    TweenAnimation* sweep = nullptr;
    std::vector<GameObject*> segments;

    static Wheel Make(int skulls) {
        RegisterAllTypes(Registry::Get());
        auto* insect = FindObjectOfType<CharacterController>(true);
        if (!insect) {
            GameObject* player = GameObject::Create("Player");
            player->SetActive(false);
            insect = player->AddComponent<CharacterController>();
            player->SetActive(true);
            Debug::SetLogEnabled(true);  // the insect switched it off
        }
        // Set before the wheel is created, because the chooser takes its CollectedCoin from this
        // count.
        insect->totallCollection = skulls;

        Wheel w;
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>()->Apply();
        w.root = Instantiate(Resources::Load("UI/BonusChooser"), canvas->transform());
        Transform* needle = w.root->transform()->Find("Wheel/Hub/Needle");
        w.chooser = needle->gameObject()->GetComponent<BonusChoser>();
        w.needle = needle->gameObject()->GetComponent<BonusNeedleTrigger>();
        w.sweep = needle->gameObject()->GetComponent<TweenAnimation>();
        for (Transform* s : w.root->transform()->Find("Wheel/Hub/Segments")->children())
            w.segments.push_back(s->gameObject());
        return w;
    }
    // Holds the needle at an angle (degrees, + to the left) for a frame.
    void Point(float degrees) {
        // A running sweep would turn the needle away again during the frame, so it is paused
        // before the angle is set. The frame is needed for the trigger to notice the new segment.
        sweep->Pause();
        needle->transform()->SetLocalRotation(Quaternion::Euler(0.f, 0.f, degrees));
        Engine::Get().Tick(1.f / 60.f);
    }
    float Scale(int segment) const { return segments[segment]->transform()->localScale().x; }
};

struct BonusChoserTest : EconomyTest {};

TEST_F(BonusChoserTest, NeedleTakesTheMultiplierOfTheSegmentUnderIt) {
    Wheel w = Wheel::Make(7);
    Frames(1);
    ASSERT_NE(w.chooser, nullptr);
    ASSERT_EQ(w.segments.size(), 5u);
    EXPECT_EQ(w.chooser->CollectedCoin, 7);

    struct Case {
        float angle;
        int segment, multiplier;
    };
    // Segments run from left to right with the multipliers 2, 3, 5, 3, 2, and positive angles lie
    // to the left. At 40 degrees the needle is on segment 1, so seven skulls offer 21.
    const Case cases[] = {
        {75.f, 0, 2},  {50.f, 0, 2},  {40.f, 1, 3},  {16.f, 1, 3},  {0.f, 2, 5},
        {-14.f, 2, 5}, {-20.f, 3, 3}, {-50.f, 4, 2}, {-75.f, 4, 2},
    };
    Text* offer = w.root->transform()->Find("Offer/Amount")->gameObject()->GetComponent<Text>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        w.Point(c.angle);
        EXPECT_EQ(w.chooser->value, c.multiplier);
        EXPECT_EQ(w.chooser->curvalue, 7 * c.multiplier);
        EXPECT_EQ(offer->text, std::to_string(7 * c.multiplier));
    }

    // The segment under the needle lights up; the one it left is put back.
    w.Point(0.f);
    // The highlight grows over several frames, while the segment that is left must be back at
    // scale 1 within the single frame of the next Point.
    Frames(20);
    EXPECT_GT(w.Scale(2), 1.05f);
    w.Point(40.f);
    EXPECT_FLOAT_EQ(w.Scale(2), 1.f);
}

TEST_F(BonusChoserTest, SweepingNeedleVisitsEverySegment) {
    Wheel w = Wheel::Make(1);
    std::vector<int> seen;
    // The segment names end in their index, so the last character gives the position.
    w.needle->onEnter += [&](GameObject* s) { seen.push_back(s->name.back() - '0'); };
    Frames(70);  // a little more than one sweep from left to right
    // The exact list rules out both a skipped segment and one entered twice during the sweep.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(BonusChoserTest, MultiplierTextMustBeAPlainWholeNumber) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Spaces around the number are accepted and so is zero. Signs, fractions and extra letters are
    // refused, and 99999999999 is refused because it does not fit an int.
    const Case cases[] = {
        {"5", true, 5},   {" 12 ", true, 12}, {"0", true, 0},
        {"x2", false, 0}, {"2.5", false, 0},  {"", false, 0},
        {"-3", false, 0}, {"3x", false, 0},   {"99999999999", false, 0},
    };
    for (const Case& c : cases) {
        int v = 0;
        EXPECT_EQ(BonusChoser::ParseMultiplier(c.text, v), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }

    // On the wheel a bad segment keeps the last good multiplier and says why.
    Wheel w = Wheel::Make(4);
    w.segments[1]->transform()->Find("Multiplier")->gameObject()->GetComponent<Text>()->text = "x3";
    // The needle visits the x5 segment first, so there is a good multiplier to keep when it
    // reaches the broken one: 4 skulls times 5 stay at 20.
    w.Point(0.f);
    w.Point(40.f);
    EXPECT_EQ(w.chooser->value, 5);
    EXPECT_EQ(w.chooser->curvalue, 20);
    EXPECT_TRUE(Logged("carries no whole number"));
}

TEST_F(BonusChoserTest, PayingTwiceIsRefused) {
    Loaded s = Load();
    Wheel w = Wheel::Make(6);
    w.Point(0.f);  // x5: 30
    // A known balance makes the sum exact: 2 plus the offer of 30 gives 32, and a second payment
    // would give 62.
    CoinsManager::SetCoins(2);
    w.chooser->StopAnimation();  // no ad controller here: nothing is asked, nothing paid
    EXPECT_EQ(s.coins->CollectionValue, 30);
    // With the trigger off, no other segment can change the multiplier after the needle was
    // stopped.
    EXPECT_FALSE(w.needle->enabled());
    EXPECT_EQ(CoinsManager::Coins(), 2);

    w.chooser->AddCash();
    w.chooser->AddCash();
    EXPECT_EQ(CoinsManager::Coins(), 32);
    // The balance now covers both upgrades, and the buttons know it.
    EXPECT_TRUE(s.charBuy->activeSelf());
    EXPECT_TRUE(s.speedBuy->activeSelf());
}

TEST_F(BonusChoserTest, CoinBurstFliesEveryImageAndPutsThemBack) {
    Wheel w = Wheel::Make(1);
    // Content may give the burst more than three images: the extra ones fly too.
    for (int i = 0; i < 2; ++i) {
        // Starts hidden, so that an extra image seen later was switched on by the burst.
        GameObject* extra = GameObject::Create("ExtraCash");
        extra->SetActive(false);
        w.chooser->AnimateCashOnVRewardedVideo.push_back(Ref<Image>(extra->AddComponent<Image>()));
    }
    Frames(1);
    std::vector<GameObject*> cash;
    for (const Ref<Image>& i : w.chooser->AnimateCashOnVRewardedVideo)
        cash.push_back(i->gameObject());
    ASSERT_EQ(cash.size(), 5u);
    // Read before the burst starts, as the place to which every image must return.
    const Vector3 home = w.chooser->cashInitialPos->position();
    w.chooser->AddCash();
    Frames(1);
    EXPECT_FALSE(cash[0]->activeSelf()) << "the first lands at once";
    EXPECT_TRUE(cash[1]->activeSelf());
    EXPECT_TRUE(cash[2]->activeSelf());
    Frames(20);  // 0.33 s
    EXPECT_FALSE(cash[1]->activeSelf());
    EXPECT_TRUE(cash[2]->activeSelf());
    // The images leave one after another, so at this moment the earlier ones have landed and the
    // two extras are in flight.
    Frames(12);  // 0.53 s: the set three are home, the extra ones still on their way
    EXPECT_FALSE(cash[2]->activeSelf());
    EXPECT_TRUE(cash[3]->activeSelf());
    EXPECT_TRUE(cash[4]->activeSelf());
    Frames(40);  // 1.2 s
    // Hidden and back at the start position, the images are ready for another burst.
    for (GameObject* c : cash) {
        EXPECT_FALSE(c->activeSelf());
        EXPECT_LT(Vector3::Distance(c->transform()->position(), home), 0.01f);
    }
}

// With the ad simulation: the claim pays through a watched rewarded ad, once.
struct BonusRewardTest : AdsFixture {
    void TearDown() override {
        AdsFixture::TearDown();
        // Stored settings are cleared and logging is switched on again, because creating the
        // insect turns it off for the tests that follow too.
        PlayerPrefs::DeleteAll();
        Debug::SetLogEnabled(true);
    }
};

TEST_F(BonusRewardTest, ClaimPaysTheOfferOnceThroughAWatchedAd) {
    GameObject::Create("AdController")->AddComponent<AdController>();
    Tick(0.5f);
    GameObject* coinsGo = GameObject::Create("Coins");
    // The object stays inactive until maxCoins is set, so the manager becomes active with that
    // value in place.
    coinsGo->SetActive(false);
    coinsGo->AddComponent<CoinsManager>()->maxCoins = 0;
    coinsGo->SetActive(true);
    Wheel w = Wheel::Make(4);
    w.Point(-20.f);  // x3: 12
    const int start = CoinsManager::Coins();

    // Closing the ad early must leave the offer open, so the same wheel can be claimed again below
    // and pay 4 times 3, which is 12.
    sim().policy().viewer = AdViewerAction::CloseEarly;
    w.chooser->StopAnimation();
    Tick(3.f);
    EXPECT_EQ(CoinsManager::Coins(), start) << "a skipped ad pays nothing";
    // The needle stays stopped on its segment.
    EXPECT_EQ(w.chooser->value, 3);

    sim().policy().viewer = AdViewerAction::Watch;
    w.chooser->StopAnimation();  // the player tries again
    Tick(3.f);
    EXPECT_EQ(CoinsManager::Coins(), start + 12);

    // Comparing the number of show requests proves that a paid offer does not even ask for another
    // ad; the balance alone would not tell.
    int shown = Requests("mediation.rewarded.show");
    w.chooser->StopAnimation();
    Tick(3.f);
    EXPECT_EQ(Requests("mediation.rewarded.show"), shown) << "the offer is spent";
    EXPECT_EQ(CoinsManager::Coins(), start + 12);
}

TEST_F(BonusRewardTest, RewardArrivingAfterTheWheelIsGonePaysNothing) {
    GameObject::Create("AdController")->AddComponent<AdController>();
    Tick(0.5f);
    Wheel w = Wheel::Make(4);
    w.Point(0.f);
    const int start = CoinsManager::Coins();
    w.chooser->StopAnimation();
    // The wheel is destroyed after the ad was requested and before its result arrives, so the
    // reward callback runs without its chooser and must neither pay nor touch it.
    Destroy(w.root);
    Tick(3.f);
    EXPECT_EQ(CoinsManager::Coins(), start);
}

}  // namespace
