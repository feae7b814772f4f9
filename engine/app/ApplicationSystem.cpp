/*
 * Forwards the frame loop's render and reset calls to Application, through one instance that is
 * never destroyed.
 */
#include "engine/app/ApplicationSystem.h"

#include "engine/app/Application.h"

ApplicationSystem& ApplicationSystem::Instance() {
    static ApplicationSystem* instance = new ApplicationSystem();
    return *instance;
}

void ApplicationSystem::Render() {
    if (Application::quitRequested()) Application::NotifyQuit();
}

void ApplicationSystem::Reset() {
    Application::ResetState();
}
