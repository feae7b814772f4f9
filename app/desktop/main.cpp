// chitin: the game in a desktop window.

#include <chrono>

#include "app/desktop/DesktopApp.h"
#include "app/desktop/DesktopOptions.h"

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    DesktopOptions options;
    int code = 0;
    if (!DesktopOptions::Parse(argc, argv, options, code)) return code;
    return DesktopApp::Main(options, start);
}
