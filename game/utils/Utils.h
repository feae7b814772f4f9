#pragma once

#include <string>

#include "game/utils/IState.h"

namespace ZareVizEvado::MVVM {

class Utils {
public:
    // The class name of the state object, without namespaces; empty for no state.
    static std::string GetStateName(const IState* state);
};

}  // namespace ZareVizEvado::MVVM
