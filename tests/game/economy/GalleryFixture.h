/*
 * Builds a gallery scene that derived tests drive through plain pointers. SetUp puts the simulated
 * ad and analytics services on the engine; a test then calls LoadGallery, which hands the
 * economy's Load a callback that adds the gallery's objects and wires them into its manager. Tiles
 * and price profiles are appended in the same order, so one index means the same entry in the
 * returned lists, the manager's lists and its catalogues. To check what survives a restart, call
 * LoadGallery, act, call Reload and then LoadGallery again, because PlayerPrefs is left alone in
 * between. Tests that need the ad controller call MakeAds themselves.
 */
#pragma once
// The gallery built in code beside the economy's scene pieces: a panel with a row of form tiles
// and a row of head-gear tiles (each with its badge, picture, lock, frame, price and button),
// the insect's forms each wearing a SpecialItem, and on request the ad controller on the
// simulated SDKs with the analytics sender. One Load is one scene load over the stored state.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdController.h"
#include "game/ads/AdsIds.h"
#include "game/ads/AdsSystem.h"
#include "game/analytics/AnalyticsSystem.h"
#include "game/analytics/FirebaseConnection.h"
#include "game/economy/GalaryItem.h"
#include "game/economy/GalaryManager.h"
#include "game/economy/SpecialItem.h"
#include "game/flow/GameController.h"
#include "platform/ads/AdSimulationSystem.h"
#include "platform/ads/DateTime.h"
#include "platform/ads/MainThreadQueue.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/SimulatedAnalyticsSdk.h"
#include "tests/game/economy/EconomyFixture.h"

class GalleryTest : public EconomyTest {
protected:
    using GalaryManager = GalarySystem::GalaryManager;
    using GalaryItem = GalarySystem::GalaryItem;
    using PaymentMethod = GalarySystem::PaymentMethod;

    // Sizes the insect's forms, the form tiles and their profiles alike, so the three stay equal
    // in number.
    static constexpr int kForms = 8;
    // The tile row and its catalogue hold kHeadGear + 1 entries, 0 to 3, while a form carries only
    // the 3 wearable ones.
    static constexpr int kHeadGear = 3;  // wearable items; tile 0 is "no item"

    void SetUp() override {
        EconomyTest::SetUp();
        InstallServices();
        // Clearing happens here and not in Reload, so the fixture itself leaves the recorded
        // events alone when a test reloads, and Reported can count across scene loads.
        AnalyticsSdk::Simulated().ClearEvents();
    }
    void TearDown() override {
        EconomyTest::TearDown();
        Application::ResetState();
    }

    // A scene load: the engine starts afresh over the same store.
    static void Reload() {
        // The systems have to be added again after the reset. Pointers from an earlier Gallery
        // belong to the old scene, so take new ones from LoadGallery.
        Engine::Reset();
        InstallServices();
    }

    static void InstallServices() {
        Application::ResetState();
        Engine::Get().AddSystem(&TweenSystem::Instance());
        Engine::Get().AddSystem(&AdSimulationSystem::Instance());
        Engine::Get().AddSystem(&AnalyticsSystem::Instance());
        Engine::Get().AddSystem(&AdsSystem::Instance());
        MainThreadQueue::BindToCurrentThread();
        AdSimulationPolicy& p = AdSimulationSystem::Instance().policy();
        // Each install puts the viewer back to Watch, so a test that called SetViewer must call it
        // again after Reload.
        p.viewer = AdViewerAction::Watch;
        // Short delays in seconds: 0.05 is three frames at 60 a second, so a test waits only
        // briefly yet still passes through the pending state.
        p.initLatency = 0.05f;
        p.adDuration = 1.f;
        for (const char* f : {"mediation.interstitial", "mediation.rewarded", "mediation.banner"})
            p.Format(f).loadLatency = 0.05f;
    }

    static size_t Reported(const char* event) { return AnalyticsSdk::Simulated().CountOf(event); }

