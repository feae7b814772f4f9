#pragma once
// The game scene's registry of its main components; other components reach them through
// ReferenceManager::instance. Fields whose classes come with later features are declared now
// and described (made settable from content) once those classes exist.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

template <class T>
class TypeBuilder;
class LevelManager;
class Levelprogression;
class UIManager;
class TutorialManager;
namespace GalarySystem {
class GalaryManager;
}
namespace CharacterController3 {
class CharacterController;
}

class ReferenceManager : public Component {
public:
    static inline Ref<ReferenceManager> instance;

    Ref<Levelprogression> levelprogression;
    Ref<CharacterController3::CharacterController> characterController;
    Ref<UIManager> uIManager;
    Ref<TutorialManager> tutorialManager;
    Ref<GalarySystem::GalaryManager> galaryManager;
    Ref<LevelManager> levelManager;

    void Awake() override;

    static void Describe(TypeBuilder<ReferenceManager>& t);
};
