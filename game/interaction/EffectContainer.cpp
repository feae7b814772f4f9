/*
 * Keeps effects by id and plays them on request.
 */
#include "game/interaction/EffectContainer.h"

#include <stdexcept>

namespace InteractSyetem {

void EffectContainer::AddEffect(const std::string& id, std::shared_ptr<IEffect> effect) {
    // emplace leaves an existing entry untouched, so a duplicate id throws and the first effect
    // stays registered.
    if (!effectors.emplace(id, std::move(effect)).second) {
        throw std::invalid_argument("an effect with id '" + id + "' is already registered");
    }
}

void EffectContainer::EmitEffect(const std::string& effectId) {
    // An unknown id or a null effect is silently ignored.
    auto it = effectors.find(effectId);
    if (it != effectors.end() && it->second) it->second->Emit();
}

}  // namespace InteractSyetem
