/*
 * Turns layer names into mask bits and layer numbers back into names, leaving the name lookup
 * itself to BuildList.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Debug.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/Registry.h"

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (std::string_view name : layerNames) {
        int layer = BuildList::LayerIndex(name);
        if (layer < 0) {
            Debug::LogWarning("LayerMask: no layer named '{}'", name);
            continue;
        }
        // Layers 0 and 2 give 1 | 4 = 5. The unsigned 1 lets layer 31 reach the top bit without
        // signed overflow.
        mask |= static_cast<int>(1u << layer);
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view layerName) {
    return BuildList::LayerIndex(layerName);
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return BuildList::LayerName(layer);
}

void LayerMask::Describe(TypeBuilder<LayerMask>& t) {
    t.Field("value", &LayerMask::value);
}
