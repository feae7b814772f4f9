/*
 * Maps the command line onto DesktopOptions with CLI11. Most options bind straight to a field, so
 * the defaults set there stay when an option is absent. The seed, window size and vsync switch go
 * through locals and are settled after parsing, because each needs a further check or depends on
 * other options.
 */
#include "app/desktop/DesktopOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>

// The outputs are written only after every check passes, so a refused text leaves the caller's
// size as it was.
bool DesktopOptions::ParseWindowSize(const std::string& text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    auto a = std::from_chars(text.data(), text.data() + x, w);
    auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    // An empty or overflowing number sets ec, while stray characters leave ptr short of the end.
    // "720x1280x2" reads 1280 and stops at the second x, so it is refused.
    if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() ||
        b.ptr != text.data() + text.size())
        return false;
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

namespace {
// Refuses what CLI11 would take silently: "-1" read into an unsigned wraps, and an empty folder
// name means the working directory.
const CLI::Validator kDesktopWholeNumber(
    [](std::string& s) -> std::string {
        if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos)
            return "expected a whole number of 0 or more, got \"" + s + "\"";
        return {};
    },
    "UINT");
const CLI::Validator kDesktopNotEmpty(
    [](std::string& s) -> std::string { return s.empty() ? "must not be empty" : ""; }, "PATH");
}  // namespace

bool DesktopOptions::Parse(int argc, char** argv, DesktopOptions& o, int& exitCode) {
    CLI::App app{"chitin: the desktop game"};
    uint64_t seed = 0;
    std::string window;
    app.add_option("--data-dir", o.dataDir,
                   "settings folder (default: CHITIN_DATA_DIR, else $XDG_DATA_HOME/chitin)")
        ->check(kDesktopNotEmpty);
    app.add_option("--content", o.contentDir, "content folder (default: the repository's content/)")
        ->check(kDesktopNotEmpty);
    auto* seedOpt = app.add_option("--seed", seed, "random seed (default: from the clock)")
                        ->check(kDesktopWholeNumber);
    app.add_option("--scene", o.scene, "scene name or build index to open (default: build index 0)")
        ->check(kDesktopNotEmpty);
    app.add_option("--window", window, "window size in pixels, WxH (default 720x1280)");
    app.add_option("--screenshot", o.screenshot,
                   "render --frames fixed-step frames, write this PNG, exit");
    app.add_option("--frames", o.frames, "frames to run before the screenshot (1/60 s each)")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--replay", o.replay, "play the input steps of a scenario file")
        ->check(CLI::ExistingFile);
    app.add_option("--bench-frames", o.benchFrames, "run N frames, print frame time figures, exit")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--forms-sheet", o.formsSheet,
                   "write all 35 insect forms, labelled, on one PNG for review, exit")
        ->check(kDesktopNotEmpty);
    app.add_flag("--inspector", o.inspector, "open the inspector at start (F1 toggles it)");
    app.add_flag("--gles", o.gles, "draw through an OpenGL ES 3.0 context (what WebGL2 offers)");
    bool noVsync = false;
    app.add_flag("--no-vsync", noVsync, "do not wait for the display between frames");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help arrives here as an exception too; exit() prints the help or the error and returns
        // the matching code, 0 for help.
        exitCode = app.exit(e);
        return false;
    }
    if (!window.empty() && !ParseWindowSize(window, o.windowWidth, o.windowHeight)) {
        std::fprintf(stderr, "chitin: --window takes WxH, 64..8192 each (got \"%s\")\n",
                     window.c_str());
        exitCode = 2;
        return false;
    }
    // Counting the option's uses tells an explicit --seed 0 from no seed at all; without it the
    // optional could not stay empty.
    if (seedOpt->count()) o.seed = seed;
    // Runs that write a picture or measure frame times never wait for the display, even without
    // --no-vsync.
    o.vsync = !noVsync && o.screenshot.empty() && o.benchFrames == 0 && o.formsSheet.empty();
    return true;
}
