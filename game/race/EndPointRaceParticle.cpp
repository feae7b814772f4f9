/*
 * Plays up to two particle effects when IsPlayerRunner accepts the entering collider.
 */
#include "game/race/EndPointRaceParticle.h"

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Registry.h"
#include "game/race/RacePlayer.h"

// The references are checked separately, so an unset effect does not keep the other from playing.
// No crossing is remembered: a further accepted entry plays them again.
void EndPointRaceParticle::OnTriggerEnter(Collider& other) {
    if (!RacePlayer::IsPlayerRunner(other)) return;
    if (ParticleSystem* p = raceEndPointParticel_1.get()) p->Play();
    if (ParticleSystem* p = raceEndPointParticel_2.get()) p->Play();
}

void EndPointRaceParticle::Describe(TypeBuilder<EndPointRaceParticle>& t) {
    t.Field("raceEndPointParticel_1", &EndPointRaceParticle::raceEndPointParticel_1)
        .Field("raceEndPointParticel_2", &EndPointRaceParticle::raceEndPointParticel_2);
}
