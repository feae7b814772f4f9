/*
 * Handles the Escape key and the exit dialog. A press closes an open settings panel if there is
 * one; otherwise it shows the dialog and stops game time until onUserClickYesNo gets an answer.
 */
#include "game/flow/GameExitHandler.h"

#include "engine/scene/Objects.h"
#include "game/flow/PanelActivator.h"

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

void GameExitHandler::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // Back closes an open settings panel first, as it closes a dialog on a phone.
    for (PanelActivator* settings : FindObjectsOfType<PanelActivator>()) {
        // One press closes one panel, and the return keeps the same press from also opening the
        // exit dialog.
        if (settings->isvibratePanel) {
            settings->ActivateVibratePanel();
            return;
        }
    }
    // Without a dialog there would be no answer to restart time, so the game is not paused.
    if (!exitPanel) return;
    exitPanel->SetActive(true);
    if (mainCanvas) mainCanvas->SetActive(false);
    Time::timeScale = 0.f;
}

void GameExitHandler::onUserClickYesNo(int choice) {
    // Only 1 quits; any other value resumes the game.
    if (choice == 1) {
        Application::Quit();
        return;
    }
    // Time goes back to 1, not to the scale in force before the dialog opened.
    Time::timeScale = 1.f;
    if (exitPanel) exitPanel->SetActive(false);
    if (mainCanvas) mainCanvas->SetActive(true);
}

void GameExitHandler::Describe(TypeBuilder<GameExitHandler>& t) {
    t.Field("exitPanel", &GameExitHandler::exitPanel)
        .Field("mainCanvas", &GameExitHandler::mainCanvas)
        .Method("onUserClickYes", &GameExitHandler::onUserClickYes)
        .Method("onUserClickNo", &GameExitHandler::onUserClickNo);
}
