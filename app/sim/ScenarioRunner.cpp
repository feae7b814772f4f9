/*
 * Plays a JSON script against a reset engine: its shape is checked, settings and seed are put in
 * place, the scene is loaded and the steps run in order. A step is offered to the input code
 * first, then to the built-in set, call and expect, then to the handlers registered in a shared
 * map, which must be there before the step is met. Paths to fields are resolved through the type
 * registry to a live address that ValueCodec reads or writes. A failed expectation is counted and
 * the run goes on, while another kind of failing step ends the file.
 */
#include "app/sim/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsJson.h"
#include "engine/scene/Engine.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/ValueCodec.h"
#include "engine/ui/InputStep.h"
#include "game/GameBoot.h"
#include "platform/device/RecordingVibrator.h"
#include "platform/device/Vibrator.h"

namespace {
using Json = nlohmann::json;
constexpr float kFrame = 1.f / 60.f;

// Built on first use, so a handler can be registered even during static initialisation, whatever
// order the files start in.
std::map<std::string, ScenarioRunner::StepHandler>& Steps() {
    static std::map<std::string, ScenarioRunner::StepHandler> m;
    return m;
}
std::map<std::string, ScenarioRunner::ExpectHandler>& Expectations() {
    static std::map<std::string, ScenarioRunner::ExpectHandler> m;
    return m;
}

GameObject* FindObject(const std::string& path) {
    return GameObject::FindByPath(path);
}

// A field path fills type and address, a method path fills methodName, and both fill component.
// The pointers lead into the live object, so they must be used before it can be destroyed.
struct FieldTarget {
    const ValueType* type = nullptr;
    void* address = nullptr;
    Component* component = nullptr;
    std::string methodName;
};

// "/Obj/Path:Component.field.sub.2" → the value's type and address.
bool ResolvePath(const std::string& path, FieldTarget& out, std::string& error, bool method) {
    // The last colon splits the path, so object names may hold colons: "/A:B/C:Door.open" looks
    // for the object "/A:B/C".
    size_t colon = path.rfind(':');
    if (colon == std::string::npos) {
        error = "expected /Object/Path:Component.field";
        return false;
    }
    GameObject* go = FindObject(path.substr(0, colon));
    if (!go) {
        error = "no object at " + path.substr(0, colon);
        return false;
    }
    std::string rest = path.substr(colon + 1);
    size_t dot = rest.find('.');
    // Without a dot the whole rest is the type name, so a missing component is reported ahead of a
    // missing field.
    std::string typeName = rest.substr(0, dot);
    Component* c = go->GetComponentByTypeName(typeName);
    if (!c) {
        error = go->Path() + " has no " + typeName;
        return false;
    }
    out.component = c;
    if (dot == std::string::npos) {
        error = "no field named after " + typeName;
        return false;
    }
    std::string member = rest.substr(dot + 1);
    // All the text after the first dot is the method name; CallMethod looks it up and reports an
    // unknown one.
    if (method) {
        out.methodName = member;
        return true;
    }
    // owner and base say where the next field name is looked up; type and addr are the value
    // reached so far. A null type marks the first part, which is looked up on the component
    // itself.
    const TypeInfo* owner = &c->type();
    void* base = static_cast<Component*>(c);
    const ValueType* type = nullptr;
    void* addr = nullptr;
    size_t start = 0;
    // The test is <= so that a trailing dot is not overlooked: "items." leaves start at 6, equal
    // to the size, and the empty last part is then looked up like the others.
    while (start <= member.size()) {
        size_t next = member.find('.', start);
        std::string part =
            member.substr(start, next == std::string::npos ? std::string::npos : next - start);
        if (type && type->kind == FieldKind::List) {
            char* end = nullptr;
            // The whole part must be an index. "2x" stops at the x and is refused, and "-1" wraps
            // to a huge number that fails the size test.
            unsigned long i = std::strtoul(part.c_str(), &end, 10);
            if (part.empty() || *end != '\0' || i >= type->size(addr)) {
                error = "no element " + part + " in " + path;
                return false;
            }
            // The address has to move first, as at() belongs to the list's type and the next line
            // replaces that with the element's.
            addr = type->at(addr, i);
            type = type->element;
        } else {
            if (type) {
                if (type->kind != FieldKind::Record) {
                    error = part + " is not a field of a " + type->name + " (" + path + ")";
                    return false;
                }
                // Inside a record, names are looked up in the record's own type and offsets count
                // from its own address.
                owner = type->record;
                base = addr;
            }
            const FieldInfo* f = owner->FindField(part);
            if (!f) {
                error = owner->name + " has no field " + part;
                return false;
            }
            type = f->type;
            addr = f->address(base);
        }
        if (next == std::string::npos) break;
        start = next + 1;
    }
    out.type = type;
    out.address = addr;
    return true;
}

// The arguments are not interchangeable: expected may be bounds or a partial object, found is the
// full value. A bound that is not a number makes get throw, which RunFile catches and reports.
bool SameJson(const Json& expected, const Json& found) {
    // {"atLeast": a, "atMost": b}: a number within those bounds (either may be left out).
    if (expected.is_object() && found.is_number() && !expected.empty() &&
        std::all_of(expected.items().begin(), expected.items().end(),
                    [](const auto& e) { return e.key() == "atLeast" || e.key() == "atMost"; })) {
        // The small slack keeps rounding from failing a value that lies on a bound.
        const double v = found.get<double>();
        return (!expected.contains("atLeast") || v >= expected["atLeast"].get<double>() - 1e-9) &&
               (!expected.contains("atMost") || v <= expected["atMost"].get<double>() + 1e-9);
    }
    if (expected.is_number() && found.is_number()) {
        double a = expected.get<double>(), b = found.get<double>();
        // The tolerance grows with the expected value but is at least 0.0001: 200 accepts 0.02
        // either way, 0.5 accepts 0.0001. Without it a float field holding 0.1 would not equal the
        // 0.1 in the file.
        return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(a));
    }
    if (expected.is_array() && found.is_array()) {
        if (expected.size() != found.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i) {
            if (!SameJson(expected[i], found[i])) return false;
        }
        return true;
    }
    if (expected.is_object() && found.is_object()) {
        // Only the expected keys are compared, so extra keys in found are ignored and an empty
        // object matches any object. Arrays, by contrast, must have the same length.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            if (!found.contains(it.key()) || !SameJson(it.value(), found[it.key()])) return false;
        }
        return true;
    }
    return expected == found;
}

