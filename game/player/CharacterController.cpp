/*
 * Sets up the player's controller and switches its movement on and off as the game's state
 * changes. Awake binds the behaviours and the state events and settles the starting stage; Start
 * then hides the open-world pieces and puts on the form for that stage. From there the events call
 * GameStart and GameStop, which give or take control and run or pause the path follower. Both act
 * on currentBehaviour, which RunBehaviour chooses, while preference keys built from the scene name
 * hold the saved stage and speed.
 */
#include "game/player/CharacterController.h"

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/economy/GalaryManager.h"
#include "game/economy/SpecialItem.h"
#include "game/economy/UpgardeManager.h"
#include "game/flow/GameController.h"
#include "game/flow/ReferenceManager.h"
#include "game/flow/TutorialManager.h"
#include "game/flow/UIManager.h"
#include "game/interaction/EffectContainer.h"
#include "game/interaction/LookAtManager.h"
#include "game/player/CharacterBehaviour.h"
#include "game/player/InsectController.h"

namespace CharacterController3 {

namespace {
std::string SceneName() {
    return SceneManager::GetActiveScene().name;
}

// The controller's own `id` field hides Object::id(), which Event::Bind reads; binding
// through the Object base keeps the lifetime tie.
template <class... A, class F>
void Subscribe(Event<A...>& event, const CharacterController* self, F&& handler) {
    event.AddBound(static_cast<const Object*>(self), std::forward<F>(handler));
}
}  // namespace

// The active scene's name is part of the key, so each scene keeps its own stage: a scene called
// Level1 uses LevelOfCharaLevel1. Renaming a scene therefore cuts it off from its saved value.
std::string CharacterController::LevelKey() {
    return "LevelOfChara" + SceneName();
}
std::string CharacterController::SpeedKey() {
    return "Speed" + SceneName();
}

int CharacterController::CasleCutScene() {
    return PlayerPrefs::GetInt(_CasleCutScene, 0);
}
void CharacterController::SetCasleCutScene(int value) {
    PlayerPrefs::SetInt(_CasleCutScene, value);
}

// A negative index, one past the end and an entry whose object is gone all give null, so callers
// test the pointer and need not check the index themselves. The sign has to be tested before the
// cast to size_t, which would turn -1 into a huge number.
CharacterBehaviour* CharacterController::BehaviourAt(int index) const {
    if (index < 0 || index >= static_cast<int>(behaviours.size())) return nullptr;
    return behaviours[static_cast<size_t>(index)].get();
}

// ---- Lifecycle -------------------------------------------------------------------------------

void CharacterController::Awake() {
    Debug::SetLogEnabled(false);
    // Init(owner) subscribes each behaviour and resets its clamps. It has to happen here, so that
    // the behaviours are already bound when GameDevBehaviour::Start runs their Init().
    for (const Ref<CharacterBehaviour>& b : behaviours) {
        if (b) b->Init(this);
    }
    if (cameraRigObject) cameraRigObject->SetActive(false);
    // Noted at start-up because RestorePhysics puts the body back to this value after a revive.
    if (m_Rigidbody) authoredKinematic_ = m_Rigidbody->isKinematic;
    // AddEffect and both EmitEffect overloads use the container without a null check, so none of
    // them may be called before this line has run.
    effectContainer = std::make_unique<InteractSyetem::EffectContainer>();

    // One handler serves four events: failure, a finished open world, a revive and a finished
    // level. After the revive event the insect thus stays paused until ReviveCountdownDone sets it
    // going again.
    auto stop = [this] { GameStop(); };
    Subscribe(GameController::onGameplay, this, [this] { GameStart(); });
    Subscribe(GameController::onLevelFail, this, stop);
    Subscribe(GameController::onCompleteOpenWorldLevel, this, stop);
    Subscribe(GameController::OnRevive, this, stop);
    if (ReferenceManager* refs = ReferenceManager::instance.get()) {
        if (TutorialManager* tutorial = refs->tutorialManager.get()) tutorial->Follow(*this);
    }
    Subscribe(GameController::onLevelComplete, this, stop);

    // The test stage bypasses the preferences and is not saved. Otherwise 0 stands for nothing
    // stored: with an authored stage of 1 the first run writes 1 and reads it back, while a stored
    // 4 replaces the authored 1. A 0 saved under this key is overwritten by the authored stage at
    // the next start.
    if (isTesting) {
        currentLevelCount = testLevelCount;
    } else {
        const std::string key = LevelKey();
        if (PlayerPrefs::GetInt(key, 0) == 0) PlayerPrefs::SetInt(key, currentLevelCount);
        currentLevelCount = PlayerPrefs::GetInt(key, 0);
    }

    Subscribe(GalarySystem::GalaryManager::onSpecialItemUpdate, this,
              [this](int itemId) { SetSpecialItem(itemId); });
}

void CharacterController::Start() {
    // Brings the scene to its track state whatever was left active in the editor: the open-world
    // objects and controls are hidden and both open-world flags cleared.
    if (arrow) arrow->SetActive(false);
    if (eatTotalSquidMans_Text)
        eatTotalSquidMans_Text->text = std::to_string(currentsquidManseatValue);
    if (openWorldEnv) openWorldEnv->SetActive(false);
    if (openWorldFadePanel) openWorldFadePanel->SetActive(false);
    if (insectJoystick) insectJoystick->gameObject()->SetActive(false);
    if (openWorldBackButton) openWorldBackButton->gameObject()->SetActive(false);
    if (insectController) insectController->SetEnabled(false);
    openWorldCheck = false;
    openWorldEatableCheck = false;

    GameDevBehaviour::Start();  // every behaviour's Init(): control off, readers fresh
    // Behaviour 0 becomes the current one but gets no control yet; GameStart grants it.
    RunBehaviour(0);

    // Awake settled only currentLevelCount, so the two counters are brought level before the form
    // for that stage is put on.
    currentLevel = currentLevelCount;
    UpgardeLevelOfCharacter(currentLevelCount);

    // A scene without a UIManager counts as a non-lizard scene and gets the freeplay setup.
    bool lizardScene = UIManager::instance && UIManager::instance->isLizardScene;
    if (!lizardScene) InstantiateFreeplay();
    // The forms' animators build their tables now, not on the frame the insect evolves.
    for (const InsectsData& form : insects)
        if (::Animator* a = form.animator.get()) a->EnsureBuilt();
}

// onFight is static and outlives this object; handlers left on it could still be called in the
// next scene. The call drops every subscriber, not just those this controller added.
void CharacterController::OnDestroy() {
    onFight.Clear();
}

// ---- Behaviours ------------------------------------------------------------------------------

void CharacterController::RunBehaviour(int behaviorIndex) {
    // Both the outgoing and the incoming behaviour end up without control; this only chooses which
    // one GameStart, GameStop and the tutorial pause act on. The outgoing one is switched off
    // before currentBehaviour is overwritten, since its index is lost after that. An index out of
    // range is stored all the same, and later lookups then give null.
    if (CharacterBehaviour* b = BehaviourAt(currentBehaviour)) b->SetCanControl(false);
    currentBehaviour = behaviorIndex;
    if (CharacterBehaviour* b = BehaviourAt(behaviorIndex)) b->SetCanControl(false);
}

// Gives control without touching currentBehaviour, so GameStop does not take it back from this
// behaviour unless it is also the current one; StopAllBehaviours does.
void CharacterController::RunAdditiveBehaviour(int behaviorIndex) {
    if (CharacterBehaviour* b = BehaviourAt(behaviorIndex)) b->SetCanControl(true);
}

void CharacterController::StopAllBehaviours() {
    for (const Ref<CharacterBehaviour>& b : behaviours) {
        if (b) b->SetCanControl(false);
    }
}

namespace {
// The manager's live value wins over the saved one, and 0 is the answer when neither exists.
float UpgradeSpeed() {
    if (UpgardeManager* upgrades = UpgardeManager::instace.get()) return upgrades->speed;
    return PlayerPrefs::GetFloat(CharacterController::SpeedKey(), 0.f);
}
}  // namespace

// Narrows the sideways room from the default 4.3 units to 1, centred on 0, for all behaviours, and
// runs 2 above the upgrade speed, so 6 becomes 8. The sum starts from the upgrade value and not
// from the follower's present speed, so calling this twice does not add up.
void CharacterController::StartOnRewardedPathClampBehaviours() {
    for (const Ref<CharacterBehaviour>& b : behaviours) {
        if (!b) continue;
        b->clampValueMax = 0.5f;
        b->clampValueMin = -0.5f;
    }
    if (pathFollower) pathFollower->followSpeed = UpgradeSpeed() + 2.f;
}

// Goes back to the limits that Init(owner) sets and to the plain upgrade speed. It reaches every
// behaviour, so it also undoes the zero limits that SwitchController puts on behaviour 0.
void CharacterController::StartOnNormalPathClampBehaviours() {
    for (const Ref<CharacterBehaviour>& b : behaviours) {
        if (!b) continue;
        b->clampValueMax = CharacterBehaviour::kDefaultClampMax;
        b->clampValueMin = CharacterBehaviour::kDefaultClampMin;
    }
    if (pathFollower) pathFollower->followSpeed = UpgradeSpeed();
}

// ---- State bus and tutorial ------------------------------------------------------------------

void CharacterController::GameStart() {
    if (CharacterBehaviour* b = BehaviourAt(currentBehaviour)) b->SetCanControl(true);
    if (pathFollower) {
        // The speed is set before following starts, so the follower does not set off with an older
        // one. It comes from the saved preference, or is 0 when none is stored.
        pathFollower->SetSpeed(PlayerPrefs::GetFloat(SpeedKey(), 0.f));
        pathFollower->StartFollowing();
    }
    if (currentInsectAnimator) currentInsectAnimator->SetTrigger("Walk");
    inGamePlay = true;
}

// Uses Pause, which ReviveCountdownDone answers with Resume, so a revived insect carries on along
// the path. Only the current behaviour loses control; ones added through RunAdditiveBehaviour keep
// theirs.
void CharacterController::GameStop() {
    if (canvasPlayer) canvasPlayer->SetActive(false);
    if (CharacterBehaviour* b = BehaviourAt(currentBehaviour)) b->SetCanControl(false);
    if (pathFollower) pathFollower->Pause();
}

// True hides the canvas, takes control away and halts the follower at speed 0. False gives back
// the canvas and control but leaves the follower alone, so path motion has to be restarted
// separately, as GameStart does.
void CharacterController::GamepauseOnTutorial(bool canStop) {
    if (canvasPlayer) canvasPlayer->SetActive(!canStop);
    if (CharacterBehaviour* b = BehaviourAt(currentBehaviour)) b->SetCanControl(!canStop);
    if (canStop && pathFollower) {
        pathFollower->SetSpeed(0.f);
        pathFollower->Stop();
    }
}

// ---- Effects, damage, gallery, scenes --------------------------------------------------------

void CharacterController::AddEffect(const std::string& effectId,
                                    std::shared_ptr<InteractSyetem::IEffect> effect) {
    effectContainer->AddEffect(effectId, std::move(effect));
}

void CharacterController::EmitEffect(const InteractSyetem::IEffector& effect) {
    effectContainer->EmitEffect(effect);
}

void CharacterController::EmitEffect(const std::string& effectId) {
    effectContainer->EmitEffect(effectId);
}

void CharacterController::Damage(float damageAmount, Vector3 hitPoint) {
    healthSystem.TakeDamage(damageAmount, hitPoint);
}

// Goes through the health system's Death instead of destroying the object directly.
void CharacterController::DestroyObject() {
    healthSystem.Death();
}

void CharacterController::SetSpecialItem(int itemId) {
    // Without a current form there is nothing to dress, and the id is dropped, not remembered. The
    // true argument includes inactive children, so an item holder that is switched off is still
    // found.
    if (!currentInsect) return;
    if (auto* item = currentInsect->GetComponentInChildren<GalarySystem::SpecialItem>(true)) {
        item->SetItemOnCHaracter(itemId);
    }
}

// Scenes are addressed by number here, 1 for a restart and 2 for SceneLoad, so reordering the
// scene list changes where both lead.
void CharacterController::OnClickRestart() {
    SceneManager::LoadScene(1);
}

void CharacterController::SceneLoad() {
    SceneManager::LoadScene(2);
}

// ---- Registration ----------------------------------------------------------------------------

void CharacterController::InsectsData::Describe(TypeBuilder<InsectsData>& t) {
    // The quoted names are what content refers to, so changing one, even just its spelling, cuts
    // existing content off from the field.
    t.Field("insect", &InsectsData::insect)
        .Field("level", &InsectsData::level)
        .Field("transformationParticle", &InsectsData::transformationParticle)
        .Field("animator", &InsectsData::animator)
        .Field("canvusOffset", &InsectsData::canvusOffset);
}

void CharacterController::SnakeBoneData::Describe(TypeBuilder<SnakeBoneData>& t) {
    t.Field("_snakeBones", &SnakeBoneData::_snakeBones);
}

// Makes the controller's members reachable by name, on top of what the base class registers. The
// string and the member pointer are separate, so renaming a member in C++ does not require a new
// string, and keeping the old string keeps content working. A new member stays out of reach by
// name until it gets its own Field or Method entry.
void CharacterController::Describe(TypeBuilder<CharacterController>& t) {
    t.Base<ZareVizEvado::GameDevBehaviour>()
        // Run-time state.
        .Field("currentLevelCount", &CharacterController::currentLevelCount)
        .Field("currentLevel", &CharacterController::currentLevel)
        .Field("currentBehaviour", &CharacterController::currentBehaviour)
        .Field("inGamePlay", &CharacterController::inGamePlay)
        .Field("currentInsect", &CharacterController::currentInsect)
        .Field("currentInsectAnimator", &CharacterController::currentInsectAnimator)
        .Field("totallCollection", &CharacterController::totallCollection)
        .Field("totalLarwa", &CharacterController::totalLarwa)
        .Field("eatLarwa", &CharacterController::eatLarwa)
        .Field("blobCount", &CharacterController::blobCount)
        .Field("currentsquidManseatValue", &CharacterController::currentsquidManseatValue)
        .Field("openWorldCheck", &CharacterController::openWorldCheck)
        .Field("openWorldEatableCheck", &CharacterController::openWorldEatableCheck)
        .Field("checkOpenWorldCompleteState", &CharacterController::checkOpenWorldCompleteState)
        .Field("isBoneAnimating", &CharacterController::isBoneAnimating)
        .Field("id", &CharacterController::id)
        .Field("portal1", &CharacterController::portal1)
        .Field("cutSceneCasle", &CharacterController::cutSceneCasle)
        .Field("detectAreaParticleSystem", &CharacterController::detectAreaParticleSystem)
        .Field("panelsToDeactivate", &CharacterController::panelsToDeactivate)
        // Editor values.
        .Field("isTesting", &CharacterController::isTesting)
        .Field("testLevelCount", &CharacterController::testLevelCount)
        .Field("behaviours", &CharacterController::behaviours)
        .Field("healthSystem", &CharacterController::healthSystem)
        .Field("insects", &CharacterController::insects)
        .Field("snakeBoneData", &CharacterController::snakeBoneData)
        .Field("snakeHeadAnimator", &CharacterController::snakeHeadAnimator)
        .Field("_snakeBonesValue", &CharacterController::_snakeBonesValue)
        .Field("_snakeBonesDuration", &CharacterController::_snakeBonesDuration)
        .Field("_openWorldSnakeBonesValue", &CharacterController::_openWorldSnakeBonesValue)
        .Field("_openWorldSnakeBonesDuration", &CharacterController::_openWorldSnakeBonesDuration)
        // References.
        .Field("m_Rigidbody", &CharacterController::m_Rigidbody)
        .Field("pathFollower", &CharacterController::pathFollower)
        .Field("uIManager", &CharacterController::uIManager)
        .Field("canvasPlayer", &CharacterController::canvasPlayer)
        .Field("upGradeText", &CharacterController::upGradeText)
        .Field("progressionbar", &CharacterController::progressionbar)
        .Field("levelFiller", &CharacterController::levelFiller)
        .Field("barSprite", &CharacterController::barSprite)
        .Field("reviveFiller", &CharacterController::reviveFiller)
        .Field("totallCollection_Text", &CharacterController::totallCollection_Text)
        .Field("eatTotalSquidMans_Text", &CharacterController::eatTotalSquidMans_Text)
        .Field("enemyHealthBar_Text", &CharacterController::enemyHealthBar_Text)
        .Field("showLizardHealthBarOnPanel", &CharacterController::showLizardHealthBarOnPanel)
        .Field("openWorldBackButton", &CharacterController::openWorldBackButton)
        .Field("hand", &CharacterController::hand)
        .Field("tap", &CharacterController::tap)
        .Field("AnimateCashOnVRewardedVideo", &CharacterController::AnimateCashOnVRewardedVideo)
        .Field("target", &CharacterController::target)
        .Field("cashInitialPos", &CharacterController::cashInitialPos)
        .Field("win", &CharacterController::win)
        .Field("collectionParticle", &CharacterController::collectionParticle)
        .Field("lizardCollection", &CharacterController::lizardCollection)
        .Field("deathParticle", &CharacterController::deathParticle)
        .Field("skullPickupParticle", &CharacterController::skullPickupParticle)
        .Field("hitOnHigerlevelParticle", &CharacterController::hitOnHigerlevelParticle)
        .Field("upGradelevelParticle", &CharacterController::upGradelevelParticle)
        .Field("squidManBoneParticle", &CharacterController::squidManBoneParticle)
        .Field("squidManBoneParticleSpawnPoint",
               &CharacterController::squidManBoneParticleSpawnPoint)
        .Field("playerBoostpar", &CharacterController::playerBoostpar)
        .Field("playerBoostpar_SpawnPoint", &CharacterController::playerBoostpar_SpawnPoint)
        .Field("areaWinParticle", &CharacterController::areaWinParticle)
        .Field("areaWinParticleSpawnPoint", &CharacterController::areaWinParticleSpawnPoint)
        .Field("splashPrefeb", &CharacterController::splashPrefeb)
        .Field("larwaPrefeb", &CharacterController::larwaPrefeb)
        .Field("lineRendererPrefeb", &CharacterController::lineRendererPrefeb)
        .Field("lineTarget", &CharacterController::lineTarget)
        .Field("portalParticles", &CharacterController::portalParticles)
        .Field("portalParticleSpawnPoint", &CharacterController::portalParticleSpawnPoint)
        .Field("virtualCamera", &CharacterController::virtualCamera)
        .Field("virtualCameraOpenWorld", &CharacterController::virtualCameraOpenWorld)
        .Field("cutSceneCamera", &CharacterController::cutSceneCamera)
        .Field("casleCamera", &CharacterController::casleCamera)
        .Field("cameraRigAnimator", &CharacterController::cameraRigAnimator)
        .Field("cameraRigObject", &CharacterController::cameraRigObject)
        .Field("openWorldEnv", &CharacterController::openWorldEnv)
        .Field("openWorldInsectSpawnPos", &CharacterController::openWorldInsectSpawnPos)
        .Field("endPoint", &CharacterController::endPoint)
        .Field("openWorldFadePanel", &CharacterController::openWorldFadePanel)
        .Field("insectJoystick", &CharacterController::insectJoystick)
        .Field("openWorldCharacters", &CharacterController::openWorldCharacters)
        .Field("offAllAi", &CharacterController::offAllAi)
        .Field("arrow", &CharacterController::arrow)
        .Field("insect", &CharacterController::insect)
        .Field("freePlayEnv", &CharacterController::freePlayEnv)
        .Field("freePlaySpawnPoint", &CharacterController::freePlaySpawnPoint)
        .Field("insectController", &CharacterController::insectController)
        .Field("moveScript", &CharacterController::moveScript)
        .Field("LookAtManager", &CharacterController::LookAtManager)
        // Actions content and tools may call by name.
        .Method("GameStart", &CharacterController::GameStart)
        .Method("GameStop", &CharacterController::GameStop)
        .Method("StopAllBehaviours", &CharacterController::StopAllBehaviours)
        .Method("StartOnRewardedPathClampBehaviours",
                &CharacterController::StartOnRewardedPathClampBehaviours)
        .Method("StartOnNormalPathClampBehaviours",
                &CharacterController::StartOnNormalPathClampBehaviours)
        .Method("OnClickRestart", &CharacterController::OnClickRestart)
        .Method("SceneLoad", &CharacterController::SceneLoad)
        .Method("TestCharacter", &CharacterController::TestCharacter)
        .Method("MakeSnakeBlobb", &CharacterController::MakeSnakeBlobb)
        .Method("NextBoneWork", &CharacterController::NextBoneWork)
        .Method("PlayerDetectionArea", &CharacterController::PlayerDetectionArea)
        .Method("InstantiateFreeplay", &CharacterController::InstantiateFreeplay)
        .Method("OpenWorldScenario", &CharacterController::OpenWorldScenario)
        .Method("FirstTime_Freeplay_Assets", &CharacterController::FirstTime_Freeplay_Assets)
        .Method("OtherTime_Freeplay_Assets", &CharacterController::OtherTime_Freeplay_Assets)
        .Method("DestroyPortalPartoicle", &CharacterController::DestroyPortalPartoicle)
        .Method("OnCompleteCheckProgression", &CharacterController::OnCompleteCheckProgression)
        .Method("Revive", &CharacterController::Revive)
        .Method("ReviveCharacter", &CharacterController::ReviveCharacter)
        .Method("DoubleReward", &CharacterController::DoubleReward)
        .Method("OpenWorldDoubleReward", &CharacterController::OpenWorldDoubleReward)
        .Method("AnimateCash", &CharacterController::AnimateCash)
        .Method("RewardedYesClick", &CharacterController::RewardedYesClick)
        .Method("RewardedNoClick", &CharacterController::RewardedNoClick);
}

}  // namespace CharacterController3
