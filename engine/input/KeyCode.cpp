/*
 * Converts key codes to names and back through one table, built on first use and indexed by the
 * enum's value.
 */
#include "engine/input/KeyCode.h"

#include <string>
#include <vector>

namespace {
const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = EnumNames<KeyCode>::Get();
    return names;
}
}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    auto i = static_cast<size_t>(key);
    // A negative code wraps to a huge index, so it also reads as "None".
    return i < Names().size() ? std::string_view(Names()[i]) : std::string_view("None");
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    const auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}
