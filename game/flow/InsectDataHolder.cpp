/*
 * Finds a template by insect form with a linear scan in table order, so when two records carry the
 * same form the earlier one wins.
 */
#include "game/flow/InsectDataHolder.h"

#include "engine/scene/Registry.h"

Prefab InsectDataHolder::GetObject(LevelType levelType) const {
    for (const Data& d : insectData) {
        if (d.levelType == levelType) return d.insectPrefeb;
    }
    return insectData.empty() ? Prefab{} : insectData.front().insectPrefeb;
}

void InsectDataHolder::Data::Describe(TypeBuilder<Data>& t) {
    t.Field("insectPrefeb", &Data::insectPrefeb).Field("levelType", &Data::levelType);
}

void InsectDataHolder::Describe(TypeBuilder<InsectDataHolder>& t) {
    t.Field("insectData", &InsectDataHolder::insectData);
}
