/*
 * Keeps the app's foreground or background state and raises an event when it changes.
 */
#include "platform/analytics/AppStateNotifier.h"

namespace {
AppState g_state = AppState::Foreground;
}  // namespace

std::string_view AppStateName(AppState state) {
    return state == AppState::Background ? "Background" : "Foreground";
}

void AppStateNotifier::Notify(AppState state) {
    if (state == g_state) return;
    // Stored before the event is raised, so a handler that calls state() sees the new value.
    g_state = state;
    AppStateChanged.Invoke(state);
}

AppState AppStateNotifier::state() {
    return g_state;
}

void AppStateNotifier::Reset() {
    g_state = AppState::Foreground;
    AppStateChanged.Clear();
}
