#pragma once
// Marks a runner's place label, so the finish can hide it once the runner stands on the podium.

#include "engine/scene/Component.h"

template <class T>
class TypeBuilder;

class CheckText : public Component {
public:
    static void Describe(TypeBuilder<CheckText>& t);
};
