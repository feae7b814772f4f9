/*
 * Registers the fields of each controller record with a TypeBuilder, pairing a text key with a
 * member pointer. The keys are the ones content files use, so changing a string here changes the
 * file format even if the C++ member keeps its name. The smaller records come first and
 * AnimatorController, whose vectors hold them, comes last.
 */
#include "engine/anim/AnimatorController.h"

void AnimatorControllerParameter::Describe(TypeBuilder<AnimatorControllerParameter>& t) {
    t.Field("name", &AnimatorControllerParameter::name)
        .Field("type", &AnimatorControllerParameter::type)
        .Field("defaultFloat", &AnimatorControllerParameter::defaultFloat)
        .Field("defaultInt", &AnimatorControllerParameter::defaultInt)
        .Field("defaultBool", &AnimatorControllerParameter::defaultBool);
}

void AnimatorCondition::Describe(TypeBuilder<AnimatorCondition>& t) {
    // The threshold is registered as a float for all modes, including those that compare an int
    // parameter.
    t.Field("mode", &AnimatorCondition::mode)
        .Field("parameter", &AnimatorCondition::parameter)
        .Field("threshold", &AnimatorCondition::threshold);
}

void AnimatorState::Describe(TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name)
        .Field("motion", &AnimatorState::motion)
        .Field("loop", &AnimatorState::loop)
        .Field("length", &AnimatorState::length)
        .Field("speed", &AnimatorState::speed);
}

void AnimatorStateTransition::Describe(TypeBuilder<AnimatorStateTransition>& t) {
    // Both ends of a transition are state names, not indices, so renaming a state means updating
    // the transitions that mention it.
    t.Field("from", &AnimatorStateTransition::from)
        .Field("to", &AnimatorStateTransition::to)
        .Field("conditions", &AnimatorStateTransition::conditions)
        .Field("hasExitTime", &AnimatorStateTransition::hasExitTime)
        .Field("exitTime", &AnimatorStateTransition::exitTime)
        .Field("duration", &AnimatorStateTransition::duration)
        .Field("canTransitionToSelf", &AnimatorStateTransition::canTransitionToSelf);
}

void AnimatorController::Describe(TypeBuilder<AnimatorController>& t) {
    t.Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states)
        .Field("transitions", &AnimatorController::transitions)
        .Field("defaultState", &AnimatorController::defaultState);
}
