#pragma once
// A camera shot: where the main camera should be and what it should look at. The brain on the
// main camera shows the live shot (the enabled one with the highest priority) and blends
// between shots when the live one changes.
//
// With a follow target the shot sits at the target plus followOffset (in the space chosen by
// followSpace); without one it sits where its own object is. With a look-at target it aims at
// the target plus lookAtOffset; without one it keeps its own object's rotation. The computed
// pose is written back to the shot's own transform, so the inspector shows where it is.

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

// World: the offset is a world vector. Target: it turns with the target. TargetYaw: it turns
// with the target's heading only, so a tumbling target does not roll the camera.
enum class FollowSpace { World, Target, TargetYaw };
CHITIN_ENUM(FollowSpace, "World", "Target", "TargetYaw");

// Position, rotation and lens of a shot.
struct CameraState {
    Vector3 position{0.f, 0.f, 0.f};
    Quaternion rotation{};
    float fieldOfView = 60.f;
};

class VirtualCamera : public Component {
public:
    // Editor fields.
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vector3 followOffset{0.f, 0.f, -10.f};
    FollowSpace followSpace = FollowSpace::World;
    Vector3 lookAtOffset{0.f, 0.f, 0.f};
    // Seconds to close 99% of the gap to the goal; 0 sticks to it.
    float damping = 0.f;
    float lookDamping = 0.f;
    float fieldOfView = 60.f;

    static void Describe(TypeBuilder<VirtualCamera>& t);

    const CameraState& state() const { return state_; }
    // False until the first update since the shot was enabled.
    bool hasState() const { return valid_; }
    // Order in which shots were enabled; the newest wins a priority tie.
    uint64_t activationOrder() const { return activation_; }

    // Moves the shot by dt seconds (the camera system does this every frame for enabled shots).
    void UpdateState(float dt);
    // Jumps to the goal on the next update, skipping damping (after a teleport).
    void OnTargetTeleported() { valid_ = false; }

    void OnEnable() override;
    void OnDisable() override;

private:
    CameraState state_;
    uint64_t activation_ = 0;
    bool valid_ = false;  // state_ came from the previous update, so damping may start from it
};
