#include "app/desktop/BrowserUrlOpener.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/core/Debug.h"

namespace {
// SDL hands the address to xdg-open on Linux without saying whether that exists, so a missing
// opener would fail in silence.
bool BrowserOpenerOnPath() {
#if defined(__linux__)
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    std::string dir;
    std::error_code ec;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / "xdg-open", ec))
            return true;
    }
    return false;
#else
    return true;
#endif
}
}  // namespace

void BrowserUrlOpener::Open(const std::string& url) {
    Debug::Log("open url: {}", url);
    if (!BrowserOpenerOnPath()) {
        Debug::LogWarning(
            "cannot open {}: no browser opener (xdg-open) on this system; install xdg-utils or "
            "open the address by hand",
            url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) Debug::LogWarning("open url failed: {}", SDL_GetError());
}
