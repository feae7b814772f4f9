/*
 * Checks the two upgrade tracks, the insect's form and its speed, from the first launch to the
 * last step. A test loads a small scene, sets a balance, calls the manager's purchase methods
 * directly and then compares the stored values, the labels and buttons, and the insect itself. The
 * store and the engine are separate state: Engine::Reset alone imitates a new scene load, while
 * tests that loop over cases also clear PlayerPrefs so that each case is a first launch.
 * Subscriptions to the static events are made after Load, since a reset drops them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/game/economy/EconomyFixture.h"

using CharacterController3::CharacterController;

namespace {

struct UpgardeManagerTest : EconomyTest {
    // Everything a purchase can touch in the store.
    static std::map<std::string, std::string> Stored() {
        // Values are kept as text so that integers and floats fit one map and two snapshots
        // compare with a single ==. The default of -999 keeps a missing key distinct from a stored
        // 0.
        std::map<std::string, std::string> m;
        for (std::string k :
             {"Coin", "UpgardePrice", "UpgardeCount", "StartGame1", "UpgradeFactorOfCharacternew"})
            m[k] = std::to_string(PlayerPrefs::GetInt(k, -999));
        m["level"] = std::to_string(PlayerPrefs::GetInt(CharacterController::LevelKey(), -999));
        m["speedLevel"] =
            std::to_string(PlayerPrefs::GetInt(UpgardeManager::SpeedLevelKey(), -999));
        m["speed"] = std::to_string(PlayerPrefs::GetFloat(UpgardeManager::SpeedKey(), -999.f));
        return m;
    }
};

TEST_F(UpgardeManagerTest, FirstLaunchSeedsTheStoreAndTheTrackSpeed) {
    Loaded s = Load();
    EXPECT_EQ(PlayerPrefs::GetInt("StartGame1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("UpgradeFactorOfCharacternew"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("UpgardePrice"), 10);
    EXPECT_EQ(PlayerPrefs::GetInt("UpgardeCount"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(UpgardeManager::SpeedLevelKey()), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(UpgardeManager::SpeedKey()), 8.f);
    EXPECT_FLOAT_EQ(s.follower->speed(), 8.f);
    // Only the field changes, not the stored speed, so the 13 expected below can come only from
    // the manager's live value and not from the 8 in the store.
    s.up->speed = 13.f;  // a booster raises it in memory; the insect reads the live value
    ASSERT_NE(s.cc, nullptr);
    s.cc->StartOnNormalPathClampBehaviours();
    EXPECT_FLOAT_EQ(s.follower->followSpeed, 13.f);

    EXPECT_EQ(s.price->text, "10");
    EXPECT_EQ(s.level->text, "1");
    EXPECT_EQ(s.speedPriceText->text, "15");
    EXPECT_EQ(s.speedLevelText->text, "1");
    // The starting gift of 15 covers both.
    EXPECT_TRUE(s.charBuy->activeSelf());
    EXPECT_FALSE(s.charAd->activeSelf());
    EXPECT_TRUE(s.speedBuy->activeSelf());
    EXPECT_FALSE(s.speedAd->activeSelf());
}

TEST_F(UpgardeManagerTest, InsectWakingFirstStillPricesTheFirstForm) {
    // Reverses the wake order of the insect and the manager. The price must be seeded as 10 here
    // too, because a price of 0 would be met by any balance.
    Load(8, /*controllerFirst=*/true);
    EXPECT_EQ(PlayerPrefs::GetInt(CharacterController::LevelKey()), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("UpgardePrice"), 10) << "the first upgrades would be free";
}

