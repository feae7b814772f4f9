#pragma once
// The desktop front end: an SDL2 window with an OpenGL 3.3 core or ES 3.0 context, the engine's
// frame loop, mouse and touch as the one pointer, Escape and the device back key as back, the scene
// and interface drawn each frame, sound, haptics log, ad overlay and the F1 inspector.
//
// Screenshots, benchmarks and tests render into an offscreen framebuffer of exactly the asked
// size, at 1/60 s per frame, so a run repeats pixel for pixel on the same machine.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/desktop/DesktopOptions.h"
#include "app/desktop/GlDialect.h"
#include "app/desktop/RgbaImage.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector3.h"

struct SDL_Window;
union SDL_Event;

class DesktopApp {
public:
    static constexpr float kFixedFrame = 1.f / 60.f;

    DesktopApp();
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // The whole program: boot, window, scene, loop. Returns the process exit code.
    static int Main(const DesktopOptions& options,
                    std::chrono::steady_clock::time_point processStart);

    // Renders every insect form on one picture (FormsSheet) and writes it as a PNG. The
    // process exit code.
    static int WriteFormsSheet(const std::string& file);

    // Opens the window and the GL context; offscreen renders at width×height into a
    // framebuffer of its own and keeps the window hidden. False with a message (no display).
    bool Open(int width, int height, bool offscreen, bool vsync, std::string& error);
    // The GL the next Open asks for: desktop 3.3 core (the default) or ES 3.0.
    void SetGlDialect(const GlDialect& dialect);
    void Close();
    // A name, or a build index in decimal; empty opens build index 0.
    bool LoadScene(const std::string& nameOrIndex, std::string& error);
    // Installs the desktop's sound, haptics, browser and ad overlay bindings.
    void InstallBindings(bool adOverlay);
    void UninstallBindings();

    // One frame: window events, the engine's tick by dt, drawing, and (unless offscreen) the
    // present. False once the player or the game asked to quit.
    bool Frame(float dt);
    RgbaImage Capture();

    void SetInspectorVisible(bool visible);

    struct Timings {
        float gameMs = 0.f;    // the engine's tick
        float renderMs = 0.f;  // building and submitting the draw
        float frameMs = 0.f;   // all of it, the present included
    };
    const Timings& lastTimings() const { return timings_; }

    static std::optional<KeyCode> KeyFromScancode(int scancode);
    // What the player reads when no window can be opened.
    static std::string NoDisplayMessage(const std::string& reason);

private:
    struct Impl;
    void HandleEvent(const SDL_Event& e);
    void UpdateScreenSize();
    // The game's view in ImGui units: its left edge, and its size as a display of its own.
    float ViewOffset() const;
    Vector2 ViewDisplay() const;
    Vector2 ToScreenPixels(int x, int y) const;
    std::unique_ptr<Impl> impl_;
    Timings timings_;
};
