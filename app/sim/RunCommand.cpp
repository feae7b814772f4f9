/*
 * Loads a named scene, ticks it at 60 frames a second for the time asked and prints how far it
 * got. One tick comes before play is started, because components start in it, and the rest run the
 * started game. Without a GameController the start is skipped. The closing report adds the
 * insect's place on its path when there is an insect with a follower.
 */
#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/sim/SimCommands.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/GameController.h"
#include "game/player/CharacterController.h"

namespace {

// The interface's play button: named so, or calling TapToPlay when pressed.
Button* FindTapToPlay() {
    for (Button* b : FindObjectsOfType<Button>()) {
        if (b->gameObject()->name == "TapToPlay") return b;
        for (const PersistentCall& call : b->onClickCalls) {
            if (call.method == "TapToPlay") return b;
        }
    }
    return nullptr;
}

// In the game scene, play starts as a player would start it: the tap-to-play button when the
// interface has one, otherwise the state change the button would ask for.
void StartPlay() {
    if (!FindObjectOfType<GameController>()) return;
    if (Button* tap = FindTapToPlay()) {
        // Finding the button does not mean that it can be pressed. A refused click is reported and
        // falls through to raising the state, so the run can still reach play.
        auto report = EventSystem::Instance().Click(*tap->gameObject());
        if (report.result == EventSystem::ClickResult::Clicked) {
            std::cout << "pressed " << tap->gameObject()->Path() << "\n";
            return;
        }
        std::cout << "could not press " << tap->gameObject()->Path() << " (" << report.detail
                  << "); raising Gameplay\n";
    }
    if (!GameController::changeGameState.Empty()) {
        GameController::changeGameState.Invoke(GameState::Gameplay);
        std::cout << "raised Gameplay\n";
    }
}

void ReportInsect() {
    auto* insect = FindObjectOfType<CharacterController3::CharacterController>();
    if (!insect || !insect->pathFollower) return;
    SplineFollower* follower = insect->pathFollower.get();
    SplinePath* path = follower->path.get();
    if (!path) {
        std::cout << "insect has no path\n";
        return;
    }
    char line[160];
    std::snprintf(line, sizeof line, "insect distance %.1f m along a %.1f m path (speed %.1f)\n",
                  follower->distance(), path->length(), follower->speed());
    std::cout << line;
}

}  // namespace

// Only a scene that fails to load gives 1. With zero or negative seconds nothing is ticked or
// started, but the report is still printed.
int RunSceneCommand(const std::string& scene, double seconds) {
    if (!SceneManager::LoadSceneNow(scene)) {
        std::cerr << "scene '" << scene << "' could not be loaded\n";
        return 1;
    }
    constexpr float kFrame = 1.f / 60.f;
    // Rounded to the nearest frame: 0.02 s is 1.2 frames and runs 1, while 0.005 s is 0.3 and runs
    // none.
    const long frames = std::lround(seconds * 60.0);
    Engine& engine = Engine::Get();
    long i = 0;
    if (frames > 0) {
        engine.Tick(kFrame);  // every component starts; the game scene shows its home state
        ++i;
        StartPlay();
    }
    // The starting tick counts towards the total, so 1.5 s is 1 tick before play and up to 89
    // after.
    for (; i < frames && !engine.quitRequested(); ++i)
        engine.Tick(kFrame);
    std::cout << "ran " << SceneManager::GetActiveScene().name << " for " << Time::time << " s ("
              << Time::frameCount << " frames, " << engine.objectCount() << " objects)\n";
    ReportInsect();
    return 0;
}
