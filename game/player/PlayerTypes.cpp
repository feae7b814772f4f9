/*
 * Enters the player's behaviours, records and components into the registry, one Add call per type,
 * each paired with the string name it goes by there. The order carries meaning: CharacterBehaviour
 * goes in ahead of SwerveBehavior, which names it as its base, and nested records go in ahead of
 * the component that declares them. The fields and methods are listed elsewhere, in Describe
 * functions such as the one in SwerveBehavior.
 */
#include "game/player/PlayerTypes.h"

#include "engine/scene/Registry.h"
#include "game/player/ArrowDetector.h"
#include "game/player/CharacterController.h"
#include "game/player/FightBehaviour.h"
#include "game/player/FormCameraDistance.h"
#include "game/player/FindFreePlay.h"
#include "game/player/FootStepGenrator.h"
#include "game/player/FreeMovementBehaviour.h"
#include "game/player/Gate.h"
#include "game/player/HurdleObjects.h"
#include "game/player/InputController.h"
#include "game/player/InsectController.h"
#include "game/player/InsectID.h"
#include "game/player/InsectIdManager.h"
#include "game/player/JoyStickUI.h"
#include "game/player/JumpBehaviour.h"
#include "game/player/OnOpenWorldCharacter.h"
#include "game/player/PathMovementBehaviour.h"
#include "game/player/PlayerInvisible.h"
#include "game/player/PlayerJuice.h"
#include "game/player/PlayerSpeedBooster.h"
#include "game/player/SwerveBehavior.h"
#include "game/player/UpgradeCharDetectArea.h"
#include "game/player/UpgradeCharOpenWorld.h"
#include "game/player/UpgradeCharacterOnGate.h"
#include "game/player/WatchGate.h"

// Names are given without namespace or enclosing class, so a new type needs a short name that no
// other type here uses.
void RegisterPlayerTypes(Registry& registry) {
    using namespace CharacterController3;
    // Bases first, so the kinds find their fields through them.
    registry.Add<ZareVizEvado::GameDevBehaviour>("GameDevBehaviour");
    // Must stay above SwerveBehavior, whose Describe reaches this type's fields through Base.
    registry.Add<CharacterBehaviour>("CharacterBehaviour");
    registry.Add<FormCameraDistance>("FormCameraDistance");
    registry.Add<PlayerJuice>("PlayerJuice");
    registry.Add<SwerveBehavior>("SwerveBehavior");
    registry.Add<PathMovementBehaviour>("PathMovementBehaviour");
    registry.Add<FreeMovementBehaviour>("FreeMovementBehaviour");
    registry.Add<JumpBehaviour>("JumpBehaviour");
    registry.Add<FightBehaviour>("FightBehaviour");
    registry.Add<JumpInput>("JumpInput");
    // Declared inside CharacterController but registered under its short name alone, as is
    // SnakeBoneData below.
    registry.Add<CharacterController::InsectsData>("InsectsData");
    registry.Add<CharacterController::SnakeBoneData>("SnakeBoneData");
    registry.Add<CharacterController>("CharacterController");
    registry.Add<InputController>("InputController");
    registry.Add<JoyStickUI>("JoyStickUI");
    registry.Add<FootStepGenrator>("FootStepGenrator");
    registry.Add<InsectIdManager>("InsectIdManager");
    registry.Add<InsectID>("InsectID");
    registry.Add<ArrowDetector>("ArrowDetector");
    // The open world.
    registry.Add<InsectController>("InsectController");
    registry.Add<FindFreePlay>("FindFreePlay");
    registry.Add<OnOpenWorldCharacter>("OnOpenWorldCharacter");
    registry.Add<UpgradeCharDetectArea>("UpgradeCharDetectArea");
    registry.Add<UpgradeCharOpenWorld>("UpgradeCharOpenWorld");
    // Track boosters and upgrade offers.
    registry.Add<Gate>("Gate");
    registry.Add<UpgradeCharacterOnGate>("UpgradeCharacterOnGate");
    // PlayerSpeedBooster holds this record by value in its hurdleObjects field, so the record is
    // registered ahead of it.
    registry.Add<HurdleObjects>("HurdleObjects");
    registry.Add<PlayerSpeedBooster>("PlayerSpeedBooster");
    registry.Add<PlayerInvisible>("PlayerInvisible");
    registry.Add<WatchGate>("WatchGate");
}
