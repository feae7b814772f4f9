/*
 * Start applies the animator's current state, and LateUpdate compares it with the last one applied
 * and calls Apply again only when they differ.
 */
#include "engine/camera/CameraStateDriver.h"

void CameraStateInstruction::Describe(TypeBuilder<CameraStateInstruction>& t) {
    t.Field("state", &CameraStateInstruction::state)
        .Field("camera", &CameraStateInstruction::camera);
}

void CameraStateDriver::Describe(TypeBuilder<CameraStateDriver>& t) {
    t.Field("animator", &CameraStateDriver::animator)
        .Field("instructions", &CameraStateDriver::instructions);
}

VirtualCamera* CameraStateDriver::CameraFor(std::string_view state) const {
    for (const CameraStateInstruction& i : instructions) {
        // With a state listed twice, the first entry wins.
        if (i.state == state) return i.camera.get();
    }
    return nullptr;
}

Animator* CameraStateDriver::Source() {
    if (!animator) animator = GetComponentInChildren<Animator>(true);
    return animator.get();
}

void CameraStateDriver::Apply(const std::string& state) {
    // Recorded before the lookup, so an unlisted state counts as handled and coming back from it
    // to a listed one applies that one again.
    applied_ = state;
    hasApplied_ = true;
    VirtualCamera* chosen = CameraFor(state);
    if (!chosen) return;
    for (const CameraStateInstruction& i : instructions) {
        // Compares shots, not entries, so a chosen shot that is also listed under another state
        // stays on.
        if (VirtualCamera* v = i.camera.get(); v && v != chosen) v->SetEnabled(false);
    }
    chosen->SetEnabled(true);
}

void CameraStateDriver::Start() {
    if (Animator* a = Source()) Apply(a->currentState());
}

void CameraStateDriver::LateUpdate() {
    Animator* a = Source();
    if (!a) return;
    const std::string& state = a->currentState();
    if (!hasApplied_ || state != applied_) Apply(state);
}
