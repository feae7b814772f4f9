#pragma once
// The economy's scene pieces built in code: the coins manager, the upgrade manager with its two
// button pairs and labels, and the insect with a row of forms on a track follower. A load wakes
// them together, the upgrade manager before the insect unless told otherwise, as the game
// scene orders them.

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/EngineTest.h"
#include "engine/scene/GameObject.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/GalaryManager.h"
#include "game/economy/UpgardeManager.h"
#include "game/flow/UIManager.h"
#include "game/player/CharacterController.h"

class EconomyTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Get().AddSystem(&TweenSystem::Instance());
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        EngineTest::TearDown();
        PlayerPrefs::DeleteAll();
        Debug::SetLogEnabled(true);
    }

    struct Loaded {
        CoinsManager* coins = nullptr;
        UpgardeManager* up = nullptr;
        CharacterController3::CharacterController* cc = nullptr;
        SplineFollower* follower = nullptr;
        std::vector<GameObject*> forms;
        GameObject* hand = nullptr;
        GameObject *charAd = nullptr, *charBuy = nullptr, *speedAd = nullptr, *speedBuy = nullptr;
        Text *level = nullptr, *price = nullptr, *speedPriceText = nullptr,
             *speedLevelText = nullptr;
    };

    static GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }

    // One scene load over whatever the store holds. configure runs before anything wakes.
    template <class F>
    Loaded Load(int formCount, bool controllerFirst, F&& configure) {
        Loaded s;
        GameObject* root = GameObject::Create("Scene");
        root->SetActive(false);
        s.coins = Child(root, "Coins")->AddComponent<CoinsManager>();
        s.coins->maxCoins = 0;

        GameObject* track = GameObject::Create("Track");
        GameObject* player = GameObject::Create("Player");
        GameObject* panels = GameObject::Create("Upgrades");
        for (GameObject* go :
             controllerFirst ? std::vector{track, panels} : std::vector{panels, track})
            go->transform()->SetParent(root->transform(), false);
        player->transform()->SetParent(track->transform(), false);
        s.follower = track->AddComponent<SplineFollower>();
        s.cc = player->AddComponent<CharacterController3::CharacterController>();
        s.cc->pathFollower = s.follower;
        for (int i = 1; i <= formCount; ++i) {
            GameObject* model = Child(player, "Form" + std::to_string(i));
            s.forms.push_back(model);
            CharacterController3::CharacterController::InsectsData d;
            d.insect = model;
            d.level = i;
            s.cc->insects.push_back(d);
        }

        s.up = panels->AddComponent<UpgardeManager>();
        s.up->characterController = s.cc;
        s.up->charcterPrice = 10;
        s.up->speed = 8.f;
        s.up->speedPrice = 15;
        s.up->adButtonOfCharacter = s.charAd = Child(panels, "CharAd");
        s.up->cashSpriteCharacter = s.charBuy = Child(panels, "CharBuy");
        s.up->adButtonOfSpeed = s.speedAd = Child(panels, "SpeedAd");
        s.up->cashSpritespeed = s.speedBuy = Child(panels, "SpeedBuy");
        s.up->levelText = s.level = Child(panels, "Level")->AddComponent<Text>();
        s.up->priceTextOfCharacter = s.price = Child(panels, "Price")->AddComponent<Text>();
        s.up->priceTextOfSpeed = s.speedPriceText =
            Child(panels, "SpeedPrice")->AddComponent<Text>();
        s.up->levelTextofSpeed = s.speedLevelText =
            Child(panels, "SpeedLevel")->AddComponent<Text>();
        s.hand = GameObject::Create("Hand");
        // The interface that owns the hint hand; given the hand after it woke, so its own
        // first-launch hint leaves the hand as the test set it.
        GameObject::Create("UI")->AddComponent<UIManager>()->Hand = s.hand;

        configure(s);
        root->SetActive(true);
        Debug::SetLogEnabled(true);  // the insect switches the log off when it wakes
        Frames(1);                   // Start
        return s;
    }
    Loaded Load(int formCount = 8, bool controllerFirst = false) {
        return Load(formCount, controllerFirst, [](Loaded&) {});
    }
};