// The stored kind picks the getter. An absent key gives null, so expecting null checks that a
// setting was not stored.
Json PrefValue(const std::string& key) {
    for (const auto& e : PlayerPrefs::Keys()) {
        if (e.key != key) continue;
        switch (e.kind) {
            case PlayerPrefs::Kind::Int:
                return PlayerPrefs::GetInt(key);
            case PlayerPrefs::Kind::Float:
                return PlayerPrefs::GetFloat(key);
            case PlayerPrefs::Kind::String:
                return PlayerPrefs::GetString(key);
        }
    }
    return nullptr;
}

// On a mismatch found holds the value for the message; error is filled when there was no value to
// compare. The fixed prefixes are tested before the registered ones, so a handler cannot take over
// "pref:" or "log:".
bool CheckOne(const std::string& key, const Json& expected, Json& found, std::string& error) {
    if (key == "scene") {
        found = SceneManager::GetActiveScene().name;
        return SameJson(expected, found);
    }
    if (key.rfind("pref:", 0) == 0) {
        found = PrefValue(key.substr(5));
        return SameJson(expected, found);
    }
    if (key.rfind("active:", 0) == 0) {
        GameObject* go = FindObject(key.substr(7));
        // A missing object counts as inactive, so expecting false also passes when the path leads
        // nowhere.
        found = go && go->activeInHierarchy();
        return SameJson(expected, found);
    }
    if (key.rfind("log:", 0) == 0) {
        std::string text = key.substr(4);
        bool any = false;
        // The text may stand anywhere in a line. RunFile clears the record before the scene loads,
        // so lines logged during loading count.
        for (const auto& line : Debug::Recorded())
            any |= line.find(text) != std::string::npos;
        found = any;
        return SameJson(expected, found);
    }
    // "sound:eat": how many audible starts of that clip; true/false: any or none.
    if (key.rfind("sound:", 0) == 0) {
        int n = AudioSystem::Instance().recording().Count(key.substr(6));
        // The expected kind picks the question: after three starts, true matches and so does 3,
        // but 1 does not.
        found = expected.is_boolean() ? Json(n > 0) : Json(n);
        return SameJson(expected, found);
    }
    // "vibrate:50" or "vibrate:[0,50,50,50]": how many such pulses the vibrator took.
    if (key.rfind("vibrate:", 0) == 0) {
        int n = 0;
        if (auto* rec = dynamic_cast<RecordingVibrator*>(&Vibrator::Get())) {
            // The whole key is compared, prefix included, so a line counts only if it was recorded
            // in exactly the form the scenario uses. With another kind of vibrator the count stays
            // 0.
            for (const auto& line : rec->lines())
                n += line == key;
        }
        found = expected.is_boolean() ? Json(n > 0) : Json(n);
        return SameJson(expected, found);
    }
    // The map is sorted, so when one registered prefix begins another, the shorter is met first
    // and takes the key.
    for (const auto& [prefix, handler] : Expectations()) {
        if (key.rfind(prefix, 0) == 0) return handler(key.substr(prefix.size()), expected, found);
    }
    if (!key.empty() && key[0] == '/') {
        Json value;
        if (!ScenarioRunner::ReadField(key, value, error)) return false;
        found = value;
        return SameJson(expected, found);
    }
    error = "unknown expectation \"" + key + "\"";
    return false;
}

