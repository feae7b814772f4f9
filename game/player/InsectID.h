#pragma once
// One open-world creature's stored id: once eaten it stays gone across restarts.

#include "engine/scene/Component.h"

template <class T>
class TypeBuilder;

namespace CharacterController3 {

class InsectID : public Component {
public:
    int insectID = -1;

    void Start() override;
    void SelectInsect();

    static void Describe(TypeBuilder<InsectID>& t);
};

}  // namespace CharacterController3
