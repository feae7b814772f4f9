#pragma once

#include <string>

#include "engine/math/Vector3.h"

namespace InteractSyetem {

// A level object that acts on the player on contact.
class IEffector {
public:
    virtual ~IEffector() = default;
    // The effect id this effector asks the container for.
    virtual const std::string& Id() const = 0;
    // World position of the last collider that caused an effect.
    virtual Vector3 effectPoint() const = 0;
};

}  // namespace InteractSyetem