TEST_F(UpgardeManagerTest, CharacterPriceStepsByFactor) {
    struct Case {
        // Purchases counted before the price goes up. With 2, the second purchase at 10 brings the
        // count to 2, which resets it to 0 and lifts the price to 15. From form 6 on, each
        // purchase adds 5 and the count stands still. With 5, the fifth purchase already reaches
        // form 6, so the count stays at 5 instead of going back to 0.
        int factor;
        std::vector<int> paid;    // for the upgrades to forms 2..8
        std::vector<int> counts;  // UpgardeCount after each
    };
    const Case cases[] = {
        {2, {10, 10, 15, 15, 20, 25, 30}, {1, 0, 1, 0, 1, 1, 1}},
        // The larva stage or boss won: five cheap steps, then +5 each from form 6.
        {5, {10, 10, 10, 10, 10, 15, 20}, {1, 2, 3, 4, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        // Reset the engine, empty the store, then load: in this order each case starts from form 1
        // at price 10 rather than from the previous case's progress.
        Engine::Reset();
        PlayerPrefs::DeleteAll();
        Loaded s = Load();
        // Set after Load, because a first launch seeds the factor with 2.
        UpgardeManager::SetUpgradeFactorOfCharacter(c.factor);
        std::vector<int> raised;
        UpgardeManager::onCharacterUpGrade += [&](int index) { raised.push_back(index); };
        std::vector<int> paid, counts;
        for (int form = 2; form <= 8; ++form) {
            // Refilled before each purchase, so the difference from 1000 is the price of this one
            // alone: 990 left means 10 paid.
            CoinsManager::SetCoins(1000);
            s.up->UpgardeCharcter();
            paid.push_back(1000 - CoinsManager::Coins());
            counts.push_back(UpgardeManager::UpgardeCount());
            EXPECT_EQ(s.cc->currentLevelCount, form);
            EXPECT_EQ(s.price->text, std::to_string(UpgardeManager::UpgardePrice()));
        }
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(counts, c.counts);
        // The event carries the zero-based form index, so buying form 2 raises 1 and buying form 8
        // raises 7.
        EXPECT_EQ(raised, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    }
}

TEST_F(UpgardeManagerTest, PurchaseEvolvesTheInsectAndSwapsTheButtons) {
    Loaded s = Load();
    s.up->UpgardeCharcter();  // 15 coins, price 10

    // The gift of 15 less the price of 10. The next form still costs 10, because one purchase does
    // not reach the factor of 2.
    EXPECT_EQ(CoinsManager::Coins(), 5);
    EXPECT_EQ(PlayerPrefs::GetInt(CharacterController::LevelKey()), 2);
    EXPECT_EQ(s.cc->currentLevel, 2);
    EXPECT_EQ(s.level->text, "2");
    EXPECT_TRUE(s.forms[1]->activeSelf());
    EXPECT_FALSE(s.forms[0]->activeSelf());
    EXPECT_FALSE(s.hand->activeSelf());
    // 5 coins buy neither: both pairs show their ad button.
    EXPECT_TRUE(s.charAd->activeSelf());
    EXPECT_FALSE(s.charBuy->activeSelf());
    EXPECT_TRUE(s.speedAd->activeSelf());
    EXPECT_FALSE(s.speedBuy->activeSelf());
}

TEST_F(UpgardeManagerTest, TooFewCoinsChangesNothing) {
    struct Case {
        const char* what;
        // One coin below the starting price: 9 against 10 for the form, 14 against 15 for the
        // speed.
        int balance;
        void (UpgardeManager::*press)();
    };
    const Case cases[] = {
        {"character", 9, &UpgardeManager::UpgardeCharcter},
        {"speed", 14, &UpgardeManager::UpgardeSpeed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        PlayerPrefs::DeleteAll();
        Loaded s = Load();
        CoinsManager::SetCoins(c.balance);
        // Taken after SetCoins, because the snapshot includes the balance and would otherwise
        // differ before the press.
        auto before = Stored();
        int raised = 0;
        UpgardeManager::onCharacterUpGrade += [&](int) { ++raised; };
        (s.up->*c.press)();
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(raised, 0);
        // The hand goes away after a purchase, so its presence shows that the refused press
        // stopped before that step.
        EXPECT_TRUE(s.hand->activeSelf());
        EXPECT_EQ(s.cc->currentLevelCount, 1);
        EXPECT_FLOAT_EQ(s.up->speed, 8.f);
        EXPECT_FLOAT_EQ(s.follower->speed(), 8.f);
    }
}

TEST_F(UpgardeManagerTest, LastFormLogsFinalUpAndTakesNoCoins) {
    // Written before Load so that the insect wakes at form 3, the last one in a scene of three
    // forms.
    PlayerPrefs::SetInt(CharacterController::LevelKey(), 3);
    PlayerPrefs::SetInt("UpgardePrice", 40);
    Loaded s = Load(3);
    // Enough for a price of 40, so the missing next form is what stops the purchase, not the
    // balance.
    CoinsManager::SetCoins(100);
    auto before = Stored();
    int raised = 0;
    UpgardeManager::onCharacterUpGrade += [&](int) { ++raised; };

    s.up->UpgardeCharcter();
    EXPECT_TRUE(Logged("FinalUp"));
    // Unlike a press with too few coins, a press at the last form does hide the hand, although
    // nothing is bought.
    EXPECT_FALSE(s.hand->activeSelf());
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(s.cc->currentLevelCount, 3);
    EXPECT_EQ(raised, 0);
}

TEST_F(UpgardeManagerTest, SpeedButtonsSwapAtFifteenWhateverThePrice) {
    struct Case {
        // The price and the button swap are independent: the swap compares the balance with 15,
        // the purchase compares it with speedPrice. At price 10 and balance 12 the ad button shows
        // since 12 < 15, yet the direct call buys and leaves 2 coins.
        int speedPrice, balance;
        bool adShown, buys;
    };
    const Case cases[] = {
        {15, 14, true, false},  {15, 15, false, true},
        {25, 15, false, false},  // the buy button shows, but the price is not met
        {25, 25, false, true},  {10, 12, true, true},  // the ad shows, yet the price is met
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speedPrice << " / " << c.balance);
        Engine::Reset();
        PlayerPrefs::DeleteAll();
        Loaded s = Load(8, false, [&](Loaded& l) { l.up->speedPrice = c.speedPrice; });
        CoinsManager::SetCoins(c.balance);
        // Called by hand to bring the buttons in line with the balance just set; they are checked
        // before the purchase, which changes the balance again.
        s.up->InitialCash();
        EXPECT_EQ(s.speedAd->activeSelf(), c.adShown);
        EXPECT_EQ(s.speedBuy->activeSelf(), !c.adShown);
        s.up->UpgardeSpeed();
        EXPECT_EQ(s.up->speedLevel, c.buys ? 2 : 1);
        EXPECT_EQ(CoinsManager::Coins(), c.buys ? c.balance - c.speedPrice : c.balance);
    }
}

TEST_F(UpgardeManagerTest, SpeedRisesInStepsAndStopsAtTen) {
    Loaded s = Load();
    CoinsManager::SetCoins(1000);
    s.up->UpgardeSpeed();
    EXPECT_NEAR(s.up->speed, 8.15f, 1e-5f);
    EXPECT_NEAR(s.follower->speed(), 8.15f, 1e-5f);
    EXPECT_EQ(PlayerPrefs::GetInt(UpgardeManager::SpeedLevelKey()), 2);
    EXPECT_NEAR(PlayerPrefs::GetFloat(UpgardeManager::SpeedKey()), 8.15f, 1e-5f);
    EXPECT_EQ(s.speedLevelText->text, "2");
    EXPECT_EQ(CoinsManager::Coins(), 985);

    // Steps of 0.15 from 8 never land on 10.0 exactly; the top must still hold.
    for (int i = 0; i < 40; ++i)
        s.up->UpgardeSpeed();
    // Exact comparison works here because the top is a fixed value; the steps below it are rounded
    // sums and need EXPECT_NEAR.
    EXPECT_EQ(s.up->speed, 10.f);
    EXPECT_EQ(s.up->speedLevel, 15);
    // The speed price stays at 15 on every step, so 14 purchases cost 210 and leave 790.
    EXPECT_EQ(CoinsManager::Coins(), 1000 - 14 * 15);
    EXPECT_EQ(PlayerPrefs::GetFloat(UpgardeManager::SpeedKey()), 10.f);
    EXPECT_EQ(s.follower->speed(), 10.f);
}

TEST_F(UpgardeManagerTest, StoredProgressReadsBackAfterAReload) {
    Loaded s = Load();
    CoinsManager::SetCoins(1000);
    // Two purchases at 10 complete one round of the factor, so the store holds form 3, price 15
    // and count 0 when the scene ends.
    s.up->UpgardeCharcter();
    s.up->UpgardeCharcter();
    s.up->UpgardeSpeed();
    s.up->UpgardeSpeed();
    int heard = 0;
    UpgardeManager::onCharacterUpGrade += [&](int) { ++heard; };

    Engine::Reset();  // the next scene load: the store stays
    EXPECT_FALSE(UpgardeManager::instace);
    // Raised directly on the static event, which outlives the scene, to show that the lambda above
    // is no longer attached.
    UpgardeManager::onCharacterUpGrade.Invoke(0);
    EXPECT_EQ(heard, 0) << "the old scene's subscribers were dropped";

    Loaded t = Load();
    EXPECT_EQ(t.cc->currentLevelCount, 3);
    EXPECT_EQ(t.level->text, "3");
    // A price of 10 here would mean that the second load had seeded the store again over the saved
    // progress.
    EXPECT_EQ(t.price->text, "15");
    EXPECT_EQ(UpgardeManager::UpgardeCount(), 0);
    EXPECT_EQ(t.up->speedLevel, 3);
    EXPECT_NEAR(t.up->speed, 8.3f, 1e-5f);
    EXPECT_NEAR(t.follower->speed(), 8.3f, 1e-5f);
    EXPECT_EQ(t.speedLevelText->text, "3");
    EXPECT_EQ(PlayerPrefs::GetInt("StartGame1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("UpgradeFactorOfCharacternew"), 2);
    int coins = CoinsManager::Coins();
    // Buys once more to prove that the reloaded price is what gets charged, not just what the
    // label shows.
    t.up->UpgardeCharcter();
    EXPECT_EQ(coins - CoinsManager::Coins(), 15);
}

TEST_F(UpgardeManagerTest, GalleryChoiceSetsTheFormForFree) {
    Event<int>& gallery = GalarySystem::GalaryManager::onCharacterUpdate;
    Loaded s = Load();
    std::vector<int> raised;
    UpgardeManager::onCharacterUpGrade += [&](int index) { raised.push_back(index); };
    int coins = CoinsManager::Coins();

    // The argument is a zero-based index. The price step looks at the form worn before the change,
    // so a jump from form 1 to form 6 adds nothing, while the later step down from form 6 does add
    // 5.
    gallery.Invoke(5);  // form 6, priced with the level before (1): unchanged
    EXPECT_EQ(s.cc->currentLevelCount, 6);
    EXPECT_EQ(PlayerPrefs::GetInt(CharacterController::LevelKey()), 6);
    EXPECT_TRUE(s.forms[5]->activeSelf());
    EXPECT_EQ(UpgardeManager::UpgardePrice(), 10);
    gallery.Invoke(2);  // back to form 3, priced at form 6: +5
    EXPECT_EQ(s.cc->currentLevelCount, 3);
    EXPECT_EQ(UpgardeManager::UpgardePrice(), 15);
    EXPECT_EQ(UpgardeManager::UpgardeCount(), 0);
    EXPECT_EQ(CoinsManager::Coins(), coins);

    // With eight forms the valid indexes are 0 to 7, so these are the first values outside each
    // end. They must change neither the form nor the price and raise no event.
    for (int bad : {-1, 8}) {
        gallery.Invoke(bad);
        EXPECT_EQ(s.cc->currentLevelCount, 3) << bad;
    }
    EXPECT_EQ(raised, (std::vector<int>{5, 2}));
    EXPECT_EQ(UpgardeManager::UpgardePrice(), 15);
}

}  // namespace
