#pragma once
// The display the game draws to. The desktop front end writes the window's drawable size here
// (and on every resize); headless runs keep the portrait default. Game code only reads it.

class Screen {
public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;
    static constexpr float kDefaultDpi = 320.f;

    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static bool isPortrait() { return height_ >= width_; }

    // Sizes below one pixel (a minimised window) are kept at one, so ratios never divide by 0.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void RestoreDefaults();

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
    static inline float dpi_ = kDefaultDpi;
};