    // Direct pointers to the parts of one tile, the same objects its GalaryItem refers to, so a
    // test can check what the item did to them.
    struct Tile {
        GalaryItem* item = nullptr;
        Button* button = nullptr;
        Image *badge = nullptr, *picture = nullptr;
        GameObject *lock = nullptr, *frame = nullptr;
        Text* price = nullptr;
    };
    // Non-owning pointers into one loaded scene. Entry i of forms and of worn concerns form i + 1,
    // while entry i of items is head-gear id i.
    struct Gallery {
        GalaryManager* g = nullptr;
        std::vector<Tile> forms, items;
        Image* preview = nullptr;
        Text* cash = nullptr;
        GameObject *panel = nullptr, *window = nullptr;
        GameObject *offerEquip = nullptr, *offerNoThanks = nullptr, *offerAd = nullptr;
        Image* offerPicture = nullptr;
        Loaded scene;
        std::vector<GalarySystem::SpecialItem*> worn;  // by form
    };

    // Form tiles cost 30 coins each but the fifth, which an ad pays for; head gear: item 1 costs
    // 50, item 2 an ad, item 3 costs 40.
    static GalarySystem::InsectProfile FormProfile(int i) {
        GalarySystem::InsectProfile p;
        // Picture names count from 1 here but from 0 in ItemProfile: index 4 gives insect_5, the
        // form an ad pays for.
        p.insectPicture = "insect_" + std::to_string(i + 1);
        p.paymentMethod = i == 4 ? PaymentMethod::Ads : PaymentMethod::Cash;
        p.price = 30;
        p.cashSprite = "coin";
        p.adSprite = "ad";
        return p;
    }
    static GalarySystem::InsectProfile ItemProfile(int i) {
        GalarySystem::InsectProfile p;
        p.insectPicture = "gear_" + std::to_string(i);
        p.paymentMethod = i == 2 ? PaymentMethod::Ads : PaymentMethod::Cash;
        // The ad-paid item 2 falls into the last branch and so carries a price of 40 as well;
        // paymentMethod is what sets it apart from item 3.
        p.price = i == 0 ? 0 : (i == 1 ? 50 : 40);
        p.cashSprite = "coin";
        p.adSprite = "ad";
        return p;
    }

    static Tile MakeTile(GameObject* content, const std::string& name,
                         GalarySystem::StoreItemType type) {
        Tile t;
        GameObject* go = Child(content, name);
        t.item = go->AddComponent<GalaryItem>();
        t.item->storeItemType = type;
        t.button = go->AddComponent<Button>();
        // Starts disabled, so a test that finds the button interactable knows the gallery code
        // enabled it.
        t.button->interactable = false;
        t.item->selectionButton = t.button;
        // The chained assignments give the item and the returned Tile the same component.
        t.item->paymentSprite = t.badge = Child(go, "Badge")->AddComponent<Image>();
        t.item->characterImage = t.picture = Child(go, "Picture")->AddComponent<Image>();
        t.item->lockSprite = t.lock = Child(go, "Lock");
        t.item->outerCharacterImage = t.frame = Child(go, "Frame");
        t.frame->SetActive(false);
        t.item->cashPriceText = t.price = Child(go, "Price")->AddComponent<Text>();
        return t;
    }

