/*
 * Keeps the axes in one process-wide map, built on first use, which writers fill and readers look
 * up by name. Writing creates a missing axis; reading does not. Nothing here locks, so callers on
 * several threads must synchronise themselves.
 */
#include "engine/input/VirtualAxes.h"

#include <cmath>
#include <map>
#include <set>

#include "engine/core/Debug.h"

namespace {
struct Axes {
    // The transparent comparator std::less<> lets find take a string_view without building a
    // std::string.
    std::map<std::string, float, std::less<>> values{{"Horizontal", 0.f}, {"Vertical", 0.f}};
    std::set<std::string, std::less<>> warned;
};

Axes& VirtualAxesState() {
    static Axes axes;
    return axes;
}
}  // namespace

void VirtualAxes::Register(std::string_view name) {
    auto& v = VirtualAxesState().values;
    if (v.find(name) == v.end()) v.emplace(std::string(name), 0.f);
}

bool VirtualAxes::Exists(std::string_view name) {
    return VirtualAxesState().values.find(name) != VirtualAxesState().values.end();
}

void VirtualAxes::Set(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        Debug::LogWarning("VirtualAxes: axis '{}' set to a non-finite value; stored 0", name);
        value = 0.f;
    }
    auto& v = VirtualAxesState().values;
    auto it = v.find(name);
    if (it == v.end()) {
        v.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

float VirtualAxes::Get(std::string_view name) {
    auto& s = VirtualAxesState();
    auto it = s.values.find(name);
    if (it != s.values.end()) return it->second;
    // The insertion succeeds only the first time, so a name read every frame logs one warning, not
    // a stream.
    if (s.warned.emplace(std::string(name)).second) {
        Debug::LogWarning("VirtualAxes: no axis named '{}'; reading 0", name);
    }
    return 0.f;
}

std::vector<std::string> VirtualAxes::Names() {
    std::vector<std::string> out;
    for (const auto& [name, value] : VirtualAxesState().values)
        out.push_back(name);
    return out;
}

void VirtualAxes::Clear() {
    // This also empties the warned set, so an unknown name warns again afterwards.
    VirtualAxesState() = Axes{};
}