void Tick(long frames) {
    Engine& e = Engine::Get();
    for (long i = 0; i < frames; ++i)
        e.Tick(kFrame);
}
}  // namespace

// Registering a key again replaces the earlier handler. A handler under a built-in name such as
// "set" is reached only when the value is not of the kind the built-in step takes.
void ScenarioRunner::AddStep(const std::string& key, StepHandler handler) {
    Steps()[key] = std::move(handler);
}

void ScenarioRunner::AddExpectation(const std::string& prefix, ExpectHandler handler) {
    Expectations()[prefix] = std::move(handler);
}

bool ScenarioRunner::ReadField(const std::string& path, Json& out, std::string& error) {
    FieldTarget t;
    if (!ResolvePath(path, t, error, false)) return false;
    out = ValueCodec::Write(*t.type, t.address);
    return true;
}

bool ScenarioRunner::WriteField(const std::string& path, const Json& value, std::string& error) {
    FieldTarget t;
    if (!ResolvePath(path, t, error, false)) return false;
    std::vector<std::string> errors;
    ValueCodec::Context ctx{path, &errors, nullptr, nullptr};
    // References are written as object paths and looked up here, not by the codec. JSON null
    // passes a null target on to assign, while a path that finds nothing, or a value that is not a
    // string, is an error.
    if (t.type->kind == FieldKind::ObjectRef || t.type->kind == FieldKind::ComponentRef) {
        GameObject* target = value.is_string() ? FindObject(value.get<std::string>()) : nullptr;
        if (!value.is_null() && !target) {
            error = "no object at " + value.dump();
            return false;
        }
        if (!t.type->assign(t.address, target)) {
            error = value.dump() + " has no " + t.type->targetName;
            return false;
        }
        return true;
    }
    if (!ValueCodec::Read(*t.type, t.address, value, ctx, "")) {
        // The codec may gather several messages; the first one is reported.
        error = errors.empty() ? "bad value" : errors.front();
        return false;
    }
    return true;
}

// The method must be registered with the component's type, and it is called with no arguments.
bool ScenarioRunner::CallMethod(const std::string& path, std::string& error) {
    FieldTarget t;
    if (!ResolvePath(path, t, error, true)) return false;
    const MethodInfo* m = t.component->type().FindMethod(t.methodName);
    if (!m) {
        error = t.component->type().name + " has no operation " + t.methodName;
        return false;
    }
    m->call(*t.component);
    return true;
}

namespace {
// A day of play at 60 frames a second: more is a typing slip that would hang the run.

// The top-level keys' kinds, checked before anything runs; empty when they are fine.
std::string CheckScenarioShape(const Json& s) {
    // Unknown keys are refused because a misspelt "steps" would otherwise run nothing and pass.
    for (auto it = s.begin(); it != s.end(); ++it) {
        if (it.key() != "seed" && it.key() != "prefs" && it.key() != "scene" &&
            it.key() != "steps") {
            return "/" + it.key() + ": unknown key";
        }
    }
    // The parser keeps -1 as a signed number and 1.0 as a float, so both are refused here.
    if (s.contains("seed") && !s["seed"].is_number_unsigned()) {
        return "/seed: expected a whole number of 0 or more, got " + s["seed"].dump();
    }
    if (s.contains("scene") && !s["scene"].is_string()) {
        return "/scene: expected a scene name, got " + s["scene"].dump();
    }
    if (s.contains("prefs") && !s["prefs"].is_object()) return "/prefs: expected an object";
    if (s.contains("steps") && !s["steps"].is_array()) return "/steps: expected a list of steps";
    return {};
}
}  // namespace

