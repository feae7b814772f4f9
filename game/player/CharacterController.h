#pragma once
// The player's insect: its evolution stage and forms, its movement behaviours and which one is
// selected, the spline follower that carries it along the track, the effect container level
// objects act through, its health record, and the interface, camera and effect objects it
// drives. It starts and stops play from the game state bus.
//
// Object arrangement: the spline follower moves the carrier (this object's parent) along the
// track; the swerve moves this object sideways in the carrier's frame; the forms are children.
//
// Contents: records, statics, run-time state, editor values, references, then operations by
// topic (lifecycle and behaviours, forms and the body ripple).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Prefab.h"
#include "game/interaction/IEffectContainer.h"
#include "game/player/GameDevBehaviour.h"
#include "game/utils/HealthSystem.h"
#include "game/utils/IDamageable.h"

class Animator;
class Button;
class Image;
class Joystick;
class ParticleSystem;
class Rigidbody;
class SplineFollower;
class Text;
class Transform;
class TweenAnimation;
class VirtualCamera;

namespace InteractSyetem {
class LookAtManager;
}

namespace CharacterController3 {

class CharacterBehaviour;
class InsectController;

class CharacterController : public ZareVizEvado::GameDevBehaviour,
                            public InteractSyetem::IEffectContainer,
                            public ZareVizEvado::HealthSystem::IDamageable {
public:
    // One insect form.
    struct InsectsData {
        Ref<GameObject> insect;                      // the form's model
        int level = 0;                               // the stage that shows it
        Ref<ParticleSystem> transformationParticle;  // not used
        Ref<::Animator> animator;
        float canvusOffset = 0.f;  // local height of the overhead canvas for this form

        static void Describe(TypeBuilder<InsectsData>& t);
    };
    // The body segments of one stage's model, head to tail.
    struct SnakeBoneData {
        std::vector<Ref<GameObject>> _snakeBones;

        static void Describe(TypeBuilder<SnakeBoneData>& t);
    };

    static constexpr int kMaxStage = 35;
    static constexpr int kRippleSegments = 14;
    static constexpr int kDetectionStageCap = 25;

    // Statics. onFight is cleared when the controller is destroyed; onCharacterUpdate is not.
    static inline Event<bool> onFight;
    static inline Event<int> onCharacterUpdate;
    static constexpr const char* _CasleCutScene = "CasleCutScene";
    static int CasleCutScene();
    static void SetCasleCutScene(int value);
    static constexpr const char* _OpenWorldJoyStickTutorial = "OpenWorldJoyStickTutorial";
    static int OpenWorldJoyStickTutorial();

    // Run-time state.
    int currentLevelCount = 1;  // the stage; the editor value seeds a fresh store
    int currentLevel = 0;       // the stage whose form is shown
    int currentBehaviour = 0;
    bool inGamePlay = false;
    Ref<GameObject> currentInsect;
    Ref<::Animator> currentInsectAnimator;
    std::unique_ptr<InteractSyetem::IEffectContainer> effectContainer;
    int totallCollection = 0;
    int totalLarwa = 0;
    int eatLarwa = 0;
    int blobCount = 0;
    int currentsquidManseatValue = 0;
    bool openWorldCheck = false;
    bool openWorldEatableCheck = false;
    bool checkOpenWorldCompleteState = false;
    bool isBoneAnimating = false;
    int id = 0;
    Ref<GameObject> portal1;
    Ref<GameObject> cutSceneCasle;
    Ref<ParticleSystem> detectAreaParticleSystem;
    Ref<GameObject> panelsToDeactivate;

    // Editor values.
    bool isTesting = false;
    int testLevelCount = 1;
    std::vector<Ref<CharacterBehaviour>> behaviours;  // 0 swerve, 1 fight, 2 jump
    ZareVizEvado::HealthSystem::HealthSystem healthSystem;
    std::vector<InsectsData> insects;
    std::vector<SnakeBoneData> snakeBoneData;  // by stage
    std::vector<Ref<::Animator>> snakeHeadAnimator;
    float _snakeBonesValue = 0.15f;
    float _snakeBonesDuration = 0.1f;
    float _openWorldSnakeBonesValue = 1.f;
    float _openWorldSnakeBonesDuration = 0.1f;

    // Movement and physics.
    Ref<::Rigidbody> m_Rigidbody;
    Ref<SplineFollower> pathFollower;
    // Interface.
    Ref<GameObject> uIManager;  // the interface's object
    Ref<GameObject> canvasPlayer;
    Ref<Text> upGradeText;
    Ref<GameObject> progressionbar;
    Ref<GameObject> levelFiller;
    Ref<TweenAnimation> barSprite;
    Ref<Image> reviveFiller;
    Ref<Text> totallCollection_Text;
    Ref<Text> eatTotalSquidMans_Text;
    Ref<Text> enemyHealthBar_Text;
    Ref<GameObject> showLizardHealthBarOnPanel;
    Ref<Button> openWorldBackButton;
    Ref<GameObject> hand;
    Ref<GameObject> tap;
    std::vector<Ref<Image>> AnimateCashOnVRewardedVideo;
    Ref<Transform> target;
    Ref<Transform> cashInitialPos;
    // Particle effects and templates.
    Ref<ParticleSystem> win;
    Ref<ParticleSystem> collectionParticle;
    Ref<ParticleSystem> lizardCollection;
    Ref<ParticleSystem> deathParticle;
    Ref<ParticleSystem> skullPickupParticle;
    Ref<ParticleSystem> hitOnHigerlevelParticle;
    Ref<ParticleSystem> upGradelevelParticle;
    Ref<ParticleSystem> squidManBoneParticle;
    Ref<Transform> squidManBoneParticleSpawnPoint;
    Ref<ParticleSystem> playerBoostpar;
    Ref<Transform> playerBoostpar_SpawnPoint;
    Ref<ParticleSystem> areaWinParticle;
    Ref<Transform> areaWinParticleSpawnPoint;
    Prefab splashPrefeb;
    Prefab larwaPrefeb;
    Prefab lineRendererPrefeb;
    Ref<Transform> lineTarget;
    Prefab portalParticles;
    Ref<Transform> portalParticleSpawnPoint;
    // Cameras.
    Ref<VirtualCamera> virtualCamera;
    Ref<VirtualCamera> virtualCameraOpenWorld;
    Ref<VirtualCamera> cutSceneCamera;
    Ref<VirtualCamera> casleCamera;
    Ref<::Animator> cameraRigAnimator;
    Ref<GameObject> cameraRigObject;
    // Open world.
    Ref<GameObject> openWorldEnv;
    Ref<Transform> openWorldInsectSpawnPos;
    Ref<GameObject> endPoint;
    Ref<GameObject> openWorldFadePanel;
    Ref<Joystick> insectJoystick;
    Ref<InsectController> insectController;
    Ref<GameObject> openWorldCharacters;
    Ref<GameObject> offAllAi;
    Ref<GameObject> arrow;
    Ref<GameObject> insect;
    std::vector<Ref<Component>> moveScript;
    Ref<InteractSyetem::LookAtManager> LookAtManager;
    Prefab freePlayEnv;  // copied under freePlaySpawnPoint when the scene starts
    Ref<Transform> freePlaySpawnPoint;

    // Lifecycle.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Behaviours.
    void RunBehaviour(int behaviorIndex);  // selects it without giving it control
    void RunAdditiveBehaviour(int behaviorIndex);
    void StopAllBehaviours();
    void StartOnRewardedPathClampBehaviours();
    void StartOnNormalPathClampBehaviours();

    // State bus and tutorial handlers.
    void GameStart();
    void GameStop();
    void GamepauseOnTutorial(bool canStop);

    // The effect container, forwarded unchanged.
    void AddEffect(const std::string& effectId,
                   std::shared_ptr<InteractSyetem::IEffect> effect) override;
    void EmitEffect(const InteractSyetem::IEffector& effect) override;
    void EmitEffect(const std::string& effectId) override;

    // Damage, forwarded to the health record.
    bool IsDestroyed() const override { return isDestroyed_; }
    void SetIsDestroyed(bool destroyed) override { isDestroyed_ = destroyed; }
    void Damage(float damageAmount, Vector3 hitPoint) override;
    void DestroyObject() override;

    void SetSpecialItem(int itemId);
    void OnClickRestart();  // build index 1
    void SceneLoad();       // build index 2

    // Forms, stage label and body ripple.
    void UpgardeLevelOfCharacter(int levelType);
    void ChangeCharacter(int level);
    void UpdatePlayerCanvas(float val);
    void TestCharacter();
    void MakeSnakeBlobb();
    // Undoes segment k's half of the ripple.
    void Next_Bone_Work(int k);
    // Every segment back to the rest scale.
    void NextBoneWork();
    void PlayerDetectionArea();

    // The open world: the free-play area placed when the scene starts, then the switch-over
    // from the track (a timed sequence; the castle cut scene plays on the first visit only).
    void InstantiateFreeplay();
    void OpenWorldScenario();
    void FirstTime_Freeplay_Assets();
    void OtherTime_Freeplay_Assets();
    void DestroyPortalPartoicle();
    // The roaming set-up of the current form: shown larger, ring holder reset and sized
    // ringDelay seconds later, overhead label raised and mirrored, every chaser aimed at it.
    void SetUpOpenWorldForm(float ringDelay);
    // An offer panel holds the insect still from delay seconds on, until released; not at all
    // when the panel was closed before then.
    void FreezeOpenWorldInsect(float delay, GameObject* panel);
    void ReleaseOpenWorldInsect();

    // The eating bar: moves, the stage check at its ends, the deaths.
    static constexpr float kBarTweenTime = 0.1f;
    static constexpr float kBarAfterLoss = 0.99f;
    void CurrentPorgression(int levelType, float value);  // levelType is ignored
    void UpdateBar(float value);
    void OnCompleteCheckProgression();
    // The interface's bar image; null without an interface.
    Image* ProgressionBar() const;

    // The larva ring spawned before a fight.
    static constexpr float kLarvaRingRadius = 5.f;
    void GenrateLarwa(int amount, Transform* target);
    void CreateEnemiesAroundPoint(int num, Vector3 point, float radius, Transform* target);

    // Revive and rewards, paid by rewarded ads.
    static constexpr float kReviveCountdown = 2.f;
    static constexpr float kRevivePhysicsDelay = 0.2f;
    void Revive();
    void ReviveCharacter();
    void DoubleReward();
    void OpenWorldDoubleReward();
    void AnimateCash();
    void RewardedYesClick();
    void RewardedNoClick();

    // "LevelOfChara" + scene name, "Speed" + scene name.
    static std::string LevelKey();
    static std::string SpeedKey();

    static void Describe(TypeBuilder<CharacterController>& t);

private:
    CharacterBehaviour* BehaviourAt(int index) const;
    // The stage's first segments, null past its last one (a fixed array: the ripple asks for
    // them on every bite and every step of its wave).
    using Segments = std::array<Transform*, kRippleSegments>;
    Segments RippleSegments() const;
    void TrackDeath();
    void OnPortalWalked();
    void OpenWorldArrival();
    void OpenWorldEnd();
    void ReviveCountdownDone();
    void RestorePhysics();

    bool isDestroyed_ = false;
    // The body's kinematic flag as authored: a revive puts it back after a fatal hurdle froze it.
    bool authoredKinematic_ = false;
};

}  // namespace CharacterController3
