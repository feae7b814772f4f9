/*
 * Turns a controller's data into index-based tables and plays them as a state machine. Rebind
 * builds the parameter, state and transition tables and resets the play state; setters and state
 * queries reach it on first use through EnsureBuilt. Each frame Update picks a clock and calls
 * Step, which advances the time, looks for one transition whose exit time and conditions hold, and
 * hands it to Fire. Setters only store values, so their effect on the state shows at the next
 * Step.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace {
using Kind = AnimatorControllerParameterType;

const char* KindName(Kind k) {
    switch (k) {
        case Kind::Float:
            return "Float";
        case Kind::Int:
            return "Int";
        case Kind::Bool:
            return "Bool";
        case Kind::Trigger:
            return "Trigger";
    }
    return "?";
}

// Gives the functions that return a reference something lasting to refer to when there is no state
// or object.
const std::string& Empty() {
    static const std::string e;
    return e;
}

// Which parameter kinds a condition mode can test.
bool ModeFits(AnimatorConditionMode mode, Kind kind) {
    switch (mode) {
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::IfNot:
            return kind == Kind::Bool || kind == Kind::Trigger;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return kind == Kind::Float || kind == Kind::Int;
        // Floats are refused because ConditionsHold compares the int field for these two modes.
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return kind == Kind::Int;
    }
    return false;
}
}  // namespace

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode)
        .Field("keepStateOnDisable", &Animator::keepStateOnDisable)
        .Method("Rebind", &Animator::Rebind);
}

// ---------------------------------------------------------------------------------------------
// Tables

void Animator::EnsureBuilt() {
    if (!built_) Rebind();
}

void Animator::Rebind() {
    BuildTables();
    built_ = true;
    ResetState();
}

// Parameters and states must be in place before the transitions, which turn names into indices.
// Bad entries are left out or disabled with a warning, and the rest of the controller still works.
void Animator::BuildTables() {
    const std::string& who = gameObject() ? gameObject()->name : Empty();
    params_.clear();
    states_.clear();
    transitions_.clear();
    // Names already reported may be wrong in a new way after a rebuild, so they can warn again.
    warned_.clear();

    for (const AnimatorControllerParameter& p : controller.parameters) {
        int id = StringToHash(p.name);
        if (FindParameter(id) >= 0) {
            Debug::LogWarning("Animator '{}': parameter '{}' is declared twice; the first is kept.",
                              who, p.name);
            continue;
        }
        // A trigger starts unset whatever the data says: it is an event, not a state.
        bool b = p.type != Kind::Trigger && p.defaultBool;
        // The last three values are the defaults that ResetState copies back; the three before
        // them are the live ones.
        params_.push_back(
            {p.name, id, p.type, p.defaultFloat, p.defaultInt, b, p.defaultFloat, p.defaultInt, b});
    }

    auto stateIndex = [&](const std::string& name) -> int {
        for (size_t i = 0; i < states_.size(); ++i) {
            if (states_[i].name == name) return static_cast<int>(i);
        }
        return -1;
    };
    for (const AnimatorState& s : controller.states) {
        if (s.name.empty() || s.name == kAnyState || stateIndex(s.name) >= 0) {
            Debug::LogWarning(
                "Animator '{}': state name '{}' is empty, reserved or repeated; "
                "the state is left out.",
                who, s.name);
            continue;
        }
        AnimatorState copy = s;
        // The negated test also catches a NaN length, besides zero and negative ones. Step divides
        // by it.
        if (!(copy.length > 0.f)) {
            Debug::LogWarning("Animator '{}': state '{}' has length {}; 1 second is used.", who,
                              s.name, s.length);
            copy.length = 1.f;
        }
        states_.push_back(std::move(copy));
    }

    for (const AnimatorStateTransition& t : controller.transitions) {
        // Here -1 means both "any state" and "not found", so the check below looks at the name
        // again to tell them apart.
        int from = t.from == kAnyState ? -1 : stateIndex(t.from);
        int to = stateIndex(t.to);
        if ((from < 0 && t.from != kAnyState) || to < 0) {
            Debug::LogWarning(
                "Animator '{}': transition '{}' -> '{}' names a missing state; it "
                "is left out.",
                who, t.from, t.to);
            continue;
        }
        if (t.conditions.empty() && !t.hasExitTime) {
            // It would fire every frame; a mistake in the data, not a wish.
            Debug::LogWarning(
                "Animator '{}': transition '{}' -> '{}' has neither conditions nor "
                "an exit time; it is left out.",
                who, t.from, t.to);
            continue;
        }
        // A negative duration becomes 0, which transitionWeight reports as a finished fade.
        Transition rt{.from = from,
                      .to = to,
                      .conditions = {},
                      .hasExitTime = t.hasExitTime,
                      .exitTime = t.exitTime,
                      .duration = std::max(0.f, t.duration),
                      .canTransitionToSelf = t.canTransitionToSelf};
        for (const AnimatorCondition& c : t.conditions) {
            int p = FindParameter(StringToHash(c.parameter));
            if (p < 0) {
                Debug::LogWarning(
                    "Animator '{}': transition '{}' -> '{}' tests the missing "
                    "parameter '{}'; it can never fire.",
                    who, t.from, t.to, c.parameter);
            } else if (!ModeFits(c.mode, params_[p].type)) {
                Debug::LogWarning(
                    "Animator '{}': transition '{}' -> '{}' cannot test the {} "
                    "parameter '{}' that way; it can never fire.",
                    who, t.from, t.to, KindName(params_[p].type), c.parameter);
                p = -1;
            }
            // An unusable condition is kept with index -1, which ConditionsHold fails. Dropping it
            // would let the transition fire on its remaining conditions alone.
            rt.conditions.push_back({c.mode, p, c.threshold});
        }
        transitions_.push_back(std::move(rt));
    }
}

// Starts over on the existing tables, without raising onStateChanged.
void Animator::ResetState() {
    for (Parameter& p : params_) {
        p.f = p.defaultF;
        p.i = p.defaultI;
        p.b = p.defaultB;
    }
    current_ = -1;
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == controller.defaultState) current_ = static_cast<int>(i);
    }
    // An empty default name quietly means the first state; only a name that matches nothing warns.
    // With no states current_ stays -1 and Step does nothing.
    if (current_ < 0 && !states_.empty()) {
        if (!controller.defaultState.empty()) {
            Debug::LogWarning("Animator '{}': default state '{}' does not exist; '{}' is used.",
                              gameObject() ? gameObject()->name : Empty(), controller.defaultState,
                              states_[0].name);
        }
        current_ = 0;
    }
    previous_ = -1;
    time_ = 0.f;
    fadeElapsed_ = fadeDuration_ = 0.f;
}

// ---------------------------------------------------------------------------------------------
// Parameters

int Animator::FindParameter(int id) {
    for (size_t i = 0; i < params_.size(); ++i) {
        if (params_[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

void Animator::WarnOnce(int id, const std::string& message) {
    // Game code sets some parameters every physics step; one line per name is enough.
    if (std::find(warned_.begin(), warned_.end(), id) != warned_.end()) return;
    // One entry per id covers both of Lookup's messages, so an id is reported once until the
    // tables are rebuilt.
    warned_.push_back(id);
    Debug::LogWarning("Animator '{}': {}", gameObject() ? gameObject()->name : Empty(), message);
}

// Callers that accept a single kind pass it twice. With two kinds, the warning names only the
// first as the expected one.
int Animator::Lookup(int id, std::string_view name, Kind a, Kind b) {
    EnsureBuilt();
    int p = FindParameter(id);
    std::string label = name.empty() ? fmt::format("with id {}", id) : fmt::format("'{}'", name);
    if (p < 0) {
        WarnOnce(id, fmt::format("parameter {} does not exist.", label));
        return -1;
    }
    Kind k = params_[p].type;
    if (k != a && k != b) {
        WarnOnce(id, fmt::format("parameter '{}' is of kind {}, not {}.", params_[p].name,
                                 KindName(k), KindName(a)));
        return -1;
    }
    return p;
}

// Setting a trigger twice before it is consumed still counts once. On a Bool parameter the value
// stays true after the transition, since Fire clears only triggers.
void Animator::SetTrigger(int id, std::string_view name) {
    int p = Lookup(id, name, Kind::Trigger, Kind::Bool);
    if (p >= 0) params_[p].b = true;
}

void Animator::ResetTrigger(int id, std::string_view name) {
    int p = Lookup(id, name, Kind::Trigger, Kind::Bool);
    if (p >= 0) params_[p].b = false;
}

void Animator::SetBool(int id, bool value, std::string_view name) {
    int p = Lookup(id, name, Kind::Bool, Kind::Trigger);
    if (p >= 0) params_[p].b = value;
}

// Reading a trigger tells whether it is still pending and does not consume it.
bool Animator::GetBool(int id, std::string_view name) {
    int p = Lookup(id, name, Kind::Bool, Kind::Trigger);
    return p >= 0 && params_[p].b;
}

void Animator::SetFloat(int id, float value, std::string_view name) {
    int p = Lookup(id, name, Kind::Float, Kind::Float);
    if (p >= 0) params_[p].f = value;
}

float Animator::GetFloat(int id, std::string_view name) {
    int p = Lookup(id, name, Kind::Float, Kind::Float);
    return p >= 0 ? params_[p].f : 0.f;
}

void Animator::SetInteger(int id, int value, std::string_view name) {
    int p = Lookup(id, name, Kind::Int, Kind::Int);
    if (p >= 0) params_[p].i = value;
}

int Animator::GetInteger(int id, std::string_view name) {
    int p = Lookup(id, name, Kind::Int, Kind::Int);
    return p >= 0 ? params_[p].i : 0;
}

// ---------------------------------------------------------------------------------------------
// State table

const std::string& Animator::currentState() {
    EnsureBuilt();
    return current_ >= 0 ? states_[current_].name : Empty();
}

const std::string& Animator::currentMotion() {
    EnsureBuilt();
    if (current_ < 0) return Empty();
    const AnimatorState& s = states_[current_];
    return s.motion.empty() ? s.name : s.motion;
}

float Animator::normalizedTime() {
    EnsureBuilt();
    return time_;
}

const std::string& Animator::previousState() {
    EnsureBuilt();
    return previous_ >= 0 ? states_[previous_].name : Empty();
}

float Animator::transitionWeight() {
    EnsureBuilt();
    // A zero duration counts as done, which also avoids the division. With a duration of 0.5 and
    // 0.2 elapsed the weight is 0.4.
    return fadeDuration_ > 0.f ? std::min(1.f, fadeElapsed_ / fadeDuration_) : 1.f;
}

// All conditions must hold. An empty list passes, leaving the decision to the exit time that
// BuildTables then requires.
bool Animator::ConditionsHold(const Transition& t) const {
    for (const Condition& c : t.conditions) {
        if (c.parameter < 0) return false;
        const Parameter& p = params_[c.parameter];
        float value = p.type == Kind::Int ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = p.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !p.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = value > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = value < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is cut to a whole number first: 2.9 compares as 2.
                ok = p.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = p.i != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// The two times are the normalized time on either side of the current step.
bool Animator::Holds(const Transition& t, float before, float after) const {
    if (!t.hasExitTime) return true;
    if (states_[current_].loop && t.exitTime < 1.f) {
        // A looping state offers the exit once per cycle, at the same point of each cycle.
        if (!(after > before)) return false;
        // Finds the latest exit point at or before the new time and asks whether this step reached
        // it. With exit time 0.75, a step from 1.7 to 1.8 gives cycle 1 and crossing 1.75, so it
        // holds; the next step, from 1.8 to 1.9, finds 1.75 again, now behind it, and does not.
        float cycle = std::floor(after - t.exitTime);
        // The first cycle has not reached its exit point yet.
        if (cycle < 0.f) return false;
        float crossing = cycle + t.exitTime;
        return crossing >= before;
    }
    // Once passed, this exit stays open, so a condition that comes true later can still fire. For
    // a looping state an exit time of 1 or more counts total cycles: 2.5 means two and a half.
    return after >= t.exitTime;
}

void Animator::Fire(const Transition& t) {
    // Triggers are consumed whichever mode tested them, and before the event, so a handler can set
    // them anew.
    for (const Condition& c : t.conditions) {
        if (c.parameter >= 0 && params_[c.parameter].type == Kind::Trigger) {
            params_[c.parameter].b = false;
        }
    }
    previous_ = current_;
    current_ = t.to;
    // The part of the step beyond the exit point is not carried over into the new state.
    time_ = 0.f;
    fadeElapsed_ = 0.f;
    fadeDuration_ = t.duration;
    // Copies: a handler may rebind the animator and drop the strings.
    std::string left = states_[previous_].name, entered = states_[current_].name;
    // Must stay the last statement: a handler that rebinds frees the transition this function was
    // given. Step returns right after for the same reason.
    onStateChanged.Invoke(left, entered);
}

void Animator::Step(float dt) {
    EnsureBuilt();
    // A negative or NaN dt is ignored as well.
    if (current_ < 0 || !(dt >= 0.f)) return;
    const AnimatorState& s = states_[current_];
    float rate = speed * s.speed;
    // An infinite or NaN speed freezes the state instead of spoiling the stored time for good.
    if (!std::isfinite(rate)) rate = 0.f;
    float before = time_;
    // A state of length 2 at rate 1.5 gains 0.075 from a dt of 0.1. A negative rate plays
    // backwards and stops at 0.
    time_ = std::max(0.f, time_ + dt * rate / s.length);
    // The fade follows the playback rate but never runs backwards.
    fadeElapsed_ += dt * std::max(0.f, rate);

    // "Any" transitions outrank the state's own, as they usually carry the reactions to hits
    // and pickups that must cut into whatever plays.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Transition& t : transitions_) {
            if (pass == 0 ? t.from != -1 : t.from != current_) continue;
            // Without this, an "Any" transition on a Bool that stays true would restart its target
            // state every frame.
            if (pass == 0 && t.to == current_ && !t.canTransitionToSelf) continue;
            if (!Holds(t, before, time_) || !ConditionsHold(t)) continue;
            Fire(t);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Animator::OnEnable() {
    // The first enable does not reset, so parameters set before it survive. Those set while
    // disabled are lost unless keepStateOnDisable is on.
    if (wasDisabled_ && built_ && !keepStateOnDisable) ResetState();
    wasDisabled_ = false;
}

void Animator::Update() {
    Step(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime
                                                        : Time::deltaTime);
}

void Animator::OnDisable() {
    // The reset waits for OnEnable, so the last state can still be read while disabled.
    wasDisabled_ = true;
}
