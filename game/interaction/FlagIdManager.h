#pragma once
// The flags of one open-world area, one per creature to catch. A caught creature's flag turns to
// its caught look after a short camera visit while every chaser waits.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class ParticleSystem;
class Transform;

namespace CharacterController3 {
class CharacterController;
}

namespace InteractSyetem {

class FlagID;

class FlagIdManager : public Component {
public:
    static inline Ref<FlagIdManager> Instance;

    std::vector<Ref<FlagID>> ids;  // every flag among the descendants, in hierarchy order
    Ref<Transform> flagTransform;  // the flag last looked up
    Ref<ParticleSystem> particle;  // not used by the game's code

    void Awake() override;

    // The flag's index in ids (the last one if listed twice); -1 when absent.
    int ReturnID(const FlagID* insectID) const;
    void DisableFlag(int flag);
    Transform* DisFlag(int flag);
    void EnableMoveScrpt();

    static void Describe(TypeBuilder<FlagIdManager>& t);

private:
    CharacterController3::CharacterController* Controller() const;
    void SetChasersEnabled(bool enabled) const;
};

}  // namespace InteractSyetem
