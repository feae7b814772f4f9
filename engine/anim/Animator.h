#pragma once
// Animation controller of a model. Keeps named parameters (trigger, bool, float, int), runs the
// controller's state table once per frame and tells the renderer which motion to draw.
//
// Parameters are declared in the controller; setting or reading a name it does not declare
// (or one of another kind) logs a warning once per name and changes nothing; reads then give
// the kind's default. Bools and triggers are interchangeable for setting, as the game's models
// use one name as either; float and int parameters must be written with their own setter.
//
// A trigger stays set until a transition that tests it fires (the transition consumes it) or
// ResetTrigger is called. At most one transition fires per frame: "Any" transitions first, in
// list order, then the current state's.
//
// Disabling the animator stops the state table. Enabling it again starts over from the default
// state with default parameters, unless keepStateOnDisable is set.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

enum class AnimatorUpdateMode { Normal, UnscaledTime };
CHITIN_ENUM(AnimatorUpdateMode, "Normal", "UnscaledTime");

class Animator : public Component {
public:
    // Editor fields.
    AnimatorController controller;
    float speed = 1.f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;

    // Raised after a transition, with the state left and the state entered.
    Event<const std::string&, const std::string&> onStateChanged;

    static void Describe(TypeBuilder<Animator>& t);

    // 32-bit FNV-1a of the name; the same name gives the same id in every run and build.
    static constexpr int StringToHash(std::string_view name) {
        uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<uint8_t>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h);
    }

    // Every operation takes the parameter's name or its StringToHash id.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
    void SetTrigger(int id) { SetTrigger(id, {}); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name), name); }
    void ResetTrigger(int id) { ResetTrigger(id, {}); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
    void SetBool(int id, bool value) { SetBool(id, value, {}); }
    bool GetBool(std::string_view name) { return GetBool(StringToHash(name), name); }
    bool GetBool(int id) { return GetBool(id, {}); }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
    void SetFloat(int id, float value) { SetFloat(id, value, {}); }
    float GetFloat(std::string_view name) { return GetFloat(StringToHash(name), name); }
    float GetFloat(int id) { return GetFloat(id, {}); }
    void SetInteger(std::string_view name, int value) {
        SetInteger(StringToHash(name), value, name);
    }
    void SetInteger(int id, int value) { SetInteger(id, value, {}); }
    int GetInteger(std::string_view name) { return GetInteger(StringToHash(name), name); }
    int GetInteger(int id) { return GetInteger(id, {}); }
    bool HasParameter(std::string_view name) { return FindParameter(StringToHash(name)) >= 0; }

    // The state now playing; empty when the controller has no states.
    const std::string& currentState();
    // What the renderer draws for the current state.
    const std::string& currentMotion();
    bool IsInState(std::string_view name) { return currentState() == name; }
    // Cycles played in the current state: 0 on entry, 1 after one length (keeps growing).
    float normalizedTime();
    // The state left by the last transition, and how far its cross-fade has gone (1 = done).
    const std::string& previousState();
    float transitionWeight();
    bool IsInTransition() { return transitionWeight() < 1.f; }

    // Rebuilds the tables from `controller` and starts over from its default state.
    void Rebind();
    // Builds the tables if nothing has yet, keeping any state: at load, for an animator whose
    // first use would otherwise build them in the middle of play.
    void EnsureBuilt();
    // Runs the state table by dt seconds (the engine's frame calls it with the frame time).
    void Step(float dt);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Parameter {
        std::string name;
        int id = 0;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float f = 0.f;
        int i = 0;
        bool b = false;
        float defaultF = 0.f;
        int defaultI = 0;
        bool defaultB = false;
    };
    struct Condition {
        AnimatorConditionMode mode;
        int parameter;  // index into params_, -1 never holds
        float threshold;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        std::vector<Condition> conditions;
        bool hasExitTime;
        float exitTime;
        float duration;
        bool canTransitionToSelf;
    };

    // `name` is only for messages; empty when the caller passed an id.
    void SetTrigger(int id, std::string_view name);
    void ResetTrigger(int id, std::string_view name);
    void SetBool(int id, bool value, std::string_view name);
    bool GetBool(int id, std::string_view name);
    void SetFloat(int id, float value, std::string_view name);
    float GetFloat(int id, std::string_view name);
    void SetInteger(int id, int value, std::string_view name);
    int GetInteger(int id, std::string_view name);

    void BuildTables();
    void ResetState();
    int FindParameter(int id);
    // The parameter with that id if it has one of the two kinds, else -1 with a warning.
    int Lookup(int id, std::string_view name, AnimatorControllerParameterType a,
               AnimatorControllerParameterType b);
    void WarnOnce(int id, const std::string& message);
    bool Holds(const Transition& t, float before, float after) const;
    bool ConditionsHold(const Transition& t) const;
    void Fire(const Transition& t);

    std::vector<Parameter> params_;
    std::vector<AnimatorState> states_;
    std::vector<Transition> transitions_;
    std::vector<int> warned_;  // parameter ids already reported
    int current_ = -1;
    int previous_ = -1;
    float time_ = 0.f;  // normalized time in the current state
    float fadeElapsed_ = 0.f, fadeDuration_ = 0.f;
    bool built_ = false;
    bool wasDisabled_ = false;
};
