#pragma once
// The desktop game's command line.

#include <cstdint>
#include <optional>
#include <string>

struct DesktopOptions {
    std::string dataDir;
    std::string contentDir;
    std::optional<uint64_t> seed;
    std::string scene;  // a name or a build index; empty: build index 0
    int windowWidth = 720;
    int windowHeight = 1280;
    std::string screenshot;  // with frames: render that many fixed-step frames, write, exit
    int frames = 60;
    std::string replay;
    int benchFrames = 0;     // render that many frames, print the timing figures, exit
    std::string formsSheet;  // write every insect form on one picture, exit
    bool inspector = false;
    bool vsync = true;
    bool gles = false;  // an OpenGL ES 3.0 context, the subset a browser's WebGL2 offers

    // "720x1280" → 720, 1280; false for anything else (sizes 64..8192).
    static bool ParseWindowSize(const std::string& text, int& width, int& height);
    // False when the program should exit at once with exitCode (help, a bad option).
    static bool Parse(int argc, char** argv, DesktopOptions& out, int& exitCode);
};
