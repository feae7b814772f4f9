#pragma once
// The entrance of a track level's rewarded side path: an insect running into it is offered the
// side path for a rewarded ad. The exit trigger stays hidden until the ad paid, so a player who
// never took the side path is never switched back.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class GameObject;
class LevelManager;
template <class T>
class TypeBuilder;

class ChangeSplinePath : public Component {
public:
    Ref<GameObject> resetPath;  // the exit trigger at the end of the side path
    Ref<GameObject> adIcon;     // the "AD" sign over the entrance

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    // The reward: the level moves the insect onto the side path.
    void ChangePath();

    // The scene's level manager: the reference registry's, else the first one found.
    static LevelManager* SceneLevelManager();

    static void Describe(TypeBuilder<ChangeSplinePath>& t);
};
