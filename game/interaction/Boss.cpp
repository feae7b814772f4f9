/*
 * Wears the boss down with bullet hits and ends the fight. OnTriggerEnter picks the bar method by
 * the scene name held in Fight, then pays and counts the hit whatever the scene. UpdateBar works
 * from the fill the track bar shows at that moment, while UpdateBarInLizradScene works from the
 * health in the settings, so that progress outlives this object. StrikeBack ends a lizard attempt
 * through a chain of timers, and EndAttempt is the shared exit for a lizard win or loss.
 */
#include "game/interaction/Boss.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Routine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/UpgardeManager.h"
#include "game/flow/GameController.h"
#include "game/interaction/CoinFlight.h"
#include "game/interaction/Fight.h"
#include "game/player/CharacterController.h"

namespace InteractSyetem {

using CharacterController3::CharacterController;

namespace {
constexpr float kBossIdleAfterHit = 0.5f;
constexpr float kBossStrikeIdle = 0.5f;
constexpr float kBossStrikeAttack = 1.f;
constexpr float kBossStrikeEnd = 2.f;
constexpr float kBossFailPanelDelay = 1.f;
constexpr float kBossWinDelay = 1.f;
constexpr float kBossWinTail = 2.f;
constexpr int kBossWinFactor = 5;

::Animator* BossVenom() {
    Fight* fight = Fight::Instance.get();
    return fight ? fight->venom.get() : nullptr;
}

void BossVenomTrigger(const char* name) {
    if (::Animator* venom = BossVenom()) venom->SetTrigger(name);
}

std::string BossPercent(float fill) {
    // Rounds up, so a sliver of health still reads 1% and only an empty bar reads 0%; a fill of
    // 0.123 gives 13%.
    return std::to_string(static_cast<int>(std::ceil(fill * 100.f))) + "%";
}

Image* BossPanelBar(CharacterController* c) {
    GameObject* go = c ? c->showLizardHealthBarOnPanel.get() : nullptr;
    return go ? go->GetComponent<Image>() : nullptr;
}

// Tweens the image's fill, writing the percentage label on every step. A newer change replaces
// one still running, so the bar heads for the latest health only.
void BossAnimateFill(Boss* owner, Image* bar, float to, Ref<Text> label) {
    Tweens::Kill(bar);
    Tween::To(
        bar, [bar] { return bar->fillAmount(); }, [bar](float v) { bar->SetFillAmount(v); }, to,
        Boss::kBarSeconds)
        .OnUpdate(owner, [bar, label] {
            if (Text* t = label.get()) t->text = BossPercent(bar->fillAmount());
        });
}

// Only a repeated Complete is dropped; other states are passed on each time.
void BossRequest(GameState state) {
    // The boss and the last larva may both end the same fight: the level completes once.
    if (state == GameState::Complete && GameController::gameState == GameState::Complete) return;
    GameController::changeGameState.Invoke(state);
}

Routine BossDelayRoutine(Boss* self) {
    UpgardeManager::SetUpgradeFactorOfCharacter(kBossWinFactor);
    // Both settings are written only while boolOfEnd is still 0, so a later win leaves OneTime as
    // it is.
    if (self->boolOfEnd() == 0) {
        Boss::SetOneTime(1);
        self->SetboolOfEnd(1);
    }
    // The win is requested 1 s after the routine starts. In UpdateBar, Leap begins at the same
    // moment and hides the boss at 1.5 s, so the request comes first.
    co_await WaitForSeconds{kBossWinDelay};
    BossRequest(GameState::Complete);
    co_await WaitForSeconds{kBossWinTail};
}
}  // namespace

bool Boss::InScene(const char* name) {
    Fight* fight = Fight::Instance.get();
    return fight && fight->activeSceneName == name;
}

void Boss::Awake() {
    character = Ref<CharacterController>(FindObjectOfType<CharacterController>());
}

void Boss::Start() {
    // A boss brought in by a fight is created after the scene's objects woke; look again.
    if (!character) character = Ref<CharacterController>(FindObjectOfType<CharacterController>());
    float value = PlayerPrefs::GetFloat(kHealthKey, 1.f);
    // The exact comparison works because the lizard hits clamp health with max to exactly 0. A won
    // fight leaves that 0 behind, and the next boss starts full.
    if (value == 0.f) {
        PlayerPrefs::SetFloat(kHealthKey, 1.f);
        Debug::Log("Health bar was 0. Resetting to 1.");
        value = 1.f;
    }
    if (lizardHealthBar) lizardHealthBar->SetFillAmount(value);
    if (Image* panel = BossPanelBar(character.get())) panel->SetFillAmount(value);
    Debug::Log("Restored health bar state: {}", value);
}

void Boss::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Bullet")) return;
    if (InScene("InsectScene")) UpdateBar(kTrackHit);
    if (InScene("LizardScene")) {
        UpdateBarInLizradScene(kLizardHit);
        BossVenomTrigger("Hit");
        // The link ties the timer to this boss, so the venom's return to idle does not outlive it.
        Tweens::DelayedCall(kBossIdleAfterHit, [] { BossVenomTrigger("Idle"); }).SetLink(this);
    }
    if (hitParticle) hitParticle->Play();
    // Coin and count do not depend on the bars: a hit that changes no fill still gives both.
    if (CharacterController* c = character.get()) ++c->totallCollection;
    CoinFlight::FromWorld(transform()->position(), true);
    Debug::Log("Bullet");
}

