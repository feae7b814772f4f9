#pragma once
// On each insect model: the head-gear items it can wear, one shown at a time. Item ids count
// from 1 (0 is no item), so id n shows items[n - 1].

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class GameObject;

namespace GalarySystem {

class SpecialItem : public Component {
public:
    std::vector<Ref<GameObject>> items;

    // Hides every item, then shows item index (counting from 1); 0 or an unknown id shows none.
    void SetItemOnCHaracter(int index);

    static void Describe(TypeBuilder<SpecialItem>& t);
};

}  // namespace GalarySystem
