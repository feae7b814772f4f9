#pragma once
// The data half of an animation controller: parameters, states and the transitions between
// them, as a model's content file describes them under an Animator's "controller" field:
//
//   "controller": {
//     "parameters":  [{"name": "Walk", "type": "Trigger"}, {"name": "Value", "type": "Float"}],
//     "defaultState": "Idle",
//     "states":      [{"name": "Idle", "loop": true}, {"name": "Eat", "length": 0.4}],
//     "transitions": [{"from": "Any", "to": "Eat",
//                      "conditions": [{"mode": "If", "parameter": "Eat"}]},
//                     {"from": "Eat", "to": "Idle", "hasExitTime": true, "exitTime": 1}]
//   }
//
// Records only; Animator turns them into lookup tables once and runs them.

#include <string>
#include <vector>

#include "engine/scene/Registry.h"

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
CHITIN_ENUM(AnimatorControllerParameterType, "Float", "Int", "Bool", "Trigger");

// If/IfNot test a bool or trigger; Greater/Less a float or int; Equals/NotEqual an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
CHITIN_ENUM(AnimatorConditionMode, "If", "IfNot", "Greater", "Less", "Equals", "NotEqual");

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false;

    static void Describe(TypeBuilder<AnimatorControllerParameter>& t);
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.f;

    static void Describe(TypeBuilder<AnimatorCondition>& t);
};

struct AnimatorState {
    std::string name;
    // What the renderer plays ("Idle", "Walk", "Eat", "Hit", "Attack", "Jump", "Dance", …);
    // empty means the state's name.
    std::string motion;
    bool loop = true;
    float length = 1.f;  // seconds of one cycle at speed 1
    float speed = 1.f;   // multiplies the animator's speed while in this state

    static void Describe(TypeBuilder<AnimatorState>& t);
};

struct AnimatorStateTransition {
    // Name of the source state, or "Any": checked from every state, before the state's own.
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1.f;   // normalized time of the source state
    float duration = 0.1f;  // cross-fade seconds, for the renderer
    // Lets an "Any" transition restart the state it leads to.
    bool canTransitionToSelf = true;

    static void Describe(TypeBuilder<AnimatorStateTransition>& t);
};

// Keyword of AnimatorStateTransition::from that means every state.
inline constexpr const char* kAnyState = "Any";

struct AnimatorController {
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> transitions;
    std::string defaultState;  // empty: the first state

    static void Describe(TypeBuilder<AnimatorController>& t);
};