void Boss::Leap() {
    // Without a jump point the boss hops on the spot and is hidden all the same.
    Vector3 to = jump ? jump->localPosition() : transform()->localPosition();
    // The boss can be destroyed during the jump, so the callback goes through a Ref and checks it.
    Ref<GameObject> self(gameObject());
    Tweens::DOLocalJump(transform(), to, kLeapHeight, 1, kLeapSeconds).OnComplete([self] {
        if (GameObject* go = self.get()) go->SetActive(false);
    });
}

void Boss::UpdateBar(float value) {
    if (!healthBar) return;  // no bar to read: the boss cannot be worn down
    Image* bar = healthBar.get();
    const float f = bar->fillAmount();
    // Tests the fill before this hit is taken off. With the bar at rest on 0.3, one hit sends it
    // to 0.15, the next to 0, and the one after that finds it at or below 0.1 and defeats the
    // boss.
    if (static_cast<double>(f) <= kDefeatFill && canUpdate) {
        Debug::Log("Bullet_000");
        Leap();
        if (InScene("InsectScene")) StartCoroutine(BossDelayRoutine(this));
        // With the box off, later bullets no longer trigger a second leap and a second win routine
        // while the boss is in the air.
        if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    }
    if (canUpdate) {
        Tween::To(
            bar, [bar] { return bar->fillAmount(); }, [bar](float v) { bar->SetFillAmount(v); },
            std::max(f + value, 0.f), kBarSeconds);
    }
}

void Boss::Delay() {
    StartCoroutine(BossDelayRoutine(this));
}

void Boss::StrikeBack(int nextStage) {
    // Shots still in flight find the same bar: the attempt ends once.
    if (strikeBackPending_) return;
    // Nothing in this class clears the flag, so one boss object strikes back once; the next strike
    // needs a new boss.
    strikeBackPending_ = true;
    CharacterController* c = character.get();
    // The player's control stops at once, but its object stays visible until the attack has
    // played.
    if (c) c->SetEnabled(false);
    Tweens::DelayedCall(kBossStrikeIdle, [] { BossVenomTrigger("Idle"); }).SetLink(this);
    Tweens::DelayedCall(kBossStrikeAttack, [] { BossVenomTrigger("Attack"); }).SetLink(this);
    Ref<Boss> self(this);
    // Times count from the hit: idle at 0.5 s, attack at 1 s, stage saved and player hidden at 2
    // s, attempt failed at 3 s.
    Tweens::DelayedCall(kBossStrikeEnd, [self, nextStage] {
        Boss* b = self.get();
        if (!b) return;
        // The stage is saved only here, so bullets landing before this still read the old one and
        // are turned away by the pending flag.
        SetCurrentEnemyAttackState(nextStage);
        if (CharacterController* p = b->character.get()) p->gameObject()->SetActive(false);
        Tweens::DelayedCall(kBossFailPanelDelay, [self] {
            if (Boss* boss = self.get()) boss->LizardFailSceneScenario();
        }).SetLink(b);
    }).SetLink(this);
}

