// chitin: the game in a desktop window.

#include <chrono>
#include <cstdio>
#include <exception>

#include "app/desktop/DesktopApp.h"
#include "app/desktop/DesktopOptions.h"

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    // Anything the game did not handle ends it with its message, not an abort.
    try {
        DesktopOptions options;
        int code = 0;
        if (!DesktopOptions::Parse(argc, argv, options, code)) return code;
        return DesktopApp::Main(options, start);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "chitin: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "chitin: unexpected fault\n");
    }
    return 3;
}
