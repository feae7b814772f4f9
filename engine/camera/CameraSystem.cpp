/*
 * Holds one list per kind of component, filled and emptied through Add and Remove. LateFrame
 * passes the scaled and unscaled frame times to Step, which updates the shots before the brains,
 * so a brain blends from poses of this frame. The lists hold Refs: an entry whose object is gone
 * is skipped when read and dropped at the next Add or Remove of its kind.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace {
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    // Adding an item twice leaves one entry, so a step doesn't move it twice.
    bool known =
        std::any_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.get() == item; });
    if (!known) list.emplace_back(item);
}
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == item; });
}
template <class T>
const std::vector<Ref<T>>& CameraWalkCopy(const std::vector<Ref<T>>& list,
                                          std::vector<Ref<T>>& walk) {
    walk.assign(list.begin(), list.end());  // reuses the walk's capacity
    return walk;
}
}  // namespace

CameraSystem& CameraSystem::Instance() {
    static CameraSystem system;
    return system;
}

uint64_t CameraSystem::Add(VirtualCamera* shot) {
    AddOnce(shots_, shot);
    // Counts up even for a shot already listed, so adding it again makes it the newest; the first
    // number is 1.
    return ++nextActivation_;
}
void CameraSystem::Remove(VirtualCamera* shot) {
    RemoveFrom(shots_, shot);
}
void CameraSystem::Add(Camera* camera) {
    AddOnce(cameras_, camera);
}
void CameraSystem::Remove(Camera* camera) {
    RemoveFrom(cameras_, camera);
}
void CameraSystem::Add(CameraBrain* brain) {
    AddOnce(brains_, brain);
}
void CameraSystem::Remove(CameraBrain* brain) {
    RemoveFrom(brains_, brain);
}

VirtualCamera* CameraSystem::LiveCandidate() const {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& r : shots_) {
        VirtualCamera* v = r.get();
        if (!v || !v->isActiveAndEnabled()) continue;
        // With equal priorities and activation orders 3 and 7, 7 wins wherever it stands in the
        // list.
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationOrder() > best->activationOrder())) {
            best = v;
        }
    }
    return best;
}

Camera* CameraSystem::MainCamera() const {
    for (const Ref<Camera>& r : cameras_) {
        Camera* c = r.get();
        // Cameras stand in the order they were added, so the earliest match wins.
        if (c && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

void CameraSystem::Step(float dt, float unscaledDt) {
    for (const Ref<VirtualCamera>& r : CameraWalkCopy(shots_, shotWalk_)) {
        // Checked at its turn, because an earlier update in this walk may have disabled or
        // destroyed the shot.
        if (VirtualCamera* v = r.get(); v && v->isActiveAndEnabled()) v->UpdateState(dt);
    }
    for (const Ref<CameraBrain>& r : CameraWalkCopy(brains_, brainWalk_)) {
        if (CameraBrain* b = r.get(); b && b->isActiveAndEnabled())
            b->Step(b->ignoreTimeScale ? unscaledDt : dt);
    }
}

void CameraSystem::LateFrame() {
    Step(Time::deltaTime, Time::unscaledDeltaTime);
}

void CameraSystem::Reset() {
    shots_.clear();
    cameras_.clear();
    brains_.clear();
    shotWalk_.clear();
    brainWalk_.clear();
    nextActivation_ = 0;
}
