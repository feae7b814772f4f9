#include "game/race/RaceTypes.h"

#include "engine/scene/Registry.h"
#include "game/race/ChangeSplinePath.h"
#include "game/race/ResetSplinePath.h"

void RegisterRaceTypes(Registry& r) {
    r.Add<ChangeSplinePath>("ChangeSplinePath");
    r.Add<ResetSplinePath>("ResetSplinePath");
}
