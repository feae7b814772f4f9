// chitin in the browser: the desktop front end on a WebGL2 canvas, driven by the page's frame
// callback instead of a loop of its own.

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "app/desktop/DesktopApp.h"
#include "app/web/WebPrefsSync.h"
#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/GameBoot.h"
#include "game/flow/GameController.h"

namespace {
constexpr const char* kWebDataDir = "/data";
constexpr const char* kWebContentDir = "/content";

DesktopApp* g_webApp = nullptr;
std::chrono::steady_clock::time_point g_webLastFrame;

void WebStop(const char* why) {
    emscripten_cancel_main_loop();
    // The page shows why the game stopped instead of a frozen canvas.
    EM_ASM(
        {
            if (Module.chitinStopped) Module.chitinStopped(UTF8ToString($0));
        },
        why);
}

void WebFrame() {
    try {
        const auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - g_webLastFrame).count();
        g_webLastFrame = now;
        // A tab in the background gets no frames: its first frame back is not a huge step.
        dt = std::clamp(dt, 0.f, 0.1f);
        if (!g_webApp->Frame(dt)) WebStop("the game ended");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "chitin: %s\n", e.what());
        WebStop(e.what());
    }
}

void WebCanvasSize(int& width, int& height) {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    width = std::max(1, static_cast<int>(w));
    height = std::max(1, static_cast<int>(h));
}
}  // namespace

extern "C" {

// Called by the page once the settings folder is loaded from IndexedDB.
EMSCRIPTEN_KEEPALIVE void chitin_web_start() {
    try {
        WebPrefsSync::WatchCommits();
        BootOptions boot;
        boot.contentDir = kWebContentDir;
        boot.dataDir = kWebDataDir;
        std::string error;
        if (!GameBoot::Boot(boot, error)) {
            std::fprintf(stderr, "chitin: %s\n", error.c_str());
            WebStop(error.c_str());
            return;
        }
        static DesktopApp app;
        int width = 0, height = 0;
        WebCanvasSize(width, height);
        if (!app.Open(width, height, /*offscreen=*/false, /*vsync=*/true, error) ||
            (app.InstallBindings(/*adOverlay=*/true), !app.LoadScene("", error))) {
            std::fprintf(stderr, "chitin: %s\n", error.c_str());
            WebStop(error.c_str());
            return;
        }
        g_webApp = &app;
        g_webLastFrame = std::chrono::steady_clock::now();
        EM_ASM({
            if (Module.chitinStarted) Module.chitinStarted();
        });
        emscripten_set_main_loop(WebFrame, 0, 0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "chitin: %s\n", e.what());
        WebStop(e.what());
    }
}

// The phone's back gesture or key, as the desktop's back key.
EMSCRIPTEN_KEEPALIVE void chitin_web_back() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        e.key.keysym.sym = SDLK_AC_BACK;
        SDL_PushEvent(&e);
    }
}

// Looks into the store for the page's own checks (the browser test); the same values the
// browser's developer tools can already change in IndexedDB.
EMSCRIPTEN_KEEPALIVE int chitin_web_pref_set_int(const char* key, int value) {
    return PlayerPrefs::SetInt(key ? key : "", value) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int chitin_web_pref_int(const char* key, int fallback) {
    return PlayerPrefs::GetInt(key ? key : "", fallback);
}
EMSCRIPTEN_KEEPALIVE int chitin_web_pref_has(const char* key) {
    return PlayerPrefs::HasKey(key ? key : "") ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int chitin_web_store_open() {
    return PlayerPrefs::IsOpen() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int chitin_web_game_state() {
    return static_cast<int>(GameController::gameState);
}
// 1 when the object at that path ("/Canvas/Panel") is active in its hierarchy, 0 when it is
// not, -1 when there is none.
EMSCRIPTEN_KEEPALIVE int chitin_web_object_active(const char* path) {
    const GameObject* go = GameObject::FindByPath(path ? path : "");
    return go ? (go->activeInHierarchy() ? 1 : 0) : -1;
}
// The active scene's name; the pointer stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* chitin_web_scene() {
    static std::string name;
    name = SceneManager::GetActiveScene().name;
    return name.c_str();
}
}

int main() {
    WebPrefsSync::MountThenStart(kWebDataDir);
    return 0;
}
