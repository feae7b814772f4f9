/*
 * Adds each economy component to the registry under a text name. That name is separate from the
 * C++ type: the GalarySystem classes register without their namespace, and renaming a class leaves
 * its registered name unchanged.
 */
#include "game/economy/EconomyTypes.h"

#include "engine/scene/Registry.h"
#include "game/economy/BonusChoser.h"
#include "game/economy/BonusNeedleTrigger.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/GalaryItem.h"
#include "game/economy/GalaryManager.h"
#include "game/economy/SpecialItem.h"
#include "game/economy/UpgardeManager.h"

void RegisterEconomyTypes(Registry& registry) {
    registry.Add<CoinsManager>("CoinsManager");
    registry.Add<UpgardeManager>("UpgardeManager");
    registry.Add<BonusChoser>("BonusChoser");
    registry.Add<BonusNeedleTrigger>("BonusNeedleTrigger");
    registry.Add<GalarySystem::GalaryItem>("GalaryItem");
    registry.Add<GalarySystem::GalaryManager>("GalaryManager");
    registry.Add<GalarySystem::SpecialItem>("SpecialItem");
}
