#pragma once
// An open-world creature's movement: a stronger creature that has seen the insect walks
// straight at it; a prey creature flies round its five waypoints on the navigation mesh.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class NavMeshAgent;
class Transform;

namespace InteractSyetem {

class MoveTowardPlayer : public Component {
public:
    static constexpr int kWaypoints = 5;
    static constexpr float kFleeSpeed = 6.5f;

    static inline Ref<MoveTowardPlayer> Instance;  // the last one created; nothing reads it

    Ref<Transform> target;  // the insect's form, given at the open-world arrival
    float speed = 5.f;
    bool isReached = false;
    bool isTriggerCheck = false;       // chasing
    bool isOppositeDirection = false;  // one-shot request to start the waypoint flight
    bool isDestination = false;        // waypoint flight on
    Ref<NavMeshAgent> agent;
    std::vector<Ref<Transform>> aiDestination;  // exactly five
    int aiIndex = 0;

    void Awake() override;
    void Update() override;
    void Destination();

    static void Describe(TypeBuilder<MoveTowardPlayer>& t);
};

}  // namespace InteractSyetem
