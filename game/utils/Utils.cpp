#include "game/utils/Utils.h"

#include <typeinfo>

#include "engine/scene/Registry.h"

namespace ZareVizEvado::MVVM {

std::string Utils::GetStateName(const IState* state) {
    if (!state) return {};
    std::string full = registry_detail::Demangle(typeid(*state).name());
    // Template arguments may hold "::" too; only the part before them names the class.
    size_t end = full.find('<');
    size_t colon = full.rfind("::", end == std::string::npos ? std::string::npos : end);
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace ZareVizEvado::MVVM
