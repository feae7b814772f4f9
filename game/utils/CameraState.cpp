/*
 * Supplies what the camera states share: choosing a transition and then moving the camera. Other
 * code raises a transition's condition by target name, Execute acts on the first raised one, and
 * Exit lowers them all. The movement itself is left to UpdateCamera in the derived kinds.
 */
#include "game/utils/CameraState.h"

#include "game/utils/IStateMachine.h"

namespace ZareVizEvado::CameraController {

// The pointers lead into the transitions vector itself, so they become invalid if that vector
// reallocates.
std::vector<MVVM::ITransition*> CameraState::GetTransitions() {
    std::vector<MVVM::ITransition*> out;
    out.reserve(transitions.size());
    for (MVVM::CameraTransition& t : transitions)
        out.push_back(&t);
    return out;
}

void CameraState::SetTransitionCondition(const std::string& stateName, bool value) {
    for (MVVM::CameraTransition& t : transitions) {
        if (t.toState() == stateName) t.SetCondition(value);
    }
}

void CameraState::Execute() {
    if (stateMachine_) {
        // List order is priority: the first transition with its condition set is taken and the
        // rest wait. UpdateCamera below still runs for this state in the same call.
        for (MVVM::CameraTransition& t : transitions) {
            if (!t.condition()) continue;
            stateMachine_->Transition(t);
            break;
        }
    }
    UpdateCamera(cameraDetails.camera.get(), cameraDetails.pivot.get(), cameraDetails.target.get(),
                 cameraDetails.deltaTime);
}

void CameraState::Exit() {
    // Conditions stay set until cleared; one left on would make the state hand over again as soon
    // as it is next executed.
    for (MVVM::CameraTransition& t : transitions)
        t.SetCondition(false);
}

void CameraState::Describe(TypeBuilder<CameraState>& t) {
    t.Field("m_StateName", &CameraState::m_StateName)
        .Field("transitions", &CameraState::transitions);
}

}  // namespace ZareVizEvado::CameraController
