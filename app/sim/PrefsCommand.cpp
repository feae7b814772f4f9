/*
 * Reads, lists, writes and deletes single preference entries for the command line. A value for an
 * int or float entry goes through a strict parser before the store is touched, and the result of a
 * write or delete is turned into the exit code by one shared lambda. Exit code 0 means done, 1 a
 * missing key or a change that was not saved, 2 bad input.
 */
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>

#include "app/sim/SimCommands.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {
bool ParseInt(const std::string& text, int32_t& out) {
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be a number: "" fails because nothing was read, "12x" because end stops
    // at the x. errno catches values too big even for long long, and out stays untouched on
    // failure.
    if (errno || end == text.c_str() || *end != '\0') return false;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool ParseFloat(const std::string& text, float& out) {
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    // "inf" and "nan" parse without setting errno, so they need the isfinite check.
    if (errno || end == text.c_str() || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}
}  // namespace

int RunPrefsCommand(const PrefsArgs& a) {
    // A change the store did not take is a failure: its reason is already in the log.
    auto report = [&](bool committed) {
        if (committed) return 0;
        std::cerr << "the change to '" << a.key << "' was not saved"
                  << (PlayerPrefs::IsOpen() ? "" : ": the store is not open") << "\n";
        return 1;
    };
    if (a.action == "set") {
        if (a.kind == "int") {
            int32_t v;
            if (!ParseInt(a.value, v)) {
                std::cerr << "not a 32-bit whole number: " << a.value << "\n";
                return 2;
            }
            return report(PlayerPrefs::SetInt(a.key, v));
        }
        if (a.kind == "float") {
            float v;
            if (!ParseFloat(a.value, v)) {
                std::cerr << "not a finite number: " << a.value << "\n";
                return 2;
            }
            return report(PlayerPrefs::SetFloat(a.key, v));
        }
        // A kind other than "int" or "float" ends up here and is stored as a string, unparsed.
        return report(PlayerPrefs::SetString(a.key, a.value));
    }
    if (a.action == "get" || a.action == "list") {
        bool found = false;
        // Both actions share this loop: "get" skips the other keys and prints kind and value,
        // "list" puts the key in front. An empty store is no error for "list".
        for (const auto& e : PlayerPrefs::Keys()) {
            if (a.action == "get" && e.key != a.key) continue;
            found = true;
            if (a.action == "list") std::cout << e.key << " ";
            std::cout << PlayerPrefs::KindName(e.kind) << " " << e.value << "\n";
        }
        if (a.action == "get" && !found) {
            std::cerr << "no such key: " << a.key << "\n";
            return 1;
        }
        return 0;
    }
    if (a.action == "delete") {
        // Checked first so that a missing key is told apart from a delete that was not saved.
        if (!PlayerPrefs::HasKey(a.key)) {
            std::cerr << "no such key: " << a.key << "\n";
            return 1;
        }
        return report(PlayerPrefs::DeleteKey(a.key));
    }
    // An unknown action counts as bad usage.
    return 2;
}
