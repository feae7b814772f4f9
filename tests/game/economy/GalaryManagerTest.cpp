/*
 * Follows purchases in the gallery of forms and head gear from a tile press to the stored flags,
 * the coin balance, the models worn and the events reported. A typical test loads a gallery, opens
 * the panel so that the tiles wire their buttons, invokes a click and reads the store and the
 * scene. The store outlives Reload, so a second LoadGallery shows what the next start restores.
 * Ads take simulated time, and their rewards are checked after Seconds has passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/economy/GalleryFixture.h"

using CharacterController3::CharacterController;

namespace {

struct GalaryManagerTest : GalleryTest {
    // Opens the panel, which wakes the tiles and wires their buttons, as the player's first
    // press on the gallery button does.
    static void Open(Gallery& s) {
        s.g->OpenGalary();
        Frames(1);
    }
    // Head gear sits in the second tab, whose tiles wake when it is first shown.
    static void OpenGear(Gallery& s) {
        // Opening comes first: the gear tiles sit inside the panel and cannot wake while it is
        // hidden. The extra frame after the tab switch lets them start.
        Open(s);
        s.g->SpecialItemContent();
        Frames(1);
    }
    // Calls the handler directly and does not ask whether the button is interactable. The ad test
    // relies on this to press form tile 4, which is still locked at that point; tests of locking
    // must look at interactable themselves.
    static void Press(const Tile& t) { t.button->onClick.Invoke(); }
    // Takes the form counted from zero and returns its one active item, or null when nothing is
    // worn. Two active items at once fail the test.
    static GameObject* WornGear(const Gallery& s, int form) {
        GameObject* shown = nullptr;
        for (const Ref<GameObject>& g : s.worn[static_cast<size_t>(form)]->items) {
            if (g->activeSelf()) {
                EXPECT_EQ(shown, nullptr) << "two items worn at once";
                shown = g.get();
            }
        }
        return shown;
    }
};

TEST_F(GalaryManagerTest, FirstStartSeedsTheStoreAndShowsWhatCanBeBought) {
    Gallery s = LoadGallery();
    EXPECT_EQ(Stored("GameStart"), 1);
    // The amount the first free-cash claim will pay; the label shows the same number.
    EXPECT_EQ(Stored("PurchesCash"), 20);
    EXPECT_EQ(Stored("TotalSpecialItemUnlock"), 1);
    EXPECT_EQ(s.cash->text, "20");
    // Special tile 0 (no item) is worn and selectable; the rest stay locked.
    EXPECT_EQ(Stored("Gear0"), 1);
    EXPECT_FALSE(s.items[0].lock->activeSelf());
    EXPECT_TRUE(s.items[0].button->interactable);
    for (int i = 1; i <= kHeadGear; ++i) {
        EXPECT_TRUE(s.items[i].lock->activeSelf()) << i;
        EXPECT_FALSE(s.items[i].button->interactable) << i;
    }
    // Form 1 is current and framed; three forms beyond it are open to buy.
    EXPECT_EQ(s.g->currentGalaryItem.get(), s.forms[0].item);
    EXPECT_TRUE(s.forms[0].frame->activeSelf());
    // Keys and levels count from one while tile indices count from zero, so "Form1" belongs to
    // tile 0.
    EXPECT_EQ(Stored("Form1"), 1);
    for (int i = 0; i < kForms; ++i) {
        // The reach is the current form plus three: with tile 0 current, tiles 0 to 3 are open and
        // tile 4 is the first locked one.
        EXPECT_EQ(s.forms[i].lock->activeSelf(), i > 3) << i;
        EXPECT_EQ(s.forms[i].button->interactable, i <= 3) << i;
    }
    EXPECT_EQ(s.preview->sprite, "insect_1");
    // The next form costs what the evolve button asks; later ones their catalogue price; an
    // ad tile shows its badge and no price.
    Open(s);
    EXPECT_EQ(s.forms[1].item->price, UpgardeManager::UpgardePrice());
    EXPECT_EQ(s.forms[1].price->text, std::to_string(UpgardeManager::UpgardePrice()));
    EXPECT_EQ(s.forms[2].price->text, "30");
    EXPECT_TRUE(s.forms[2].badge->gameObject()->activeSelf());
    EXPECT_EQ(s.forms[4].badge->sprite, "ad");
    EXPECT_FALSE(s.forms[4].price->gameObject()->activeSelf());
    EXPECT_FALSE(s.forms[0].badge->gameObject()->activeSelf());

    // A second start keeps what the player has.
    GalaryManager::SetPurchesCash(35);
    GalaryManager::SetTotalSpecialItemUnlock(3);
    Reload();
    Gallery again = LoadGallery();
    EXPECT_EQ(Stored("PurchesCash"), 35);
    EXPECT_EQ(again.cash->text, "35");
    EXPECT_EQ(Stored("TotalSpecialItemUnlock"), 3);
    // The total counts the "no item" tile as well: 3 opens tiles 0 to 2 and leaves tile 3 locked.
    EXPECT_TRUE(again.items[2].button->interactable);
    EXPECT_FALSE(again.items[3].button->interactable);
}

// Coins: too few change nothing; exactly the price buys, leaves 0 and is never charged again.
TEST_F(GalaryManagerTest, CashUnlockNeedsThePriceAndSpendsItOnce) {
    struct Case {
        bool form;  // a form tile (index 2, 30 coins), else head gear 1 (50 coins)
        int price;
    };
    for (Case c : {Case{true, 30}, Case{false, 50}}) {
        SCOPED_TRACE(c.form ? "form" : "head gear");
        Reload();
        // The store outlives Reload, so it is emptied here; otherwise the second case would begin
        // with the first one's purchase.
        PlayerPrefs::DeleteAll();
        // The event counts below are exact, so each case begins with none.
        AnalyticsSdk::Simulated().ClearEvents();
        Gallery s = LoadGallery();
        c.form ? Open(s) : OpenGear(s);
        const Tile& tile = c.form ? s.forms[2] : s.items[1];

        // One coin short, 29 of 30 or 49 of 50, must leave balance, ownership, form and worn item
        // untouched.
        CoinsManager::SetCoins(c.price - 1);
        Press(tile);
        EXPECT_EQ(CoinsManager::Coins(), c.price - 1);
        EXPECT_EQ(Stored(tile.item->Key()), 0);
        EXPECT_EQ(s.scene.cc->currentLevelCount, 1);
        EXPECT_EQ(GalaryManager::SpecialItemId(), 0);

        CoinsManager::SetCoins(c.price);
        Press(tile);
        EXPECT_EQ(CoinsManager::Coins(), 0);
        EXPECT_EQ(Stored(tile.item->Key()), 1);
        EXPECT_FALSE(tile.badge->gameObject()->activeSelf());
        if (c.form) {
            // Tile 2 stands for level 3; buying a form also switches to it and stores the level.
            EXPECT_EQ(s.scene.cc->currentLevelCount, 3);
            EXPECT_EQ(PlayerPrefs::GetInt(CharacterController::LevelKey()), 3);
            EXPECT_EQ(s.g->currentGalaryItem.get(), tile.item);
            EXPECT_TRUE(tile.frame->activeSelf());
            EXPECT_FALSE(s.forms[0].frame->activeSelf());
            // Three beyond the new form open up.
            EXPECT_TRUE(s.forms[5].button->interactable);
            EXPECT_FALSE(s.forms[6].button->interactable);
        } else {
            EXPECT_EQ(GalaryManager::SpecialItemId(), 1);
            EXPECT_EQ(GalaryManager::SpecialItemUnlock(), 1);
            // Item ids count from one because 0 means "no item", so id 1 is the first entry of the
            // row.
            EXPECT_EQ(WornGear(s, 0), s.worn[0]->items[0].get());
            EXPECT_EQ(s.preview->sprite, "gear_1");
            EXPECT_EQ(Reported("Reward_Store_Headgears"), 1u);
        }

        // The balance is filled up to the full price again, so that a second charge would be
        // possible and would show.
        CoinsManager::SetCoins(c.price);
        Press(tile);
        EXPECT_EQ(CoinsManager::Coins(), c.price) << "an owned tile was charged again";
    }
}

TEST_F(GalaryManagerTest, AdUnlockPaysOnlyOnAWatchedAd) {
    struct Case {
        bool form;  // form 5 (tile 4), else head gear 2
    };
    for (Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.form ? "form" : "head gear");
        Reload();
        PlayerPrefs::DeleteAll();
        // No ad controller: pressing an ad tile does nothing.
        Gallery bare = LoadGallery();
        // The tiles wire their buttons when they wake, so the right tab has to be shown before a
        // press can do anything.
        c.form ? Open(bare) : OpenGear(bare);
        Press(c.form ? bare.forms[4] : bare.items[2]);
        Seconds(2.f);
        // The keys of the tiles pressed: form tile 4 is "Form5", gear tile 2 is "Gear2".
        EXPECT_EQ(Stored(c.form ? "Form5" : "Gear2"), 0);

        Reload();
        // The store is not emptied between the two galleries, which works because the press
        // without ads bought nothing.
        MakeAds();
        Gallery s = LoadGallery();
        c.form ? Open(s) : OpenGear(s);
        const Tile& tile = c.form ? s.forms[4] : s.items[2];
        const int coins = CoinsManager::Coins();

        // The same tile is tried with a skipped ad first, so the purchase further down can only
        // come from the watched one.
        SetViewer(AdViewerAction::Skip);
        Press(tile);
        Seconds(3.f);
        EXPECT_EQ(Stored(tile.item->Key()), 0);
        EXPECT_EQ(s.scene.cc->currentLevelCount, 1);
        EXPECT_EQ(GalaryManager::SpecialItemId(), 0);

        SetViewer(AdViewerAction::Watch);
        Press(tile);
        // Checked before any time passes: the press starts the ad, and ownership has to wait for
        // its end.
        EXPECT_EQ(Stored(tile.item->Key()), 0) << "paid before the ad ran";
        Seconds(3.f);
        EXPECT_EQ(Stored(tile.item->Key()), 1);
        // An ad replaces the price, so the balance is the one recorded before both presses.
        EXPECT_EQ(CoinsManager::Coins(), coins);
        if (c.form) {
            EXPECT_EQ(s.scene.cc->currentLevelCount, 5);
        } else {
            EXPECT_EQ(GalaryManager::SpecialItemId(), 2);
            EXPECT_EQ(WornGear(s, 0), s.worn[0]->items[1].get());
        }
    }
}

TEST_F(GalaryManagerTest, FreeCashPaysTwentyThenFiveMorePerClaim) {
    MakeAds();
    Gallery s = LoadGallery();
    int coins = CoinsManager::Coins();
    // The first claim pays 20 and raises the next to 25, the second pays 25 and raises it to 30.
    // Store and label both hold the amount of the next claim.
    for (int paid : {20, 25}) {
        s.g->ShowRewardedVideo();
        Seconds(3.f);
        coins += paid;
        EXPECT_EQ(CoinsManager::Coins(), coins);
        EXPECT_EQ(Stored("PurchesCash"), paid + 5);
        EXPECT_EQ(s.cash->text, std::to_string(paid + 5));
    }
    EXPECT_EQ(Reported("Reward_Store_Cash"), 2u);
    SetViewer(AdViewerAction::Skip);
    s.g->ShowRewardedVideo();
    Seconds(3.f);
    EXPECT_EQ(CoinsManager::Coins(), coins);
    // A skipped ad neither pays nor raises the amount: it is still the 30 left by the second
    // claim.
    EXPECT_EQ(Stored("PurchesCash"), 30);

    // A damaged store never makes the free cash cost coins.
    SetViewer(AdViewerAction::Watch);
    // An amount of -500 is treated as the starting one, so the claim pays 20 and stores 25, as on
    // a first start.
    GalaryManager::SetPurchesCash(-500);
    s.g->ShowRewardedVideo();
    Seconds(3.f);
    EXPECT_EQ(CoinsManager::Coins(), coins + 20);
    EXPECT_EQ(Stored("PurchesCash"), 25);
}

TEST_F(GalaryManagerTest, APickedFormIsStoredAndTheNextLoadShowsIt) {
    Gallery s = LoadGallery();
    Open(s);
    // Setting the key is all that ownership takes, so the press below costs nothing even though
    // the form was never bought in this test.
    PlayerPrefs::SetInt("Form4", 1);  // bought earlier
    std::vector<int> upgrades;
    // The handler holds a reference to a local vector, while the event is static and outlives the
    // test. It has to be cleared before the vector goes out of scope.
    UpgardeManager::onCharacterUpGrade += [&upgrades](int i) { upgrades.push_back(i); };
    Press(s.forms[3]);
    EXPECT_EQ(PlayerPrefs::GetInt(CharacterController::LevelKey()), 4);
    EXPECT_TRUE(s.scene.forms[3]->activeSelf());
    // The current tile only replays its animation.
    Press(s.forms[3]);
    // Two presses, one entry: the second hit the tile that was already current. The event passes
    // the index counted from zero, so form 4 arrives as 3.
    EXPECT_EQ(upgrades, std::vector<int>{3});
    UpgardeManager::onCharacterUpGrade.Clear();

    Reload();
    Gallery next = LoadGallery();
    EXPECT_EQ(next.scene.cc->currentLevelCount, 4);
    // The restored level has to pick the model as well: form 4 is shown and form 1, the one a new
    // player starts with, is hidden.
    EXPECT_EQ(next.scene.cc->currentInsect.get(), next.scene.forms[3]);
    EXPECT_TRUE(next.scene.forms[3]->activeSelf());
    EXPECT_FALSE(next.scene.forms[0]->activeSelf());
    EXPECT_EQ(next.g->currentGalaryItem.get(), next.forms[3].item);
    EXPECT_TRUE(next.forms[3].frame->activeSelf());
    EXPECT_EQ(next.preview->sprite, "insect_4");
    // A form picked back down is free too.
    Open(next);
    Press(next.forms[0]);
    EXPECT_EQ(next.scene.cc->currentLevelCount, 1);
}

TEST_F(GalaryManagerTest, TheWornItemSurvivesAReloadFollowsEvolutionAndComesOffOnLeaving) {
    Gallery s = LoadGallery();
    OpenGear(s);
    // Exactly the price of head gear 1, so the press buys it and puts it on.
    CoinsManager::SetCoins(50);
    Press(s.items[1]);
    ASSERT_EQ(WornGear(s, 0), s.worn[0]->items[0].get());

    Reload();
    Gallery next = LoadGallery();
    EXPECT_EQ(GalaryManager::SpecialItemId(), 1);
    EXPECT_EQ(WornGear(next, 0), next.worn[0]->items[0].get());
    // The reload brings back the gallery's idea of the current tile too, not just the model on the
    // insect.
    EXPECT_EQ(next.g->currentSpecialItem.get(), next.items[1].item);

    // Evolving moves the item onto the new form.
    CoinsManager::SetCoins(100);
    // Evolves through the upgrade button's handler and not through a gallery tile, so the item has
    // to follow a change of form made elsewhere.
    next.scene.up->UpgardeCharcter();
    ASSERT_EQ(next.scene.cc->currentLevelCount, 2);
    EXPECT_EQ(WornGear(next, 1), next.worn[1]->items[0].get());

    // Picking "no item" takes it off.
    OpenGear(next);
    Press(next.items[0]);
    EXPECT_EQ(GalaryManager::SpecialItemId(), 0);
    EXPECT_EQ(WornGear(next, 1), nullptr);
    // The gear tab is in front, so with nothing worn there is no picture for the preview to show.
    EXPECT_FALSE(next.preview->gameObject()->activeSelf());
    Press(next.items[1]);  // owned: worn again for free
    EXPECT_EQ(WornGear(next, 1), next.worn[1]->items[0].get());

    GalaryManager::ResetSpecialItem();  // the player leaves for another area
    EXPECT_EQ(GalaryManager::SpecialItemUnlock(), 0);
    // Both the unlock value and the worn id go back to 0, while the "Gear1" flag checked below
    // keeps the purchase.
    EXPECT_EQ(GalaryManager::SpecialItemId(), 0);
    EXPECT_EQ(WornGear(next, 1), nullptr);
    EXPECT_EQ(Stored("Gear1"), 1) << "taking it off must not take the purchase away";
}

TEST_F(GalaryManagerTest, TheOfferUnlocksTheNextItemForAnAdUntilNoneAreLeft) {
    MakeAds();
    Gallery s = LoadGallery();
    // The total starts at 1, for the "no item" tile, so the first item on offer is gear 1.
    EXPECT_EQ(s.offerPicture->sprite, "gear_1");
    s.g->PlayAd();
    Seconds(3.f);
    EXPECT_EQ(Stored("Gear1"), 1);
    EXPECT_EQ(GalaryManager::SpecialItemId(), 1);
    // The reward moves the total from 1 to 2, which makes gear 2 the next to be offered.
    EXPECT_EQ(GalaryManager::TotalSpecialItemUnlock(), 2);
    // Once the ad has paid, the equip button takes the place of both the ad button and the
    // refusal.
    EXPECT_TRUE(s.offerEquip->activeSelf());
    EXPECT_FALSE(s.offerNoThanks->activeSelf());
    EXPECT_FALSE(s.offerAd->activeSelf());
    EXPECT_EQ(Reported("Reward_Headgears"), 1u);
    // Equipping puts the item on the model and closes the offer.
    s.g->EquipOfferedItem();
    EXPECT_EQ(WornGear(s, 0), s.worn[0]->items[0].get());
    EXPECT_FALSE(s.g->specialPopUpPanel->activeSelf());

    // Declined offers moved the counter past every item: the preview keeps its picture and a
    // late reward only reports.
    GalaryManager::SetTotalSpecialItemUnlock(kHeadGear + 1);
    // Hidden by hand, because the first reward left it showing; if the late reward brought it
    // back, the check below would see it.
    s.offerEquip->SetActive(false);
    s.g->PlayAd();
    Seconds(3.f);
    EXPECT_EQ(GalaryManager::TotalSpecialItemUnlock(), kHeadGear + 1);
    EXPECT_EQ(GalaryManager::SpecialItemId(), 1);
    EXPECT_EQ(s.offerPicture->sprite, "gear_1");
    EXPECT_FALSE(s.offerEquip->activeSelf());
    EXPECT_EQ(Reported("Reward_Headgears"), 2u);

    Reload();
    Gallery last = LoadGallery();
    EXPECT_EQ(last.offerPicture->sprite, "") << "no item left to offer";
    // Skipped items became selectable and are bought by their own payment method.
    EXPECT_TRUE(last.items[3].button->interactable);
    EXPECT_EQ(Stored("Gear3"), 0);
    OpenGear(last);
    // The exact price of gear 3, so the purchase leaves 0.
    CoinsManager::SetCoins(40);
    Press(last.items[3]);
    EXPECT_EQ(Stored("Gear3"), 1);
    EXPECT_EQ(CoinsManager::Coins(), 0);
}

TEST_F(GalaryManagerTest, ThePanelOpensClosesAndHidesAfterItsClosingTween) {
    Gallery s = LoadGallery();
    s.g->OpenGalary();
    EXPECT_TRUE(s.g->galaryPanel);
    EXPECT_TRUE(s.panel->activeSelf());
    Seconds(0.5f);
    // The same call opens and closes. The flag changes at once, while the object stays active
    // until the closing tween ends, so the two disagree in between.
    s.g->OpenGalary();
    EXPECT_FALSE(s.g->galaryPanel);
    EXPECT_TRUE(s.panel->activeSelf()) << "hidden before the closing tween ran";
    Seconds(0.5f);
    EXPECT_FALSE(s.panel->activeSelf());
    // Reopened before the close finished: stays open.
    s.g->OpenGalary();
    Seconds(0.1f);
    s.g->OpenGalary();
    s.g->OpenGalary();
    // Long enough for the interrupted close to have finished. If reopening left it running, its
    // end would hide the panel here.
    Seconds(0.5f);
    EXPECT_TRUE(s.panel->activeSelf());

    // No panel answers to index 1, so the call logs an error and the gallery stays open as it was.
    s.g->ActivePanel(1);
    EXPECT_TRUE(Logged("Wrong Panel Index "));
    EXPECT_TRUE(s.g->galaryPanel);
}

TEST_F(GalaryManagerTest, TabsSwapContentAndPreview) {
    Gallery s = LoadGallery();
    GameObject* forms = s.g->characterContent->gameObject();
    GameObject* gear = s.g->specialItemContent->gameObject();
    s.g->SpecialItemContent();
    EXPECT_FALSE(forms->activeSelf());
    EXPECT_TRUE(gear->activeSelf());
    EXPECT_EQ(s.g->specialItemSelectionButton->gameObject()->name, "GearTab");
    // The preview follows the tab: forms have a picture at once, gear has one only when an item is
    // worn.
    EXPECT_FALSE(s.preview->gameObject()->activeSelf()) << "nothing bought is worn";
    s.g->CharacterContent();
    EXPECT_TRUE(forms->activeSelf());
    EXPECT_FALSE(gear->activeSelf());
    EXPECT_TRUE(s.preview->gameObject()->activeSelf());
    s.g->SnapTo(3, 0);  // an empty tab: nowhere to go
    // Gives a scroll, had one been started, time to run its course; the check is that nothing goes
    // wrong meanwhile.
    Seconds(2.5f);
}

// A gallery with nothing wired but one bare tile: the errors are logged and every operation
// skips what is missing.
TEST_F(GalaryManagerTest, AnUnwiredPanelLogsAndCarriesOn) {
    GameObject* holder = GameObject::Create("Bare");
    // Kept asleep until the tile is in the list, because the manager checks its lists when it
    // starts.
    holder->SetActive(false);
    auto* g = holder->AddComponent<GalaryManager>();
    auto* tile = Child(holder, "Lonely")->AddComponent<GalaryItem>();
    g->characterItems.push_back(tile);
    holder->SetActive(true);
    Frames(1);
    EXPECT_TRUE(
        Logged("Fighter Data And Galary Items List Count Does Not Match !!!!! SAFE Retruning "));
    EXPECT_TRUE(Logged("Galary Button Not Assigned"));
    EXPECT_EQ(Stored("Lonely"), 1);  // the first form is always owned
    // Runs the public operations one after another on a manager whose references are unset. They
    // share one signature, so they can be called through member pointers.
    for (auto op : {&GalaryManager::OpenGalary, &GalaryManager::SpecialItemContent,
                    &GalaryManager::CharacterContent, &GalaryManager::ShowRewardedVideo,
                    &GalaryManager::PlayAd, &GalaryManager::UnlockItem, &GalaryManager::AddCash,
                    &GalaryManager::EquipOfferedItem, &GalaryManager::OnGameStart})
        (g->*op)();
    tile->OnClick();
    tile->OnItemClick();
    Seconds(2.5f);
    // The calls above add up to one payment of 20, the first free-cash amount. No starting 15 is
    // included, since granting it is the coins manager's work.
    EXPECT_EQ(CoinsManager::Coins(), 20) << "the free cash pays without a coins manager too";
}

TEST_F(GalaryManagerTest, SpecialItemShowsOneItemCountingFromOne) {
    GameObject* model = GameObject::Create("Model");
    auto* worn = model->AddComponent<GalarySystem::SpecialItem>();
    for (int i = 0; i < 3; ++i)
        worn->items.push_back(Child(model, "Item" + std::to_string(i)));
    // Takes index 3, so id 4 is within the list but has nothing to show.
    worn->items.push_back(nullptr);  // a slot left empty in content
    struct Case {
        int id;
        int shown;  // index in items, -1 none
    };
    // An id shows the entry one below it: 2 shows index 1 and 3 shows index 2. Ids of 0 or less,
    // or past the end, show nothing. One component goes through all the cases in turn, so each
    // call must also hide what the one before it showed.
    for (Case c : {Case{2, 1}, Case{1, 0}, Case{0, -1}, Case{3, 2}, Case{4, -1}, Case{99, -1},
                   Case{-3, -1}}) {
        SCOPED_TRACE(c.id);
        worn->SetItemOnCHaracter(c.id);
        // Stops at the three real items; the empty slot has no object to ask.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(worn->items[i]->activeSelf(), i == c.shown) << i;
    }
}

}  // namespace
