/*
 * Registers the race scene's types, each under a string equal to its class name. Behaviour stays
 * in the classes themselves, and this is the single place that ties their names to them.
 */
#include "game/race/RaceTypes.h"

#include "engine/scene/Registry.h"
#include "game/race/AIUpdateText.h"
#include "game/race/ChangeSplinePath.h"
#include "game/race/CheckText.h"
#include "game/race/EndPointRaceParticle.h"
#include "game/race/GameManager.h"
#include "game/race/HurdleWave.h"
#include "game/race/PathFollower1.h"
#include "game/race/PlayerPowerRace.h"
#include "game/race/PlayerUpdateText.h"
#include "game/race/RaceBooster.h"
#include "game/race/RaceGameController.h"
#include "game/race/RaceHurdle.h"
#include "game/race/RaceInsect.h"
#include "game/race/RaceLevelsManager.h"
#include "game/race/RacePlayer.h"
#include "game/race/RacePlayerControler.h"
#include "game/race/RaceSkull.h"
#include "game/race/RaceUIManager.h"
#include "game/race/ResetSplinePath.h"
#include "game/race/ThirdPersonUserControl.h"

void RegisterRaceTypes(Registry& r) {
    // These two belong to the side path of the track levels rather than to the race:
    // ResetSplinePath reacts to the tag "Player", not "RacePlayer".
    r.Add<ChangeSplinePath>("ChangeSplinePath");
    r.Add<ResetSplinePath>("ResetSplinePath");

    r.Add<RaceGameController>("RaceGameController");
    r.Add<RaceUIManager>("RaceUIManager");
    r.Add<RaceLevelsManager>("RaceLevelsManager");
    r.Add<GameManager>("GameManager");

    r.Add<PathFollower1>("PathFollower1");
    // A marker without fields or per-frame work; RacePlayer::IsPlayerRunner looks for it above a
    // touching collider.
    r.Add<RacePlayer>("RacePlayer");
    r.Add<CheckText>("CheckText");
    r.Add<RaceInsect>("RaceInsect");
    r.Add<AIUpdateText>("AIUpdateText");
    r.Add<PlayerUpdateText>("PlayerUpdateText");
    r.Add<RacePlayerControler>("RacePlayerControler");
    // Finds RacePlayerControler on its own game object every frame, so steering needs both
    // components on the same object.
    r.Add<ThirdPersonUserControl>("ThirdPersonUserControl");

    r.Add<RaceBooster>("RaceBooster");
    r.Add<RaceSkull>("RaceSkull");
    r.Add<RaceHurdle>("RaceHurdle");
    // A plain struct holding one hurdle reference, not a component, yet registered the same way.
    r.Add<RacePlayerHurdle>("RacePlayerHurdle");
    r.Add<PlayerPowerRace>("PlayerPowerRace");
    r.Add<EndPointRaceParticle>("EndPointRaceParticle");
    r.Add<HurdleWave>("HurdleWave");
}
