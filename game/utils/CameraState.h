#pragma once
// One camera behaviour of the rig, kept as a component on an object of its own so content can
// list, share and configure states. The controller registers it by name and runs it; a state
// that is neither registered nor pushed does nothing.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "game/utils/CameraData.h"
#include "game/utils/CameraTransition.h"
#include "game/utils/IState.h"

namespace ZareVizEvado::CameraController {

class CameraState : public Component, public MVVM::IState {
public:
    std::string m_StateName;
    std::vector<MVVM::CameraTransition> transitions;
    CameraData cameraDetails;  // filled by the controller before each run

    const std::string& stateName() const override { return m_StateName; }
    MVVM::IStateMachine* stateMachine() const override { return stateMachine_; }
    void Init(MVVM::IStateMachine* machine) override { stateMachine_ = machine; }
    // Code-made transitions are not kept: the list is edited as data.
    void SetTransitions(std::vector<MVVM::ITransition*>) override {}
    std::vector<MVVM::ITransition*> GetTransitions() override;
    void SetTransitionCondition(const std::string& stateName, bool value) override;
    void Execute() override;
    void Enter() override {}
    void Exit() override;

    virtual void UpdateCamera(Transform* camera, Transform* pivot, Transform* target,
                              float deltaTime) = 0;

    static void Describe(TypeBuilder<CameraState>& t);

private:
    MVVM::IStateMachine* stateMachine_ = nullptr;
};

}  // namespace ZareVizEvado::CameraController
