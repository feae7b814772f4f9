#pragma once
// A health record with events: hits, heals, death and revival. Damage has no lower bound and
// negative amounts are taken as given (a negative hit heals past the maximum).
//
// Until something changes it, the current health follows m_MaxHealth, so a maximum set in
// content is also the starting health.

#include <optional>

#include "engine/core/Event.h"
#include "engine/scene/Registry.h"
#include "game/utils/IHealthSystem.h"

namespace ZareVizEvado::HealthSystem {

class HealthSystem : public IHealthSystem {
public:
    float m_MaxHealth = 100.f;

    Event<> OnDeath;
    Event<float, Vector3> OnTakeDamage;
    // Raised before the health changes.
    Event<float> OnHealDamage;
    Event<> OnRevive;

    float maximumHealth() const override { return m_MaxHealth; }
    float currentHealth() const override { return currentHealth_.value_or(m_MaxHealth); }
    bool isAlive() const override { return isAlive_; }
    void SetIsAlive(bool alive) override { isAlive_ = alive; }

    Token AddOnDeath(std::function<void()> handler) override { return OnDeath += handler; }
    void RemoveOnDeath(Token token) override { OnDeath -= token; }
    Token AddOnTakeDamage(std::function<void(float, Vector3)> handler) override {
        return OnTakeDamage += handler;
    }
    void RemoveOnTakeDamage(Token token) override { OnTakeDamage -= token; }
    Token AddOnHealDamage(std::function<void(float)> handler) override {
        return OnHealDamage += handler;
    }
    void RemoveOnHealDamage(Token token) override { OnHealDamage -= token; }
    Token AddOnRevive(std::function<void()> handler) override { return OnRevive += handler; }
    void RemoveOnRevive(Token token) override { OnRevive -= token; }

    // Ignored once dead. A fatal hit raises OnDeath first, then OnTakeDamage.
    void TakeDamage(float damageAmount, Vector3 hitPoint) override;
    // Ignored once dead; capped at the maximum, never checked for death.
    void HealDamage(float amount) override;
    // Alive and full, whether or not it was dead.
    void Revive() override;
    void Death() override;

    static void Describe(TypeBuilder<HealthSystem>& t);

private:
    std::optional<float> currentHealth_;
    bool isAlive_ = true;
};

}  // namespace ZareVizEvado::HealthSystem
