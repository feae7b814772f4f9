/*
 * Hands the registry one entry per component type, pairing a C++ class with the string it is
 * registered under. Types that others name as their base in Describe go in first, and the rest
 * follow in groups by their part in the level. The strings match the class names, except that a
 * nested namespace is written with a dot. Nothing is created here: a component does its own wiring
 * later, in Awake, Start or on contact.
 */
#include "game/interaction/InteractionTypes.h"

#include "engine/scene/Registry.h"
#include "game/interaction/AiMovement.h"
#include "game/interaction/Boss.h"
#include "game/interaction/BoundryDetection.h"
#include "game/interaction/CanvasLook.h"
#include "game/interaction/Collectable.h"
#include "game/interaction/CollideEffector.h"
#include "game/interaction/CompleteTrigger.h"
#include "game/interaction/ConvertState.h"
#include "game/interaction/EffectorBase.h"
#include "game/interaction/EndPoint.h"
#include "game/interaction/EndPointCollectable.h"
#include "game/interaction/FallEndPointPart.h"
#include "game/interaction/Fight.h"
#include "game/interaction/FightTimer.h"
#include "game/interaction/FlagID.h"
#include "game/interaction/FlagIdManager.h"
#include "game/interaction/Hurdle.h"
#include "game/interaction/JumpTrigger.h"
#include "game/interaction/Lawra.h"
#include "game/interaction/LineRendererController.h"
#include "game/interaction/LizardAttackOnEnemy.h"
#include "game/interaction/LizardEndPoint.h"
#include "game/interaction/Lizard_LP.h"
#include "game/interaction/LookAtCamera.h"
#include "game/interaction/LookAtManager.h"
#include "game/interaction/ManageEndingPoint.h"
#include "game/interaction/MoltaraHurdle.h"
#include "game/interaction/MoveTowardPlayer.h"
#include "game/interaction/OpenWorld.h"
#include "game/interaction/PlayerDetection.h"
#include "game/interaction/RigedBodyDestroy.h"
#include "game/interaction/Skull.h"
#include "game/interaction/SpikeHurdle.h"
#include "game/interaction/StageEnemyAttack.h"
#include "game/interaction/StageEnemyJumpAttack.h"
#include "game/interaction/SwitchController.h"
#include "game/interaction/TriggerCheck.h"
#include "game/interaction/TriggerEffector.h"

void RegisterInteractionTypes(Registry& registry) {
    using namespace InteractSyetem;
    // Bases first: subclasses find their fields through them.
    registry.Add<EffectorBase>("EffectorBase");
    // Hurdle names this type as its base in Describe, so this line has to stay above that one.
    registry.Add<TriggerEffector>("TriggerEffector");
    // The same holds for JumpTrigger, which builds its description on this type.
    registry.Add<CollideEffector>("CollideEffector");
    registry.Add<SwitchController>("SwitchController");
    registry.Add<BoundryDetection>("BoundryDetection");
    registry.Add<OpenWorld>("OpenWorld");

    // Collectables and the open-world flags.
    registry.Add<Collectable>("Collectable");
    registry.Add<EndPointCollectable>("EndPointCollectable");
    registry.Add<FlagID>("FlagID");
    registry.Add<FlagIdManager>("FlagIdManager");

    // The open world's creatures: sight, movement, close range, the rope, wandering, and the
    // manager that walks them and marks the next one to hunt.
    registry.Add<TriggerCheck>("TriggerCheck");
    registry.Add<MoveTowardPlayer>("MoveTowardPlayer");
    registry.Add<PlayerDetection>("PlayerDetection");
    registry.Add<LineRendererController>("LineRendererController");
    registry.Add<AiMovement>("AiMovement");
    // A bare marker with an empty Describe. It is registered all the same, since LookAtManager
    // gathers components of this type from its children.
    registry.Add<LookAtCamera>("LookAtCamera");
    registry.Add<CanvasLook>("CanvasLook");
    // Besides its fields this type describes a method, ObjectTurnedOff, under that name; renaming
    // it in C++ alone leaves the described string as it was.
    registry.Add<LookAtManager>("LookAtManager");

    // Hazards and the end of a track.
    registry.Add<Hurdle>("Hurdle");
    registry.Add<SpikeHurdle>("SpikeHurdle");
    // Two classes are called Hurdle. The using directive lets the plain name above mean the
    // InteractSyetem one, while this one needs its qualifier in C++ and a prefix in its string to
    // keep the two entries apart.
    registry.Add<Moltara::Hurdle>("Moltara.Hurdle");
    registry.Add<JumpTrigger>("JumpTrigger");
    registry.Add<CompleteTrigger>("CompleteTrigger");
    registry.Add<EndPoint>("EndPoint");
    registry.Add<RigedBodyDestroy>("RigedBodyDestroy");
    registry.Add<ManageEndingPoint>("ManageEndingPoint");
    registry.Add<FallEndPointPart>("FallEndPointPart");
    registry.Add<LizardEndPoint>("LizardEndPoint");
    registry.Add<ConvertState>("ConvertState");
    // Also a marker without fields, and like LizardEndPoint it lives in the global namespace, so
    // the using directive plays no part in finding it.
    registry.Add<Lizard_LP>("Lizard_LP");

    // Fights: the zone that starts one, the boss, the larvae, skulls and the track's runners.
    registry.Add<Fight>("Fight");
    registry.Add<Boss>("Boss");
    // Its Describe names no base, so its place in the list is free.
    registry.Add<Lawra>("Lawra");
    registry.Add<Skull>("Skull");
    registry.Add<StageEnemyAttack>("StageEnemyAttack");
    registry.Add<StageEnemyJumpAttack>("StageEnemyJumpAttack");
    registry.Add<FightTimer>("FightTimer");
    registry.Add<LizardAttackOnEnemy>("LizardAttackOnEnemy");
}