// The counts are of expectations, plus one failure when something ends the file early. Checks that
// passed before that point stay counted.
ScenarioRunner::Result ScenarioRunner::RunFile(const std::string& path) {
    Result r;
    auto fail = [&](const std::string& message) {
        ++r.failed;
        r.messages.push_back(path + ": " + message);
    };
    std::string error;
    auto file = JsonFile::Read(path, error);
    if (!file || !file->is_object()) {
        fail(file ? "a scenario file holds one object" : error);
        return r;
    }
    const Json& s = *file;
    if (std::string shape = CheckScenarioShape(s); !shape.empty()) {
        fail(shape);
        return r;
    }
    Engine::Reset();
    // Each file starts as a launch does, whatever the previous file's game switched off.
    Debug::SetLogEnabled(true);
    GameBoot::InstallServices();
    Debug::ClearRecorded();
    if (auto* rec = dynamic_cast<RecordingVibrator*>(&Vibrator::Get())) rec->Clear();
    PlayerPrefs::DeleteAll();
    // The default seed of 1 makes a file without a seed draw the same numbers on each run. Seed
    // and settings come before the scene so that code run while loading already sees them.
    Random::InitState(s.value("seed", uint64_t{1}));
    if (s.contains("prefs") && !PrefsJson::Apply(s["prefs"], error)) {
        fail(error);
        return r;
    }
    // Kept up to date through the run, so the catch below can name the place that threw.
    std::string where = "/scene";
    // A step handler or a game hook that trips over a value it did not expect ends the file
    // with a message, not the whole run.
    try {
        if (s.contains("scene")) {
            const Json& scene = s["scene"];
            std::vector<std::string> errors;
            if (!SceneManager::LoadSceneNow(scene.get<std::string>(), LoadSceneMode::Single,
                                            &errors)) {
                fail("/scene: could not load " + scene.dump() +
                     (errors.empty() ? "" : ": " + errors.front()));
                return r;
            }
        }
        const Json steps = s.value("steps", Json::array());
        for (size_t i = 0; i < steps.size(); ++i) {
            const Json& step = steps[i];
            where = "/steps/" + std::to_string(i);
            std::string kind, stepError;
            const Json* value = nullptr;
            if (!InputStep::Split(step, kind, value, stepError)) {
                fail(where + ": " + stepError);
                return r;
            }
            const Json& v = *value;
            bool ok = true;
            long wait = 0;
            // An input step gives back in wait the frames to let pass; they are ticked before the
            // next step so that the game can respond.
            const InputStep::Result input = InputStep::Run(step, wait, stepError);
            if (input != InputStep::Result::NotInput) {
                ok = input == InputStep::Result::Done;
                Tick(wait);
            } else if (kind == "set" && v.is_object()) {
                // The first failed write stops the loop and leaves the earlier ones in place.
                // nlohmann's json sorts object keys, so the writes follow key order, not the order
                // in the file.
                for (auto it = v.begin(); it != v.end() && ok; ++it)
                    ok = WriteField(it.key(), it.value(), stepError);
            } else if (kind == "call" && v.is_string()) {
                ok = CallMethod(v.get<std::string>(), stepError);
            } else if (kind == "expect" && v.is_object()) {
                // ok stays true here, so the step's other expectations and the later steps still
                // run after a mismatch.
                for (auto it = v.begin(); it != v.end(); ++it) {
                    Json found;
                    std::string checkError;
                    if (CheckOne(it.key(), it.value(), found, checkError)) {
                        ++r.passed;
                    } else {
                        fail(where + ": " + it.key() + ": expected " + it.value().dump() +
                             ", found " + (checkError.empty() ? found.dump() : checkError));
                    }
                }
            } else if (auto h = Steps().find(kind); h != Steps().end()) {
                // A built-in step whose value has the wrong kind also gets this far; with no
                // handler of that name it ends as unknown below.
                ok = h->second(v, stepError);
            } else {
                ok = false;
                stepError = "unknown step \"" + kind + "\" or a value of the wrong kind";
            }
            if (!ok) {
                fail(where + ": " + stepError);
                return r;  // later steps would only report the same fault again
            }
        }
    } catch (const std::exception& e) {
        fail(where + ": " + e.what());
    }
    return r;
}
