#pragma once
// What every fuzz target shares: a quiet log, and a scratch folder for readers that take a
// file path.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Debug.h"

namespace fuzz_support {
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "chitin-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        Debug::SetEcho(false);  // millions of runs: the terminal stays for libFuzzer's report
        return std::filesystem::path(pattern);
    }();
    return dir;
}

inline std::filesystem::path WriteScratch(const std::string& name, const uint8_t* data,
                                          size_t size) {
    const std::filesystem::path p = Scratch() / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return p;
}

// A property that must hold: a violation stops the run like a crash, with the reason.
inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}
}  // namespace fuzz_support
