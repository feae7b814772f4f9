#pragma once
// A skull on the race track: the player's runner picks it up for one coin, which flies to the
// counter.

#include "engine/scene/Component.h"

template <class T>
class TypeBuilder;

class RaceSkull : public Component {
public:
    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<RaceSkull>& t);
};
