#pragma once
// The platform's notice that the app went to the background or came back to the foreground,
// for listeners that are not components (the app-open ad launcher). The front end's pause
// changes are forwarded here by the game's analytics system; tests call Notify directly.
// Main thread only.

#include <string_view>

#include "engine/core/Event.h"

enum class AppState { Background, Foreground };

std::string_view AppStateName(AppState state);  // "Background", "Foreground"

class AppStateNotifier {
public:
    // Raised once per change; repeating the current state raises nothing.
    static inline Event<AppState> AppStateChanged;

    static void Notify(AppState state);
    static AppState state();

    // Foreground again, handlers dropped.
    static void Reset();
};
