/*
 * Lets callers read and change an object's health and subscribe to its four events without knowing
 * the class behind it. Each Add call returns a token, and the matching Remove call takes that
 * token to end the subscription.
 */
#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

namespace ZareVizEvado::HealthSystem {

class IHealthSystem {
public:
    using Token = Event<>::Token;

    virtual ~IHealthSystem() = default;

    virtual float maximumHealth() const = 0;
    virtual float currentHealth() const = 0;
    virtual bool isAlive() const = 0;
    virtual void SetIsAlive(bool alive) = 0;

    // Two std::function objects can't be compared, so a subscriber has to keep the token to be
    // able to unsubscribe.
    virtual Token AddOnDeath(std::function<void()> handler) = 0;
    virtual void RemoveOnDeath(Token token) = 0;
    virtual Token AddOnTakeDamage(std::function<void(float, Vector3)> handler) = 0;
    virtual void RemoveOnTakeDamage(Token token) = 0;
    virtual Token AddOnHealDamage(std::function<void(float)> handler) = 0;
    virtual void RemoveOnHealDamage(Token token) = 0;
    virtual Token AddOnRevive(std::function<void()> handler) = 0;
    virtual void RemoveOnRevive(Token token) = 0;

    virtual void TakeDamage(float damageAmount, Vector3 hitPoint) = 0;
    virtual void HealDamage(float amount) = 0;
    virtual void Revive() = 0;
    virtual void Death() = 0;
};

}  // namespace ZareVizEvado::HealthSystem
