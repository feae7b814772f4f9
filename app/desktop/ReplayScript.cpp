#include "app/desktop/ReplayScript.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsJson.h"
#include "engine/scene/Engine.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"

namespace {
GameObject* FindObject(const std::string& path) {
    return GameObject::FindByPath(path);
}
}  // namespace

bool ReplayScript::Load(const std::filesystem::path& path, std::string& error) {
    auto file = JsonFile::Read(path, error);
    if (!file) return false;
    if (!file->is_object()) {
        error = path.string() + ": a scenario file holds one object";
        return false;
    }
    const nlohmann::json& s = *file;
    if (s.contains("seed")) {
        if (!s["seed"].is_number_unsigned()) {
            error = path.string() + ": /seed: expected a whole number";
            return false;
        }
        seed_ = s["seed"].get<uint64_t>();
    }
    if (s.contains("scene")) {
        if (!s["scene"].is_string()) {
            error = path.string() + ": /scene: expected a scene name";
            return false;
        }
        scene_ = s["scene"].get<std::string>();
    }
    prefs_ = s.value("prefs", nlohmann::json::object());
    if (!prefs_.is_object()) {
        error = path.string() + ": /prefs: expected an object";
        return false;
    }
    const nlohmann::json steps = s.value("steps", nlohmann::json::array());
    if (!steps.is_array()) {
        error = path.string() + ": /steps: expected a list";
        return false;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        if (!steps[i].is_object() || steps[i].empty()) {
            error = path.string() + ": /steps/" + std::to_string(i) + ": a step is an object";
            return false;
        }
        steps_.push_back(steps[i]);
    }
    return true;
}

bool ReplayScript::ApplyPrefs(std::string& error) const {
    return PrefsJson::Apply(prefs_, error);
}

void ReplayScript::Advance() {
    if (wait_ > 0) {
        --wait_;
        return;
    }
    InputFeed& feed = InputSystem::Instance().feed();
    while (next_ < steps_.size() && wait_ == 0) {
        const nlohmann::json& step = steps_[next_];
        const std::string where = "replay /steps/" + std::to_string(next_);
        ++next_;
        const bool pointer = step.contains("pointer");
        const std::string kind = pointer ? "pointer" : step.begin().key();
        const nlohmann::json& v = pointer ? step["pointer"] : step.begin().value();
        // At most a day of frames: a larger count is a slip, and would not fit a long.
        if (kind == "frames" && v.is_number_integer() && v.get<double>() >= 0 &&
            v.get<double>() <= 86400.0 * 60.0) {
            wait_ = v.get<long>();
        } else if (kind == "seconds" && v.is_number() && v.get<double>() >= 0 &&
                   v.get<double>() <= 86400.0) {
            wait_ = std::lround(v.get<double>() * 60.0);
        } else if (kind == "press" && v.is_string()) {
            GameObject* go = FindObject(v.get<std::string>());
            if (!go) {
                Debug::LogWarning("{}: no object at {}", where, v.get<std::string>());
            } else if (auto report = EventSystem::Instance().Click(*go); !report) {
                Debug::LogWarning("{}: press {}: {} {}", where, v.get<std::string>(),
                                  EventSystem::ToString(report.result), report.detail);
            }
        } else if (kind == "pointer" && v.is_string()) {
            const nlohmann::json at = step.value("at", nlohmann::json());
            if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number()) {
                Debug::LogWarning("{}: \"at\" takes [x, y] in screen pixels", where);
                continue;
            }
            Vector2 p(at[0].get<float>(), at[1].get<float>());
            const std::string phase = v.get<std::string>();
            if (phase == "down") {
                feed.PointerDown(p);
            } else if (phase == "move") {
                feed.PointerMove(p);
            } else if (phase == "up") {
                feed.PointerUp(p);
            } else {
                Debug::LogWarning("{}: pointer takes down, move or up", where);
            }
        } else if (kind == "key" && v.is_string()) {
            auto key = KeyCodeFromName(v.get<std::string>());
            if (!key || *key == KeyCode::None) {
                Debug::LogWarning("{}: unknown key {}", where, v.get<std::string>());
            } else {
                feed.KeyDown(*key);
                feed.KeyUp(*key);
            }
        } else {
            Debug::Log("{}: \"{}\" is not an input step; skipped", where, kind);
        }
    }
    // The frame that ran the steps counts as the first of the wait that ends them.
    if (wait_ > 0) --wait_;
}
