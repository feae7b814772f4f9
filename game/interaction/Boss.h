#pragma once
// The boss enemy that takes the insect's shots ("Bullet"). Each hit pays a coin and counts as a
// collected item. On a track the bar drops 0.15 per hit and a nearly empty bar sends the boss
// leaping away and wins the level. In the lizard scene the bar drops 0.035 per hit and is kept
// in the settings between attempts: the lizard strikes back the first time the bar falls below
// 0.7 and again below 0.4, each time ending the attempt, and only the third attempt can empty
// the bar and win.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class Image;
class ParticleSystem;
class Transform;

namespace CharacterController3 {
class CharacterController;
}

namespace InteractSyetem {

class Boss : public Component {
public:
    static constexpr float kTrackHit = -0.15f;
    static constexpr float kLizardHit = -0.035f;
    static constexpr double kDefeatFill = 0.1;
    static constexpr double kFirstStrikeFill = 0.7;
    static constexpr double kSecondStrikeFill = 0.4;
    static constexpr float kBarSeconds = 1.f;
    static constexpr float kLeapHeight = 4.f;
    static constexpr float kLeapSeconds = 1.5f;

    static constexpr const char* kHealthKey = "CurrentHealtBarState";
    static constexpr const char* kAttackStateKey = "EnemyAttackState";
    static constexpr const char* kBoolOfEndKey = "boolOfEnd";
    static constexpr const char* kOneTimeKey = "OneTime";

    Ref<CharacterController3::CharacterController> character;  // found when created
    Ref<Image> healthBar;        // the track bar; its parent is the frame
    Ref<Image> lizardHealthBar;  // the lizard's bar on the boss
    bool canUpdate = true;
    Ref<ParticleSystem> particleSystem;  // an attempt ends
    Ref<ParticleSystem> hitParticle;
    Ref<Transform> jump;  // the local point of the defeat leap
    Ref<CharacterController3::CharacterController> characterController;  // not used
    Ref<Transform> attackJump;                                           // not used

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    void UpdateBar(float value);
    void UpdateBarInLizradScene(float value);
    void LizardSceneScenario();
    void LizardFailSceneScenario();
    void Delay();

    static int CurrentEnemyAttackState();
    static void SetCurrentEnemyAttackState(int value);
    static int OneTime();
    static void SetOneTime(int value);
    int boolOfEnd() const;
    void SetboolOfEnd(int value);

    static void Describe(TypeBuilder<Boss>& t);

private:
    void Leap();
    void StrikeBack(int nextStage);
    void EndAttempt(bool won);
    // The scene's fight, or null; its scene name tells the two bosses apart.
    static bool InScene(const char* name);

    bool strikeBackPending_ = false;
};

}  // namespace InteractSyetem
