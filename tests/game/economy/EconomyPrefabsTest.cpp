// The upgrade panels and the bonus wheel as content: valid, wired to their handlers, and
// playable through real presses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/GameTypes.h"
#include "game/economy/BonusNeedleTrigger.h"
#include "tests/game/economy/EconomyFixture.h"

namespace {

using R = EventSystem::ClickResult;

// Adds what content and real presses need on top of the economy fixture: registered types so that
// prefabs can be built from their data, a known screen, and the input and event systems.
struct EconomyPrefabsTest : EconomyTest {
    void SetUp() override {
        EconomyTest::SetUp();
        RegisterAllTypes(Registry::Get());
        Screen::RestoreDefaults();
        Engine::Get().AddSystem(&InputSystem::Instance());
        Engine::Get().AddSystem(&EventSystem::Instance());
    }
    void TearDown() override {
        EconomyTest::TearDown();
        Screen::RestoreDefaults();
    }

    // Applies the canvas before the prefab is put under it, then runs one frame so that the new
    // components have had their Start when the caller looks.
    GameObject* Place(const char* prefab) {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>()->Apply();
        GameObject* go = Instantiate(Resources::Load(prefab), canvas->transform());
        Frames(1);
        return go;
    }
    // A path that does not resolve fails the test with the path in the message and returns null.
    static GameObject* At(GameObject* root, const char* path) {
        Transform* t = root->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    static const std::string& Label(GameObject* root, const char* path) {
        return At(root, path)->GetComponent<Text>()->text;
    }
    // Goes through the button and not straight to its handler, so a hidden button answers Inactive
    // where a direct call would still have run the purchase.
    static R Press(GameObject* root, const char* path) {
        return At(root, path)->GetComponent<Button>()->Press().result;
    }
};

TEST_F(EconomyPrefabsTest, BothPrefabsAreValid) {
    for (const char* name : {"UI/UpgradePanels", "UI/BonusChooser"}) {
        std::vector<std::string> errors;
        // The streamed part is evaluated only when the expectation fails, so the error list is
        // joined just for the report.
        EXPECT_TRUE(ContentLoader::ValidatePrefab(name, errors)) << name << ": " << [&] {
            std::string all;
            for (auto& e : errors)
                all += e + "\n";
            return all;
        }();
    }
}

TEST_F(EconomyPrefabsTest, UpgradePanelsBuyThroughTheirButtons) {
    // The insect is already in the scene; the panels find it.
    Loaded s = Load(8, false, [](Loaded& l) { l.up->gameObject()->SetActive(false); });
    // The fixture's own manager was switched off before the scene woke. Clearing the static
    // reference leaves the place free for the prefab's manager, which the assertion below
    // confirms.
    UpgardeManager::instace.Reset();
    GameObject* ui = Place("UI/UpgradePanels");
    auto* up = ui->GetComponent<UpgardeManager>();
    ASSERT_EQ(UpgardeManager::instace.get(), up);
    EXPECT_EQ(up->charcterPrice, 10);
    EXPECT_FLOAT_EQ(up->speed, 8.f);
    EXPECT_EQ(up->speedPrice, 15);
    EXPECT_EQ(Label(ui, "CharacterUpgrade/BuyButton/Price"), "10");
    EXPECT_EQ(Label(ui, "CharacterUpgrade/Level"), "1");
    EXPECT_EQ(Label(ui, "SpeedUpgrade/BuyButton/Price"), "15");
    EXPECT_EQ(Label(ui, "SpeedUpgrade/Level"), "1");
    EXPECT_FALSE(At(ui, "CharacterUpgrade/AdButton")->activeSelf());

    // 15 coins less the price of 10 leave 5, too few for either upgrade. Both buy buttons
    // therefore turn inactive and the ad buttons take the presses.
    EXPECT_EQ(Press(ui, "CharacterUpgrade/BuyButton"), R::Clicked);
    EXPECT_EQ(CoinsManager::Coins(), 5);
    EXPECT_EQ(s.cc->currentLevelCount, 2);
    EXPECT_EQ(Label(ui, "CharacterUpgrade/Level"), "2");
    EXPECT_EQ(Press(ui, "CharacterUpgrade/BuyButton"), R::Inactive);
    EXPECT_EQ(Press(ui, "SpeedUpgrade/BuyButton"), R::Inactive);
    EXPECT_EQ(Press(ui, "CharacterUpgrade/AdButton"), R::Clicked);
    EXPECT_EQ(Press(ui, "SpeedUpgrade/AdButton"), R::Clicked);

    CoinsManager::SetCoins(15);
    // The buttons follow the new balance after this call; 15 coins cover the speed price exactly.
    up->InitialCash();
    EXPECT_EQ(Press(ui, "SpeedUpgrade/BuyButton"), R::Clicked);
    EXPECT_EQ(Label(ui, "SpeedUpgrade/Level"), "2");
    // One bought level takes the speed from 8 to 8.15 and reaches the track follower. The ad press
    // above added nothing, since the level is only 2 here.
    EXPECT_NEAR(s.follower->speed(), 8.15f, 1e-5f);
}

TEST_F(EconomyPrefabsTest, ClaimButtonStopsTheNeedle) {
    GameObject* wheel = Place("UI/BonusChooser");
    auto* needle = At(wheel, "Wheel/Hub/Needle")->GetComponent<BonusNeedleTrigger>();
    // Lets the sweep get under way, so the rotation recorded next is one taken in motion.
    Frames(10);
    Quaternion before = needle->transform()->localRotation();
    EXPECT_EQ(Press(wheel, "ClaimButton"), R::Clicked);
    EXPECT_FALSE(needle->enabled());
    // As many frames as before the press: a needle still sweeping would have left the recorded
    // rotation.
    Frames(10);
    EXPECT_EQ(needle->transform()->localRotation(), before) << "the sweep is paused";
}

}  // namespace
