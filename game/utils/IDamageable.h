/*
 * Pairs a hit, given as amount and point, with a destroyed flag that callers can read and set, and
 * a destroy call.
 */
#pragma once
// Anything that can be hurt.

#include "engine/math/Vector3.h"

namespace ZareVizEvado::HealthSystem {

class IDamageable {
public:
    virtual ~IDamageable() = default;

    virtual bool IsDestroyed() const = 0;
    virtual void SetIsDestroyed(bool destroyed) = 0;
    virtual void Damage(float damageAmount, Vector3 hitPoint) = 0;
    virtual void DestroyObject() = 0;
};

}  // namespace ZareVizEvado::HealthSystem
