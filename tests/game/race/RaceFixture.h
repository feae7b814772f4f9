#pragma once
// A fresh engine for the race: tweens and input on top of the ad simulation and the analytics
// stand-ins, an empty store, the race and ad types registered, and the race's statics reset.

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/VirtualAxes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenSystem.h"
#include "game/GameTypes.h"
#include "game/analytics/FirebaseConnection.h"
#include "game/race/GameStateRace.h"
#include "game/race/RaceGameController.h"
#include "game/race/ThirdPersonUserControl.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/SimulatedAnalyticsSdk.h"
#include "platform/device/RecordingVibrator.h"
#include "platform/device/Vibrator.h"
#include "tests/game/ads/AdsFixture.h"

class RaceFixture : public AdsFixture {
protected:
    static void SetUpTestSuite() { RegisterAllTypes(Registry::Get()); }

    void SetUp() override {
        AdsFixture::SetUp();
        Engine::Get().AddSystem(&InputSystem::Instance());
        Engine::Get().AddSystem(&TweenSystem::Instance());
        AnalyticsSdk::Simulated().ClearEvents();
        VirtualAxes::Clear();
        Time::timeScale = 1.f;
        ThirdPersonUserControl::MoveToCenter = false;
        RaceGameController::gameStateRace = GameStateRace::HomeRace;
        states.clear();
    }
    void TearDown() override {
        Vibrator::Install(nullptr);
        AdsFixture::TearDown();
        Time::timeScale = 1.f;
        VirtualAxes::Clear();
        PlayerPrefs::DeleteAll();
    }

    // A fresh engine for a table's next case.
    void Again() {
        TearDown();
        SetUp();
    }

    // The race bus, with a recorder of every state requested.
    RaceGameController* Bus() {
        auto* bus = GameObject::Create("RaceManager")->AddComponent<RaceGameController>();
        RaceGameController::changeGameStateRace += [this](GameStateRace s) { states.push_back(s); };
        return bus;
    }
    static FirebaseConnection* Analytics() {
        return GameObject::Create("Analytics")->AddComponent<FirebaseConnection>();
    }
    static std::vector<AnalyticsEvent> Sent(const char* name) {
        return AnalyticsSdk::Simulated().EventsNamed(name);
    }
    static std::string Param(const AnalyticsEvent& e, const char* name) {
        const AnalyticsParameter* p = e.Find(name);
        return p && std::holds_alternative<std::string>(p->value) ? std::get<std::string>(p->value)
                                                                  : "";
    }
    static int Count(GameStateRace s, const std::vector<GameStateRace>& in) {
        int n = 0;
        for (GameStateRace x : in)
            n += x == s;
        return n;
    }
    static GameObject* Under(GameObject* parent, const char* name, bool active = true) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        go->SetActive(active);
        return go;
    }

    // Haptic pulses are recorded from here on (a phone, with vibration switched on).
    void FeelVibrations() {
        Application::SetPlatform(RuntimePlatform::Android);
        PlayerPrefs::SetInt("Vibrate", 1);
        Vibrator::Install(&vibrator);
        vibrator.Clear();
    }

    std::vector<GameStateRace> states;
    RecordingVibrator vibrator;
};