    // One scene load: the economy's pieces, then the gallery and the analytics sender.
    Gallery LoadGallery() {
        Gallery out;
        // The callback runs inside Load, before its result is assigned, so the code in it must
        // read the scene from s; out.scene is not filled yet.
        out.scene = Load(kForms, /*controllerFirst=*/false, [&](Loaded& s) {
            // The gallery hangs under the parent of the coins object, which therefore must have
            // one.
            GameObject* root = s.coins->transform()->parent()->gameObject();
            for (GameObject* form : s.forms) {
                auto* worn = form->AddComponent<GalarySystem::SpecialItem>();
                // Gear1 lands at index 0, so head-gear id n is worn->items[n - 1], and id 0 has no
                // object.
                for (int i = 1; i <= kHeadGear; ++i)
                    worn->items.push_back(Child(form, "Gear" + std::to_string(i)));
                for (const Ref<GameObject>& g : worn->items)
                    g->SetActive(false);
                out.worn.push_back(worn);
            }
            Child(root, "Analytics")->AddComponent<FirebaseConnection>();
            GameObject* holder = Child(root, "Gallery");
            out.g = holder->AddComponent<GalaryManager>();
            out.panel = Child(holder, "MainGalary");
            out.panel->SetActive(false);
            Child(out.panel, "Backdrop");
            out.window = Child(out.panel, "Window");
            // Two tweens share the window and differ by id: "out" ends at (1, 1, 1) and "in" at
            // (0, 0, 1). With autoPlay off neither starts by itself, and each lasts 0.3 s, about
            // 18 frames.
            for (auto [id, end] : {std::pair{"out", 1.f}, std::pair{"in", 0.f}}) {
                auto* a = out.window->AddComponent<TweenAnimation>();
                a->id = id;
                a->endValue = Vector3(end, end, 1.f);
                a->duration = 0.3f;
                a->autoPlay = false;
            }
            GameObject* forms = Child(out.window, "CharacterContent");
            GameObject* items = Child(out.window, "SpecialContent");
            out.g->characterContent = forms->AddComponent<RectTransform>();
            out.g->specialItemContent = items->AddComponent<RectTransform>();
            for (int i = 0; i < kForms; ++i) {
                out.forms.push_back(MakeTile(forms, "Form" + std::to_string(i + 1),
                                             GalarySystem::StoreItemType::Character));
                out.g->characterItems.push_back(out.forms.back().item);
                out.g->galleryInsectData.insectPicture.push_back(FormProfile(i));
            }
            // Runs to kHeadGear inclusive because tile 0 stands for wearing nothing; stopping one
            // short would lose item 3.
            for (int i = 0; i <= kHeadGear; ++i) {
                out.items.push_back(MakeTile(items, "Gear" + std::to_string(i),
                                             GalarySystem::StoreItemType::SpecialItem));
                out.g->specialItems.push_back(out.items.back().item);
                out.g->specialInsectData.insectPicture.push_back(ItemProfile(i));
            }
            out.g->selectedCharacter = out.preview =
                Child(out.window, "Preview")->AddComponent<Image>();
            out.g->purchesCashText = out.cash = Child(out.window, "FreeCash")->AddComponent<Text>();
            out.g->main_galary = out.panel;
            out.g->galaryButton = Child(root, "GalleryButton")->AddComponent<Button>();
            out.g->charcaterSelectionButton = Child(out.window, "FormsTab")->AddComponent<Button>();
            out.g->specialItemSelectionButton =
                Child(out.window, "GearTab")->AddComponent<Button>();
            GameObject* offer = Child(root, "Offer");
            out.g->specialPopUpItem = out.offerPicture =
                Child(offer, "Picture")->AddComponent<Image>();
            out.g->Equip = out.offerEquip = Child(offer, "Equip");
            // The offer starts with Equip hidden while its no-thanks and ad buttons stay active,
            // so a test can see Equip appear.
            out.offerEquip->SetActive(false);
            out.g->noThank = out.offerNoThanks = Child(offer, "NoThanks");
            out.g->adButton = out.offerAd = Child(offer, "AdButton");
            out.g->specialPopUpPanel = offer;
        });
        // Must come after Load, once the callback has filled the tile lists and catalogues that
        // this event's listeners use.
        GameController::onHome.Invoke();  // the bus's Home on scene start fills the tiles
        return out;
    }

    // The ad controller on the simulated SDKs, its first rewarded ad loaded.
    void MakeAds() {
        // The ids are loaded before the controller is created. The 30 frames that follow are half
        // a second, well over the 0.05 s set for start-up plus 0.05 s for a load.
        AdsIds::LoadFile(std::filesystem::path(CHITIN_SOURCE_DIR) / "content/config/ads.json",
                         nullptr);
        GameObject::Create("AdController")->AddComponent<AdController>();
        Frames(30);
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one: 0.3 s gives 18 frames.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    static void SetViewer(AdViewerAction a) { AdSimulationSystem::Instance().policy().viewer = a; }
    // A missing key reads as 0, so this cannot tell "never written" from a stored 0.
    static int Stored(const std::string& key) { return PlayerPrefs::GetInt(key, 0); }
};
