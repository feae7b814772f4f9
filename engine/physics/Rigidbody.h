#pragma once
// A body the physics step moves: gravity, forces and contacts. A kinematic body is moved by its
// transform or by MovePosition/MoveRotation and pushes dynamic bodies without being pushed.
//
// The editor fields are read at the start of every physics step, so changes take effect on the
// next step. Forces and impulses are also applied in that step, as in mainstream engines:
// velocity() shows them after the step. Angular quantities are in radians per second.

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

template <class T>
class TypeBuilder;
class btRigidBody;

enum class ForceMode {
    Force,           // mass × distance / time², spread over the step
    Acceleration,    // distance / time², ignores mass
    Impulse,         // mass × distance / time, at once
    VelocityChange,  // distance / time, at once, ignores mass
};

// Bit flags for Rigidbody::constraints (values as mainstream engines store them).
struct RigidbodyConstraints {
    enum : int {
        None = 0,
        FreezePositionX = 1 << 1,
        FreezePositionY = 1 << 2,
        FreezePositionZ = 1 << 3,
        FreezeRotationX = 1 << 4,
        FreezeRotationY = 1 << 5,
        FreezeRotationZ = 1 << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };
};

class Rigidbody : public Component {
public:
    float mass = 1.f;  // kg; values below 1e-7 are read as 1e-7
    float drag = 0.f;  // linear damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = RigidbodyConstraints::None;  // RigidbodyConstraints flags

    static void Describe(TypeBuilder<Rigidbody>& t);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);  // ignored by kinematic bodies
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    // Where the physics step has the body (its transform's pose between steps).
    Vector3 position() const;
    Quaternion rotation() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Kinematic bodies travel there during the next step (touching what lies between);
    // dynamic ones are placed there at its start.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    bool freezeRotation() const {
        return (constraints & RigidbodyConstraints::FreezeRotation) ==
               RigidbodyConstraints::FreezeRotation;
    }
    void SetFreezeRotation(bool freeze);

    void OnEnable() override;
    void OnDisable() override;
    ~Rigidbody() override;

private:
    friend class PhysicsSystem;
    int physicsSlot_ = -1;
    uint32_t physicsSerial_ = 0;
    btRigidBody* body_ = nullptr;  // owned by the physics system while this is enabled
    // Kept while the body is out of the world (inactive object).
    Vector3 velocity_{0.f, 0.f, 0.f};
    Vector3 angularVelocity_{0.f, 0.f, 0.f};
    // Applied at the start of the next step, then cleared.
    Vector3 force_{0.f, 0.f, 0.f}, acceleration_{0.f, 0.f, 0.f};
    Vector3 impulse_{0.f, 0.f, 0.f}, velocityChange_{0.f, 0.f, 0.f};
    Vector3 torque_{0.f, 0.f, 0.f}, angularAcceleration_{0.f, 0.f, 0.f};
    Vector3 angularImpulse_{0.f, 0.f, 0.f}, angularVelocityChange_{0.f, 0.f, 0.f};
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vector3 movePosition_{0.f, 0.f, 0.f};
    Quaternion moveRotation_{};
};
