#include "game/utils/CameraController.h"

#include "engine/core/Debug.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/utils/CameraState.h"

namespace ZareVizEvado::CameraController {

void CameraController::Awake() {
    Ref<CameraController> self(this);
    anyCamera = [self](CameraState* state, Transform* target) {
        if (CameraController* c = self.get()) c->AnyCamera(state, target);
    };
    resetToDefaultCamera = [self] {
        if (CameraController* c = self.get()) c->DefaultCamera();
    };
    ownsCallbacks_ = true;

    for (const Ref<CameraState>& state : cameraStates) {
        if (!state) continue;
        cachedStates[state->stateName()] = state.get();
        state->Init(this);
    }
    defualtTarget = details.target;

    std::string start = currentStateName;
    if (start.empty() && !cameraStates.empty() && cameraStates.front()) {
        start = cameraStates.front()->stateName();
    }
    LoadState(start, [this](MVVM::IState* state) { Entry(state); });
    if (!currentState) {
        Debug::LogWarning("CameraController '{}': no camera state named '{}'", name(), start);
    }
}

void CameraController::OnDestroy() {
    if (!ownsCallbacks_) return;
    anyCamera = {};
    resetToDefaultCamera = {};
}

void CameraController::LoadState(const std::string& id, OnStateLoad onStateLoad) {
    auto it = cachedStates.find(id);
    if (it != cachedStates.end() && onStateLoad) onStateLoad(it->second);
}

void CameraController::AnyCamera(CameraState* cameraState, Transform* target) {
    if (!cameraState) return;
    // A state pushed from a switch need not be one of ours: it still answers to this machine.
    if (!cameraState->stateMachine()) cameraState->Init(this);
    AnyTransition(cameraState);
    if (target) details.target = target;
}

void CameraController::DefaultCamera() {
    details.target = defualtTarget;
    ExitAnyStates();
}

void CameraController::Update() {
    if (updateType == UpdateType::Update) Run(Time::deltaTime);
}

void CameraController::FixedUpdate() {
    if (updateType == UpdateType::FixedUpdate) Run(Time::fixedDeltaTime);
}

void CameraController::LateUpdate() {
    if (updateType == UpdateType::LateUpdate) Run(Time::deltaTime);
}

void CameraController::Run(float deltaTime) {
    details.deltaTime = deltaTime;
    // Every state this machine runs came in as a CameraState: registered from cameraStates or
    // pushed through AnyCamera.
    auto* active = static_cast<CameraState*>(currentAnyState ? currentAnyState : currentState);
    if (!active) return;
    active->cameraDetails = details;
    StatesExecution();
}

void CameraController::Describe(TypeBuilder<CameraController>& t) {
    t.Base<MVVM::StateMachine>()
        .Field("details", &CameraController::details)
        .Field("cameraStates", &CameraController::cameraStates)
        .Field("updateType", &CameraController::updateType);
}

}  // namespace ZareVizEvado::CameraController
