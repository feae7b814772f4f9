#pragma once

namespace InteractSyetem {

// Something an effect container plays on request.
class IEffect {
public:
    virtual ~IEffect() = default;
    virtual void Emit() = 0;
};

}  // namespace InteractSyetem
