#include "app/desktop/BrowserUrlOpener.h"

#include <SDL2/SDL.h>

#include "engine/core/Debug.h"

void BrowserUrlOpener::Open(const std::string& url) {
    Debug::Log("open url: {}", url);
    if (SDL_OpenURL(url.c_str()) != 0) Debug::LogWarning("open url failed: {}", SDL_GetError());
}
