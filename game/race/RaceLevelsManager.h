#pragma once
// Chooses the race layout from the stored count of races won: every layout is laid out inactive
// in the scene, the chosen one is activated and its runners are held until the start.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class GameObject;
template <class T>
class TypeBuilder;

class RaceLevelsManager : public Component {
public:
    static inline Ref<RaceLevelsManager> Instance;
    static inline const char* _CurrentRaceLevel = "_CurrentRaceLevel";

    std::vector<Ref<GameObject>> levels;  // race layouts, inactive as laid out
    int raceLevelNo = 0;                  // the active layout's index in levels

    // Races won since install, from 0.
    static int CurrentRaceLevel();
    static void SetCurrentRaceLevel(int value);

    // The layout index for a stored counter: layouts repeat in a cycle. A counter below 0 (a
    // damaged store) starts the cycle again; no layouts gives -1.
    static int LayoutFor(int counter, int layoutCount);

    void Awake() override;

    void ActiveLevel();
    void LoadNext();

    // The active layout, or null when the scene has none.
    GameObject* ActiveLayout() const;
    // Holds or releases every runner of the active layout.
    void SetRunnersMoving(bool moving) const;

    static void Describe(TypeBuilder<RaceLevelsManager>& t);
};
