#pragma once
// One creature's flag in an open-world area: red until the creature is caught (in this run or
// any earlier one), green after.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace InteractSyetem {

class FlagID : public Component {
public:
    int insectID = -1;  // its index among the area's flags, found when it starts
    Ref<GameObject> r_object;
    Ref<GameObject> g_object;

    void Start() override;
    void UpdateMat();

    static void Describe(TypeBuilder<FlagID>& t);
};

}  // namespace InteractSyetem
