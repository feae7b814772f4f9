#pragma once
// The level's hurdles that a speed boost lets the insect pass through: each object carries a
// collider in itself or its children.

#include <vector>

#include "engine/core/Ref.h"

class GameObject;
template <class T>
class TypeBuilder;

namespace CharacterController3 {

struct HurdleObjects {
    std::vector<Ref<GameObject>> levelhurdelObjects;

    static void Describe(TypeBuilder<HurdleObjects>& t);
};

}  // namespace CharacterController3
