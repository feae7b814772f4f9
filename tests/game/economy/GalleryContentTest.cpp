// The shipped gallery: the panel in the game scene, its catalogues against its tiles, and the
// head gear every form wears.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/GameBoot.h"
#include "game/economy/GalaryItem.h"
#include "game/economy/GalaryManager.h"
#include "game/economy/SpecialItem.h"
#include "game/flow/ReferenceManager.h"
#include "game/player/CharacterController.h"
#include "tests/game/ShippedContentTest.h"

namespace {
using GalleryContentTest = ShippedContentTest;
using GalarySystem::GalaryItem;
using GalarySystem::GalaryManager;

bool GalleryContentLogged(const std::string& fragment) {
    for (const std::string& line : Debug::Recorded()) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

TEST_F(GalleryContentTest, TheGameSceneCarriesAWiredGalleryAndEveryFormWearsTheHeadGear) {
    Debug::ClearRecorded();
    GameBoot::InstallServices();
    ASSERT_TRUE(SceneManager::LoadSceneNow("InsectScene"));
    Engine::Get().Tick(1.f / 60.f);
    GalaryManager* g = GalaryManager::instance.get();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(ReferenceManager::instance);
    EXPECT_EQ(ReferenceManager::instance->galaryManager.get(), g);
    EXPECT_FALSE(GalleryContentLogged("Galary Button Not Assigned"));
    EXPECT_FALSE(GalleryContentLogged("Does Not Match"));

    // One tile per record, 35 forms; the names are storage keys, so none repeats.
    auto* cc = FindObjectOfType<CharacterController3::CharacterController>(true);
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(g->characterItems.size(), cc->insects.size());
    EXPECT_EQ(g->galleryInsectData.insectPicture.size(), g->characterItems.size());
    EXPECT_EQ(g->specialInsectData.insectPicture.size(), g->specialItems.size());
    std::set<std::string> keys;
    for (const auto* tiles : {&g->characterItems, &g->specialItems}) {
        for (const Ref<GalaryItem>& t : *tiles) {
            ASSERT_TRUE(t);
            EXPECT_TRUE(keys.insert(t->Key()).second) << t->Key() << " is used twice";
            EXPECT_TRUE(t->selectionButton) << t->Key();
        }
    }
    for (const Ref<GalaryItem>& t : g->characterItems)
        EXPECT_EQ(t->storeItemType, GalarySystem::StoreItemType::Character) << t->Key();
    for (const Ref<GalaryItem>& t : g->specialItems)
        EXPECT_EQ(t->storeItemType, GalarySystem::StoreItemType::SpecialItem) << t->Key();
    // Item 0 is "no item": free and owned from the start.
    EXPECT_EQ(g->specialInsectData.insectPicture[0].price, 0);
    EXPECT_EQ(PlayerPrefs::GetInt(g->specialItems[0]->Key(), 0), 1);

    // Every form can show every item of the catalogue (id n is the form's item n - 1).
    for (const auto& form : cc->insects) {
        ASSERT_TRUE(form.insect);
        auto* worn = form.insect->GetComponentInChildren<GalarySystem::SpecialItem>(true);
        ASSERT_NE(worn, nullptr) << form.insect->name;
        ASSERT_EQ(worn->items.size() + 1, g->specialItems.size()) << form.insect->name;
        for (const Ref<GameObject>& item : worn->items) {
            ASSERT_TRUE(item) << form.insect->name;
            EXPECT_FALSE(item->activeSelf()) << form.insect->name << " " << item->name;
        }
    }

    // The offer, taken: its reward unlocks the next item and Equip puts it on and closes it.
    GameObject* offer = GameObject::FindByPath("/MainCanvas/Gallery/SpecialPopUp");
    ASSERT_NE(offer, nullptr);
    offer->SetActive(true);
    g->UnlockItem();
    EXPECT_EQ(GalaryManager::SpecialItemId(), 1);
    EXPECT_EQ(GalaryManager::TotalSpecialItemUnlock(), 2);
    GameObject* equip = GameObject::FindByPath("/MainCanvas/Gallery/SpecialPopUp/Card/Equip");
    ASSERT_NE(equip, nullptr);
    ASSERT_TRUE(equip->activeInHierarchy());
    for (int i = 0; i < 400; ++i)
        Engine::Get().Tick(1.f / 60.f);  // the start-up covers are gone
    const auto pressed = equip->GetComponent<Button>()->Press();
    ASSERT_TRUE(pressed) << pressed.detail;
    EXPECT_FALSE(offer->activeSelf());
    auto* worn = cc->currentInsect->GetComponentInChildren<GalarySystem::SpecialItem>(true);
    ASSERT_NE(worn, nullptr);
    EXPECT_TRUE(worn->items[0]->activeSelf());
    EXPECT_EQ(GalaryManager::TotalSpecialItemUnlock(), 2) << "taking the offer skips nothing";

    // The home screen's button opens the panel.
    GameObject* button = GameObject::FindByPath("/MainCanvas/HomePanel/GalleryButton");
    ASSERT_NE(button, nullptr);
    button->GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(g->galaryPanel);
    EXPECT_TRUE(g->main_galary->activeInHierarchy());
}

}  // namespace
