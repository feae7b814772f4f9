#pragma once

#include <memory>
#include <string>

#include "game/interaction/IEffect.h"
#include "game/interaction/IEffector.h"

namespace InteractSyetem {

// A registry of named effects, on whatever an effector may act on (the player).
class IEffectContainer {
public:
    virtual ~IEffectContainer() = default;
    // Ids are unique: a second registration of an id throws std::invalid_argument.
    virtual void AddEffect(const std::string& id, std::shared_ptr<IEffect> effect) = 0;
    // Plays the effect under the effector's id; an unknown id does nothing.
    virtual void EmitEffect(const IEffector& effect) = 0;
    virtual void EmitEffect(const std::string& effectId) = 0;
};

}  // namespace InteractSyetem
