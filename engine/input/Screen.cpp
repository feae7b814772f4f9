/*
 * Holds the display's size and density, replacing unusable values as they are stored so that
 * readers need no checks.
 */
#include "engine/input/Screen.h"

#include <algorithm>
#include <cmath>

void Screen::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void Screen::SetDpi(float dpi) {
    dpi_ = std::isfinite(dpi) && dpi > 0.f ? dpi : kDefaultDpi;
}

void Screen::RestoreDefaults() {
    width_ = kDefaultWidth;
    height_ = kDefaultHeight;
    dpi_ = kDefaultDpi;
}
