#pragma once
// The plain container the player's controller forwards to. It keeps every effect it was given;
// nothing is ever removed.

#include <map>
#include <memory>
#include <string>

#include "game/interaction/IEffectContainer.h"

namespace InteractSyetem {

class EffectContainer : public IEffectContainer {
public:
    std::map<std::string, std::shared_ptr<IEffect>> effectors;

    void AddEffect(const std::string& id, std::shared_ptr<IEffect> effect) override;
    void EmitEffect(const IEffector& effect) override { EmitEffect(effect.Id()); }
    void EmitEffect(const std::string& effectId) override;
};

}  // namespace InteractSyetem
