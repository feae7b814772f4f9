#pragma once
// The catalogue of one gallery tab: one record per tile, in tile order.

#include <vector>

#include "engine/scene/Registry.h"
#include "game/economy/InsectProfile.h"

namespace GalarySystem {

struct GalleryInsectData {
    std::vector<InsectProfile> insectPicture;

    // The record for tile index; null past the end.
    const InsectProfile* At(int index) const {
        if (index < 0 || index >= static_cast<int>(insectPicture.size())) return nullptr;
        return &insectPicture[static_cast<size_t>(index)];
    }

    static void Describe(TypeBuilder<GalleryInsectData>& t) {
        t.Field("insectPicture", &GalleryInsectData::insectPicture);
    }
};

}  // namespace GalarySystem
