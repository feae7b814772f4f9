#pragma once
// A set of physics layers as bits (bit i = layer i); layer names come from content/build.json.

#include <initializer_list>
#include <string>
#include <string_view>

template <class T>
class TypeBuilder;

struct LayerMask {
    int value = 0;

    LayerMask() = default;
    LayerMask(int bits) : value(bits) {}
    operator int() const { return value; }

    // Unknown names are left out of the mask (with a warning), as a misspelt layer would be.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
    template <class... Names>
    static int GetMask(const Names&... layerNames) {
        return GetMask({std::string_view(layerNames)...});
    }
    // -1 for an unknown name.
    static int NameToLayer(std::string_view layerName);
    // Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);

    bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(value) >> layer) & 1u);
    }

    static void Describe(TypeBuilder<LayerMask>& t);
};
