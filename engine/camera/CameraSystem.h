#pragma once
// Keeps the enabled cameras, shots and brains, and once per frame, after LateUpdate, moves
// the shots and lets every brain place its camera. Install once:
//   Engine::Get().AddSystem(&CameraSystem::Instance());

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/EngineSystem.h"

class Camera;
class CameraBrain;
class VirtualCamera;

class CameraSystem : public EngineSystem {
public:
    static CameraSystem& Instance();

    // The enabled shot with the highest priority; among equals the most recently enabled.
    VirtualCamera* LiveCandidate() const;
    Camera* MainCamera() const;

    // Registration, from the components' OnEnable/OnDisable. Add returns the activation order.
    uint64_t Add(VirtualCamera* shot);
    void Remove(VirtualCamera* shot);
    void Add(Camera* camera);
    void Remove(Camera* camera);
    void Add(CameraBrain* brain);
    void Remove(CameraBrain* brain);

    // Moves every enabled shot by dt, then lets every brain place its camera.
    void Step(float dt, float unscaledDt);

    void LateFrame() override;
    void Reset() override;

private:
    std::vector<Ref<VirtualCamera>> shots_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<CameraBrain>> brains_;
    // What a step walks: copies, since an update may enable or disable components; kept
    // between frames so a steady frame allocates nothing.
    std::vector<Ref<VirtualCamera>> shotWalk_;
    std::vector<Ref<CameraBrain>> brainWalk_;
    uint64_t nextActivation_ = 0;
};
