#pragma once
// The in-house camera rig on the state machine: one current camera state runs per update
// (frame, physics step or late frame), a state hands over to another through its transitions,
// and any object may push a temporary camera on top (an "any" state) and pop it again, through
// the static callbacks this controller fills in while it lives.

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Registry.h"
#include "game/utils/CameraData.h"
#include "game/utils/StateMachine.h"

class Transform;

namespace ZareVizEvado::CameraController {

class CameraState;

class CameraController : public MVVM::StateMachine {
public:
    static inline std::function<void(CameraState*, Transform*)> anyCamera;
    static inline std::function<void()> resetToDefaultCamera;

    CameraData details;
    std::vector<Ref<CameraState>> cameraStates;  // the first is the default start state
    UpdateType updateType = UpdateType::LateUpdate;
    Ref<Transform> defualtTarget;  // details.target as it was when the rig was created

    // Pushes cameraState as the active any-state; a given target becomes the followed one.
    void AnyCamera(CameraState* cameraState, Transform* target);
    // Back to the default target, and the any-state popped.
    void DefaultCamera();
    void LoadState(const std::string& id, OnStateLoad onStateLoad) override;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<CameraController>& t);

private:
    void Run(float deltaTime);
    void Remember(CameraState* state);
    // States are components of other objects and may be destroyed before the rig: the machine's
    // plain pointers to them are dropped here before anything calls them.
    void ForgetDestroyedStates();
    bool Alive(const MVVM::IState* state) const;

    std::unordered_map<const MVVM::IState*, Ref<CameraState>> known_;
    bool ownsCallbacks_ = false;
};

}  // namespace ZareVizEvado::CameraController
