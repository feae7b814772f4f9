#pragma once
// The exit of a track level's rewarded side path: gives the insect back its normal steering
// room and speed and moves it onto the main track again.

#include "engine/scene/Component.h"

template <class T>
class TypeBuilder;

class ResetSplinePath : public Component {
public:
    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<ResetSplinePath>& t);
};