void Boss::UpdateBarInLizradScene(float value) {
    CharacterController* c = character.get();
    Image* panel = BossPanelBar(c);
    // The lizard's health is what the bars are heading for, kept in the settings at every hit:
    // a shot that lands while a bar still moves counts in full, and the last one can land
    // however fast the player taps.
    const float l = PlayerPrefs::GetFloat(kHealthKey, 1.f);
    // Read once, so a single hit cannot pass through both strikes even when health is below both
    // limits.
    const int s = CurrentEnemyAttackState();
    const double wide = static_cast<double>(l);
    // Health here is from before this hit. From full, nine hits leave 0.685; the tenth finds it
    // below 0.7, sets off the strike and still lowers health to 0.65.
    if (wide < kFirstStrikeFill && s == 0) StrikeBack(1);
    if (wide < kSecondStrikeFill && s == 1) StrikeBack(2);
    // Empty health wins only at stage 2, after both strikes. The stage goes back to 0 for the next
    // fight.
    if (l <= 0.f && s == 2 && canUpdate) {
        SetCurrentEnemyAttackState(0);
        Leap();
        LizardSceneScenario();
        if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    }
    // A win has just cleared canUpdate through EndAttempt, so the stored health stays at 0 for
    // Start to find.
    if (!canUpdate) return;

    Ref<Text> label = c ? c->enemyHealthBar_Text : Ref<Text>{};
    const float a = std::max(l + value, 0.f);
    if (lizardHealthBar) BossAnimateFill(this, lizardHealthBar.get(), a, label);
    const float p = a;  // both bars show the same health
    if (panel) BossAnimateFill(this, panel, p, label);
    // When neither bar exists no tween writes the label, and this line alone keeps it current.
    if (Text* t = label.get()) t->text = BossPercent(a);
    PlayerPrefs::SetFloat(kHealthKey, a);
    Debug::Log("Saved health bar state: {}", a);
    PlayerPrefs::SetFloat(kHealthKey, p);
    Debug::Log("Saved health bar state: {}", p);
}

// Shared by win and loss, which differ only in the state requested. Outside the lizard scene it
// stops after hiding the bar and playing the particles.
void Boss::EndAttempt(bool won) {
    if (healthBar) {
        // Hiding the parent takes the frame away together with the bar.
        if (Transform* frame = healthBar->transform()->parent())
            frame->gameObject()->SetActive(false);
    }
    if (particleSystem) particleSystem->Play();
    // From here on hits no longer move the bars or write health.
    canUpdate = false;
    if (!InScene("LizardScene")) return;
    BossRequest(won ? GameState::Complete : GameState::OnLizardLevelFail);
    const std::string key = CharacterController::LevelKey();
    const int level = PlayerPrefs::GetInt(key, 0);
    CharacterController* c = character.get();
    // The stored level stops at the number of insects: with five of them a stored 4 becomes 5, and
    // 5 stays 5.
    if (c && level < static_cast<int>(c->insects.size())) {
        PlayerPrefs::SetInt(key, level + 1);
        Debug::Log("Level updated to: {}", level + 1);
    }
}

void Boss::LizardSceneScenario() {
    EndAttempt(true);
}

void Boss::LizardFailSceneScenario() {
    EndAttempt(false);
}

// 0 before the first strike, 1 after it, 2 after the second. It lives in the settings because each
// strike ends the attempt, and the next one must know how far the fight has come.
int Boss::CurrentEnemyAttackState() {
    return PlayerPrefs::GetInt(kAttackStateKey, 0);
}
void Boss::SetCurrentEnemyAttackState(int value) {
    PlayerPrefs::SetInt(kAttackStateKey, value);
}
int Boss::OneTime() {
    return PlayerPrefs::GetInt(kOneTimeKey, 0);
}
void Boss::SetOneTime(int value) {
    PlayerPrefs::SetInt(kOneTimeKey, value);
}
int Boss::boolOfEnd() const {
    return PlayerPrefs::GetInt(kBoolOfEndKey, 0);
}
void Boss::SetboolOfEnd(int value) {
    PlayerPrefs::SetInt(kBoolOfEndKey, value);
}

void Boss::Describe(TypeBuilder<Boss>& t) {
    t.Field("character", &Boss::character)
        .Field("healthBar", &Boss::healthBar)
        .Field("lizardHealthBar", &Boss::lizardHealthBar)
        .Field("canUpdate", &Boss::canUpdate)
        .Field("particleSystem", &Boss::particleSystem)
        .Field("hitParticle", &Boss::hitParticle)
        .Field("jump", &Boss::jump)
        .Field("characterController", &Boss::characterController)
        .Field("attackJump", &Boss::attackJump)
        .Method("LizardSceneScenario", &Boss::LizardSceneScenario)
        .Method("LizardFailSceneScenario", &Boss::LizardFailSceneScenario);
}

}  // namespace InteractSyetem
