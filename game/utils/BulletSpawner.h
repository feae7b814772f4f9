#pragma once
// Fires copies of a projectile template from a muzzle point at a fixed interval, each flying
// along the muzzle's forward direction (when it has a rigid body) and removed after a time.
// Driven by actions bound in content.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Registry.h"

class Transform;

namespace CharacterController3 {
class CharacterController;
}

namespace ZareVizEvado {

class BulletSpawner : public Component {
public:
    static inline Ref<BulletSpawner> Instance;

    Ref<CharacterController3::CharacterController> characterController;  // not used
    Prefab bullet;
    Ref<Transform> spawnBulletPos;  // where projectiles appear, and their direction
    float spawnBulletInterval = 1.f;
    float bulletSpeed = 10.f;
    float bulletDestroyTime = 2.f;

    void CallStartFunction();
    void StopBulletSpawning();
    void SpawnBullet();

    void Awake() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<BulletSpawner>& t);
};

}  // namespace ZareVizEvado
