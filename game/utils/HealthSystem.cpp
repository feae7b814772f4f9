/*
 * Applies hits, heals and revivals to one stored health value and reports them through events; the
 * alive flag gates TakeDamage, HealDamage and Death, but not Revive.
 */
#include "game/utils/HealthSystem.h"

#include <algorithm>

namespace ZareVizEvado::HealthSystem {

void HealthSystem::TakeDamage(float damageAmount, Vector3 hitPoint) {
    if (!isAlive_) return;
    currentHealth_ = currentHealth() - damageAmount;
    if (*currentHealth_ <= 0.f) {
        // Cleared before OnDeath is raised, so a handler that deals more damage is turned away
        // instead of raising death again.
        isAlive_ = false;
        OnDeath.Invoke();
    }
    OnTakeDamage.Invoke(damageAmount, hitPoint);
}

void HealthSystem::HealDamage(float amount) {
    if (!isAlive_) return;
    OnHealDamage.Invoke(amount);
    currentHealth_ = std::min(currentHealth() + amount, m_MaxHealth);
}

void HealthSystem::Revive() {
    isAlive_ = true;
    currentHealth_ = m_MaxHealth;
    OnRevive.Invoke();
}

void HealthSystem::Death() {
    if (!isAlive_) return;
    currentHealth_ = 0.f;
    isAlive_ = false;
    OnDeath.Invoke();
}

void HealthSystem::Describe(TypeBuilder<HealthSystem>& t) {
    t.Field("m_MaxHealth", &HealthSystem::m_MaxHealth);
}

}  // namespace ZareVizEvado::HealthSystem
