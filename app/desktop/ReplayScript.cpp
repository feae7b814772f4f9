/*
 * Reads a scenario file into a seed, a scene name, settings and a list of steps, then plays the
 * steps a frame at a time. Load comes first, as ApplyPrefs and Advance work on what it stored.
 * Advance moves next_ through the list and counts wait_ down between steps.
 */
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
#include "engine/ui/InputStep.h"

bool ReplayScript::Load(const std::filesystem::path& path, std::string& error) {
    auto file = JsonFile::Read(path, error);
    if (!file) return false;
    if (!file->is_object()) {
        error = path.string() + ": a scenario file holds one object";
        return false;
    }
    const nlohmann::json& s = *file;
    if (s.contains("seed")) {
        // Negative numbers and fractions are refused: -1 and 1.5 both fail here.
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
        // Empty objects are refused because Advance reads the first key of a step it skips.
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
    // Steps that set no wait all run in the same frame. If one leaves wait_ at 3, this call ends
    // with 2, the next two calls only count down, and the following step runs in the one after:
    // three frames later.
    while (next_ < steps_.size() && wait_ == 0) {
        const nlohmann::json& step = steps_[next_];
        const std::string where = "replay /steps/" + std::to_string(next_);
        // Moved on before the step runs, so a failed step is not tried again.
        ++next_;
        std::string error;
        switch (InputStep::Run(step, wait_, error)) {
            case InputStep::Result::Done:
                break;
            case InputStep::Result::Failed:
                Debug::LogWarning("{}: {}", where, error);
                break;
            case InputStep::Result::NotInput:
                Debug::Log("{}: \"{}\" is not an input step; skipped", where, step.begin().key());
                break;
        }
    }
    // The frame that ran the steps counts as the first of the wait that ends them.
    if (wait_ > 0) --wait_;
}
