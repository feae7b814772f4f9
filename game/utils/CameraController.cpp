/*
 * Runs one camera state per update and lets outside code put a temporary one on top. Awake
 * registers the listed states, publishes the static callbacks and enters the start state. After
 * that, the one update hook that matches updateType calls Run, which drops destroyed states,
 * copies details into the active state and executes it. known_ pairs each raw state pointer with a
 * Ref, and the raw pointers held by the machine are checked against it before use.
 */
#include "game/utils/CameraController.h"

#include <iterator>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/utils/CameraState.h"

namespace ZareVizEvado::CameraController {

void CameraController::Awake() {
    // The callbacks are static and can be called at any time, so they hold a Ref instead of a bare
    // this and do nothing once the controller is gone.
    Ref<CameraController> self(this);
    anyCamera = [self](CameraState* state, Transform* target) {
        if (CameraController* c = self.get()) c->AnyCamera(state, target);
    };
    resetToDefaultCamera = [self] {
        if (CameraController* c = self.get()) c->DefaultCamera();
    };
    // OnDestroy clears the static callbacks only when this is set, so a controller whose Awake
    // never ran leaves them alone.
    ownsCallbacks_ = true;

    for (const Ref<CameraState>& state : cameraStates) {
        if (!state) continue;
        // Names act as keys: when two listed states share one, the later replaces the earlier in
        // the lookup, though both are remembered and initialised.
        cachedStates[state->stateName()] = state.get();
        Remember(state.get());
        state->Init(this);
    }
    // Taken before a pushed camera can replace details.target, since DefaultCamera restores the
    // target from this copy.
    defualtTarget = details.target;

    std::string start = currentStateName;
    // With no start name set, the first listed state is used. If that entry is null, start stays
    // empty and the lookup below normally finds nothing, which leads to the warning.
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
    // An unknown id is skipped without a message or a callback; Awake notices it by currentState
    // still being null.
    if (it != cachedStates.end() && onStateLoad) onStateLoad(it->second);
}

void CameraController::Remember(CameraState* state) {
    known_[state] = Ref<CameraState>(state);
}

// Uses the pointer only as a lookup key and never follows it, so it can be asked about a state
// that has already been destroyed.
bool CameraController::Alive(const MVVM::IState* state) const {
    auto it = known_.find(state);
    return it != known_.end() && it->second;
}

void CameraController::ForgetDestroyedStates() {
    // The steady case walks the short list of known states and allocates nothing.
    bool anyDead = false;
    for (const auto& [state, ref] : known_)
        anyDead = anyDead || !ref;
    if (!anyDead) return;

    if (currentState && !Alive(currentState)) currentState = nullptr;
    if (previousState && !Alive(previousState)) previousState = nullptr;
    for (auto it = cachedStates.begin(); it != cachedStates.end();) {
        it = Alive(it->second) ? std::next(it) : cachedStates.erase(it);
    }
    std::vector<MVVM::IState*> kept;
    // Popping yields the states top first, so kept is pushed back from its end to restore the
    // order. With A at the bottom, then a dead B, then C on top, kept is C, A; A is pushed first
    // and C ends on top again.
    for (; !anyStates.empty(); anyStates.pop()) {
        if (Alive(anyStates.top())) kept.push_back(anyStates.top());
    }
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        anyStates.push(*it);
    // The top of the stack is the active one; a destroyed top hands over without re-entering.
    currentAnyState = anyStates.empty() ? nullptr : anyStates.top();
    for (auto it = known_.begin(); it != known_.end();) {
        it = it->second ? std::next(it) : known_.erase(it);
    }
}

void CameraController::AnyCamera(CameraState* cameraState, Transform* target) {
    if (!cameraState) return;
    ForgetDestroyedStates();
    // Has to be recorded even for a state outside cameraStates, or the next ForgetDestroyedStates
    // would take it for dead whenever it cleans up.
    Remember(cameraState);
    // A state pushed from a switch need not be one of ours: it still answers to this machine.
    if (!cameraState->stateMachine()) cameraState->Init(this);
    AnyTransition(cameraState);
    // A null target leaves the camera following whatever it followed before.
    if (target) details.target = target;
}

void CameraController::DefaultCamera() {
    details.target = defualtTarget;
    ForgetDestroyedStates();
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
    ForgetDestroyedStates();
    // Every state this machine runs came in as a CameraState: registered from cameraStates or
    // pushed through AnyCamera.
    auto* active = static_cast<CameraState*>(currentAnyState ? currentAnyState : currentState);
    if (!active) return;
    // The state works from its own copy, so the copy is renewed before every execution; otherwise
    // it would use an old target or step time.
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
