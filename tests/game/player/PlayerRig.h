#pragma once
// The player as the game scene arranges it, built in code: a track carrier moved by the spline
// follower, the controller below it with its model first, the overhead canvas, and the three
// behaviours in the order the game relies on (0 swerve, 1 fight, 2 jump).

#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "game/flow/GameController.h"
#include "game/player/CharacterController.h"
#include "game/player/FightBehaviour.h"
#include "game/player/JumpBehaviour.h"
#include "game/player/SwerveBehavior.h"

struct PlayerRig {
    CharacterController3::CharacterController* controller = nullptr;
    CharacterController3::SwerveBehavior* swerve = nullptr;
    CharacterController3::FightBehaviour* fight = nullptr;
    CharacterController3::JumpBehaviour* jump = nullptr;
    SplineFollower* follower = nullptr;
    GameObject* canvas = nullptr;
    GameObject* model = nullptr;

    // configure runs before the controller wakes, so editor values can be set there.
    template <class F>
    static PlayerRig Build(F&& configure) {
        PlayerRig r;
        GameObject::Create("Bus")->AddComponent<GameController>();
        auto* path = GameObject::Create("Path")->AddComponent<SplinePath>();
        path->SetPoints({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}});
        GameObject* carrier = GameObject::Create("Track");
        r.follower = carrier->AddComponent<SplineFollower>();
        r.follower->SetPath(path);

        GameObject* player = GameObject::Create("Player");
        player->transform()->SetParent(carrier->transform(), false);
        player->SetActive(false);
        r.model = GameObject::Create("Model");
        r.model->transform()->SetParent(player->transform(), false);
        r.canvas = GameObject::Create("Canvas");
        r.canvas->transform()->SetParent(player->transform(), false);
        r.swerve = Child(player, "Swerve")->AddComponent<CharacterController3::SwerveBehavior>();
        r.fight = Child(player, "Fight")->AddComponent<CharacterController3::FightBehaviour>();
        r.jump = Child(player, "Jump")->AddComponent<CharacterController3::JumpBehaviour>();

        r.controller = player->AddComponent<CharacterController3::CharacterController>();
        r.controller->behaviours = {r.swerve, r.fight, r.jump};
        r.controller->pathFollower = r.follower;
        r.controller->canvasPlayer = r.canvas;
        configure(r);
        player->SetActive(true);
        return r;
    }
    static PlayerRig Build() {
        return Build([](PlayerRig&) {});
    }

    static GameObject* Child(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
};
