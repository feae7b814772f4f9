/*
 * Decodes one scenario step and carries it out. Split checks the step's outer form and yields its
 * kind and value; Run then matches both the kind and the JSON type of the value. Waits are only
 * reported back as a frame count for the caller to spend, presses go through EventSystem::Click,
 * and pointer and key steps go to the input feed.
 */
#include "engine/ui/InputStep.h"

#include <cmath>

#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace {
constexpr double kInputStepMaxSeconds = 86400.0;
constexpr double kInputStepFrameRate = 60.0;

InputStep::Result InputStepFail(std::string& error, std::string message) {
    error = std::move(message);
    return InputStep::Result::Failed;
}
}  // namespace

// On success, value points into step, so step must outlive it. On failure, kind and value are left
// untouched.
bool InputStep::Split(const nlohmann::json& step, std::string& kind, const nlohmann::json*& value,
                      std::string& error) {
    const bool pointer = step.is_object() && step.contains("pointer");
    // A two-key pointer step passes whatever its second key is called; Run rejects it later if
    // "at" is absent.
    if (!step.is_object() || (step.size() != 1 && !(pointer && step.size() == 2))) {
        error = "a step is an object with one key (\"pointer\" also takes \"at\")";
        return false;
    }
    kind = pointer ? "pointer" : step.begin().key();
    value = pointer ? &step["pointer"] : &step.begin().value();
    return true;
}

InputStep::Result InputStep::Run(const nlohmann::json& step, long& waitFrames, std::string& error) {
    waitFrames = 0;
    std::string kind;
    const nlohmann::json* value = nullptr;
    if (!Split(step, kind, value, error)) return Result::Failed;
    const nlohmann::json& v = *value;
    if (kind == "frames" && v.is_number_integer()) {
        // Checked as a double before the narrower read into long, so a huge count is refused
        // first. The limit is 86400 × 60 = 5184000 frames.
        const double n = v.get<double>();
        if (n < 0 || n > kInputStepMaxSeconds * kInputStepFrameRate)
            return InputStepFail(error, "frames: 0 to a day's worth");
        waitFrames = v.get<long>();
        return Result::Done;
    }
    if (kind == "seconds" && v.is_number()) {
        const double s = v.get<double>();
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(s >= 0 && s <= kInputStepMaxSeconds))
            return InputStepFail(error, "seconds: 0 to a day");
        // Rounds to the nearest frame: 0.5 s gives 30 frames, 0.01 s gives 1, and 0.008 s gives 0.
        waitFrames = std::lround(s * kInputStepFrameRate);
        return Result::Done;
    }
    if (kind == "press" && v.is_string()) {
        const std::string path = v.get<std::string>();
        GameObject* go = GameObject::FindByPath(path);
        if (!go) return InputStepFail(error, "no object at " + path);
        EventSystem::ClickReport report = EventSystem::Instance().Click(*go);
        if (report) return Result::Done;
        return InputStepFail(error, "press " + path + ": " + EventSystem::ToString(report.result) +
                                        (report.detail.empty() ? "" : " (" + report.detail + ")"));
    }
    InputFeed& feed = InputSystem::Instance().feed();
    if (kind == "pointer" && v.is_string()) {
        // A missing "at" becomes a JSON null, which then fails the array test below.
        const nlohmann::json at = step.value("at", nlohmann::json());
        if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number())
            return InputStepFail(error, "\"at\" takes [x, y] in screen pixels, origin bottom left");
        const Vector2 p(at[0].get<float>(), at[1].get<float>());
        const std::string phase = v.get<std::string>();
        if (phase == "down") {
            feed.PointerDown(p);
        } else if (phase == "move") {
            feed.PointerMove(p);
        } else if (phase == "up") {
            feed.PointerUp(p);
        } else {
            return InputStepFail(error, "pointer takes \"down\", \"move\" or \"up\"");
        }
        return Result::Done;
    }
    if (kind == "key" && v.is_string()) {
        const std::optional<KeyCode> key = KeyCodeFromName(v.get<std::string>());
        if (!key || *key == KeyCode::None)
            return InputStepFail(error, "unknown key \"" + v.get<std::string>() + "\"");
        feed.KeyDown(*key);
        feed.KeyUp(*key);
        return Result::Done;
    }
    // A known kind with the wrong value type also lands here: {"frames": "10"} is NotInput, not
    // Failed, and error stays unset.
    return Result::NotInput;
}
