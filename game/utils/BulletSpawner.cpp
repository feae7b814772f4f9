/*
 * Fires projectiles through a repeating call that CallStartFunction begins and StopBulletSpawning
 * cancels. Each SpawnBullet makes one copy, schedules its removal and gives it a velocity.
 * SpawnBullet can also be called directly for a single shot.
 */
#include "game/utils/BulletSpawner.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "game/player/CharacterController.h"

namespace ZareVizEvado {

namespace {
// A zero or negative interval would fire every frame at best; this is the shortest we allow.
constexpr float kBulletSpawnerMinInterval = 0.05f;
}  // namespace

void BulletSpawner::Awake() {
    Instance = this;
}

void BulletSpawner::OnDestroy() {
    // Leaves Instance alone if another spawner has replaced this one.
    if (Instance.get() == this) Instance.Reset();
}

void BulletSpawner::CallStartFunction() {
    // A second start would stack a second repeating call and double the rate.
    CancelInvoke("SpawnBullet");
    // The first shot has no delay. An interval of 0 becomes 0.05, or 20 shots per second. The
    // interval is read here, so a later change needs another call to this method.
    InvokeRepeating("SpawnBullet", 0.f, std::max(spawnBulletInterval, kBulletSpawnerMinInterval));
}

void BulletSpawner::StopBulletSpawning() {
    CancelInvoke("SpawnBullet");
}

void BulletSpawner::SpawnBullet() {
    if (!bullet) {
        Debug::LogWarning("BulletSpawner '{}': no projectile template", name());
        return;
    }
    // Without a muzzle point, shots leave from the spawner's own transform.
    Transform* muzzle = spawnBulletPos ? spawnBulletPos.get() : transform();
    GameObject* shot = Instantiate(bullet, muzzle->position(), muzzle->rotation());
    if (!shot) return;
    // Scheduled before the rigid body check, so shots without a body are removed too. With the
    // defaults an unhindered shot covers 10 * 2 = 20 units.
    Destroy(shot, bulletDestroyTime);
    if (auto* body = shot->GetComponent<Rigidbody>()) {
        body->SetVelocity(shot->transform()->forward() * bulletSpeed);
    }
}

void BulletSpawner::Describe(TypeBuilder<BulletSpawner>& t) {
    // The repeating call refers to SpawnBullet by string, so renaming the method means changing
    // those strings as well.
    t.Field("characterController", &BulletSpawner::characterController)
        .Field("bullet", &BulletSpawner::bullet)
        .Field("spawnBulletPos", &BulletSpawner::spawnBulletPos)
        .Field("spawnBulletInterval", &BulletSpawner::spawnBulletInterval)
        .Field("bulletSpeed", &BulletSpawner::bulletSpeed)
        .Field("bulletDestroyTime", &BulletSpawner::bulletDestroyTime)
        .Method("CallStartFunction", &BulletSpawner::CallStartFunction)
        .Method("StopBulletSpawning", &BulletSpawner::StopBulletSpawning)
        .Method("SpawnBullet", &BulletSpawner::SpawnBullet);
}

}  // namespace ZareVizEvado
