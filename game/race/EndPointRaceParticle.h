#pragma once
// The finish line's celebration: both effects play when the player's runner crosses it.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class ParticleSystem;
template <class T>
class TypeBuilder;

class EndPointRaceParticle : public Component {
public:
    Ref<ParticleSystem> raceEndPointParticel_1;
    Ref<ParticleSystem> raceEndPointParticel_2;

    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<EndPointRaceParticle>& t);
};
