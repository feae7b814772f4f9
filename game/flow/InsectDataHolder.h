#pragma once
// Which template stands for which insect form: the table a layout's placer spawns from.

#include <vector>

#include "engine/scene/Prefab.h"
#include "game/flow/LevelType.h"

template <class T>
class TypeBuilder;

struct InsectDataHolder {
    struct Data {
        Prefab insectPrefeb;
        LevelType levelType = LevelType::Level1;

        static void Describe(TypeBuilder<Data>& t);
    };

    std::vector<Data> insectData;

    // The template of the first record of that form; else the first record's; empty when the
    // table is empty.
    Prefab GetObject(LevelType levelType) const;

    static void Describe(TypeBuilder<InsectDataHolder>& t);
};
