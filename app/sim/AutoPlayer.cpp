#include "app/sim/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "app/sim/SceneFields.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/ads/NativeAndroidRateDialogListener.h"
#include "game/economy/CoinsManager.h"
#include "game/flow/GameController.h"
#include "game/flow/SceneLoad.h"
#include "game/player/CharacterBehaviour.h"
#include "game/player/CharacterController.h"
#include "game/player/InputController.h"
#include "platform/ads/AdSimulationSystem.h"

namespace {

constexpr double kBotFrame = 1.0 / 60.0;
constexpr double kBotSettleSeconds = 0.3;     // a fresh scene raises Home in its first frame
constexpr double kBotTapSeconds = 0.25;       // a tap plays out and its screen answers
constexpr double kBotGlanceSeconds = 0.1;     // screens are looked at, not stared at
constexpr double kBotHomeWaitSeconds = 0.5;   // the home panel has laid itself out
constexpr double kBotRescanSeconds = 2.0;     // objects may appear while a scene runs
constexpr double kBotNoButtonSeconds = 20.0;  // a missing button: do what it would have done
constexpr double kBotAdPatienceSeconds = 15.0;
constexpr int kBotReviveTaps = 3;
constexpr float kBotAxisLimit = 0.6f;         // leaves the finger room to lead its anchor
constexpr float kBotEdge = 0.02f;             // of the screen width, kept free at both sides
constexpr double kBotShotSeconds = 0.3;       // a fight's taps, as fast as a keen thumb
constexpr double kBotWrongFormSeconds = 4.0;  // longer than any death sequence
constexpr const char* kBotLizardScene = "LizardScene";

const std::array<const char*, 10> kBotButtonNames = {
    "TapToPlay",    "NextButton", "NextButtonLizard", "ContinueButton",  "NoThanksLizard",
    "ReviveButton", "NoThanks",   "ResumeButton",     "LetsClaimButton", "LetsPlayLizard"};
// After a level: the next-level button, or whichever pop-up the completion opened over it (the
// new-insect news, the lizard offer, which the bot declines).
const std::array<const char*, 4> kBotContinueNames = {"NextButton", "NextButtonLizard",
                                                      "ContinueButton", "NoThanksLizard"};
const std::array<const char*, 2> kBotUpgradePanels = {"CharacterUpgrade", "SpeedUpgrade"};

InputFeed& BotFeed() {
    return InputSystem::Instance().feed();
}

std::string BotStateName(GameState state) {
    const ValueType* type = Registry::ValueOf<GameState>();
    int i = static_cast<int>(state);
    if (type && i >= 0 && i < static_cast<int>(type->enumNames.size())) return type->enumNames[i];
    return std::to_string(i);
}

CharacterController3::CharacterController* BotInsect() {
    return FindObjectOfType<CharacterController3::CharacterController>();
}

}  // namespace

AutoPlayer::AutoPlayer(Options options, std::ostream& out)
    : options_(options), out_(out), lastCoins_(CoinsManager::Coins()) {}

void AutoPlayer::CountCoins() {
    const int coins = CoinsManager::Coins();
    if (coins > lastCoins_) coinsEarned_ += coins - lastCoins_;
    lastCoins_ = coins;
}

bool AutoPlayer::BeforeFrame(double now) {
    now_ = now;
    CountCoins();
    if (done_) return false;
    Scene& active = SceneManager::GetActiveScene();
    if (active.handle != scene_.handle) NewScene(now);
    if (now - scene_.lastScan >= kBotRescanSeconds) Scan(now);

    // The game scene's state bus holds a handler while its controller lives.
    if (GameController::changeGameState.Empty()) {
        if (now - outsideSince_ > options_.sceneTimeLimit) {
            Finish("stuck in scene \"" + active.name + "\" for " +
                   std::to_string(static_cast<int>(options_.sceneTimeLimit)) +
                   " simulated seconds without reaching the game");
        }
        return !done_;
    }
    outsideSince_ = now;
    inLizard_ = active.name == kBotLizardScene;
    if (!inLizard_) gameScene_ = active.name;

    if (!scene_.settled) {
        if (now - scene_.start < kBotSettleSeconds) return true;
        scene_.settled = true;
        scene_.state = GameController::gameState;
        scene_.stateSince = now;
        int level = PlayerPrefs::GetInt(active.name, 0) + 1;
        if (inLizard_) level = level_;  // the track level the lizard interrupts
        if (level != level_) {
            level_ = level;
            levelStart_ = scene_.start;
            revivesThisLevel_ = 0;
            purchasesThisLevel_ = 0;
        }
    }

    if (inLizard_ && now - scene_.start > options_.levelTimeLimit) {
        Finish("lizard attempt " + std::to_string(lizardAttempts_ + 1) + " did not end within " +
               std::to_string(static_cast<int>(options_.levelTimeLimit)) + " simulated seconds");
        return false;
    }
    if (!inLizard_ && now - levelStart_ > options_.levelTimeLimit) {
        Finish("level " + std::to_string(level_) + " did not complete within " +
               std::to_string(static_cast<int>(options_.levelTimeLimit)) +
               " simulated seconds (state " + BotStateName(GameController::gameState) + ")");
        return false;
    }
    // A full-screen ad covers everything; the simulation plays it out.
    if (AdSimulationSystem::Instance().fullScreenCount() > 0) return true;
    if (now < busyUntil_) return true;

    GameState state = GameController::gameState;
    // Screens are looked at a few times a second, as a player glances; play is steered every
    // frame.
    const bool playing = state == GameState::Gameplay || state == GameState::Revive;
    if (!playing && state == scene_.state && now - lastGlance_ < kBotGlanceSeconds) return true;
    lastGlance_ = now;
    if (state != scene_.state) {
        scene_.state = state;
        scene_.stateSince = now;
        scene_.outcomeReported = false;
        scene_.continueTappedAt = -1.0;
        scene_.reviveTappedAt = -1.0;
        scene_.reviveTaps = 0;
    }
    switch (state) {
        case GameState::Home:
            Home(now);
            break;
        case GameState::Gameplay:
        case GameState::Revive:
            Play(now);
            break;
        case GameState::Complete:
            Complete(now);
            break;
        case GameState::Fail:
            Fail(now);
            break;
        case GameState::OnLizardLevelFail:
            LizardOutcome(false, now);
            break;
        default:
            break;  // not a track level's state; the time limit ends a run stuck here
    }
    return !done_;
}

void AutoPlayer::NewScene(double now) {
    // The input system keeps a held finger across loads; start every scene with it lifted.
    Lift();
    scene_ = SceneView{};
    scene_.handle = SceneManager::GetActiveScene().handle;
    scene_.start = now;
    reader_.Reset();
    busyUntil_ = 0.0;
}

void AutoPlayer::Scan(double now) {
    scene_.lastScan = now;
    scene_.named.clear();
    scene_.cages.clear();
    const TypeInfo* cageType = Registry::Get().Find("CageTutorial");
    const TypeInfo* steeringType = Registry::Get().Find("InputController");
    const TypeInfo* insectType = Registry::Get().Find("CharacterController");
    Engine::Get().ForEachObject(
        [&](GameObject* go) {
            for (const char* name : kBotButtonNames) {
                if (go->name == name) scene_.named[name].push_back(go);
            }
            if (go->name == "BuyButton" && go->parent())
                scene_.named[go->parent()->name + "/BuyButton"].push_back(go);
            for (const auto& owned : go->components()) {
                const TypeInfo* type = &owned->type();
                if (cageType && type == cageType) scene_.cages.push_back(owned.get());
                if (insectType && type == insectType && !scene_.insect) {
                    scene_.insect =
                        static_cast<CharacterController3::CharacterController*>(owned.get());
                }
                if (steeringType && type == steeringType && !scene_.steering) {
                    scene_.steering =
                        static_cast<CharacterController3::InputController*>(owned.get());
                }
            }
        },
        true);
}

void AutoPlayer::Finish(const std::string& failure) {
    Lift();
    done_ = true;
    failure_ = failure;
}

void AutoPlayer::Home(double now) {
    if (now - scene_.start < kBotHomeWaitSeconds) return;
    if (inLizard_)
        scene_.buyGivenUp = {{"CharacterUpgrade/BuyButton", true},
                             {"SpeedUpgrade/BuyButton", true}};  // coins are for the track
    // What the last buy tap did: a refused purchase (the last form, the top speed) leaves the
    // balance alone, and that button is not pressed again this visit.
    for (const char* panel : kBotUpgradePanels) {
        std::string key = std::string(panel) + "/BuyButton";
        auto it = scene_.coinsBeforeBuy.find(key);
        if (it == scene_.coinsBeforeBuy.end()) continue;
        if (CoinsManager::Coins() < it->second) {
            ++purchases_;
            ++purchasesThisLevel_;
        } else {
            scene_.buyGivenUp[key] = true;
        }
        scene_.coinsBeforeBuy.erase(it);
    }
    for (const char* panel : kBotUpgradePanels) {
        std::string key = std::string(panel) + "/BuyButton";
        if (scene_.buyGivenUp[key]) continue;
        GameObject* buy = Visible(key);
        Vector2 at;
        std::string why;
        if (!buy || !Pressable(*buy, at, why)) continue;
        scene_.coinsBeforeBuy[key] = CoinsManager::Coins();
        Tap(at, now);
        return;
    }

    // A lesson on the home screen ends with its resume button, which also starts play.
    if (TapIfPressable(Visible("ResumeButton"), now)) return;

    if (scene_.playTappedAt >= 0.0 && now - scene_.playTappedAt < 2.0) return;
    GameObject* tap = Visible("TapToPlay");
    Vector2 at;
    std::string why = "hidden";
    if (tap && Pressable(*tap, at, why)) {
        Tap(at, now);
        scene_.playTappedAt = now;
        return;
    }
    if (scene_.named.count("TapToPlay")) {
        // Hidden or covered for now: a loading cover lifts, a lesson ends.
        if (now - scene_.start < kBotNoButtonSeconds) return;
        Note("TapToPlay cannot be pressed (" + why + "); asking for Gameplay directly");
    } else {
        if (now - scene_.start < 1.0) return;
        Note("no TapToPlay button in the scene; asking for Gameplay directly");
    }
    GameController::changeGameState.Invoke(GameState::Gameplay);
    scene_.playTappedAt = now;
}

void AutoPlayer::Play(double now) {
    // A death hides the form for its last moments before the fail screen: only a wrong form
    // that stays while play goes on is a fault.
    const std::string wrong = WrongFormShown();
    if (wrong.empty()) {
        scene_.wrongFormSince = -1.0;
    } else if (scene_.wrongFormSince < 0.0) {
        scene_.wrongFormSince = now;
    } else if (now - scene_.wrongFormSince > kBotWrongFormSeconds) {
        Finish(wrong);
        return;
    }
    if (GameObject* resume = Visible("ResumeButton")) {
        if (TapIfPressable(resume, now)) return;
    }
    if (HoldForLesson()) return;
    if (Shoot(now)) return;
    Steer();
}

std::string AutoPlayer::WrongFormShown() const {
    // What the player sees must be the stage the game keeps: an insect that shows no form, or
    // another stage's, plays on unnoticed by every outcome check.
    CharacterController3::CharacterController* insect = scene_.insect.get();
    if (!insect || !insect->isActiveAndEnabled() || insect->currentLevelCount < 1) return "";
    const int stage = insect->currentLevelCount;
    for (const auto& entry : insect->insects) {
        GameObject* model = entry.insect.get();
        if (!model) continue;
        const bool shown = model->activeSelf();
        if (shown != (entry.level == stage)) {
            return "stage " + std::to_string(stage) + " plays with form '" + model->name +
                   "' (stage " + std::to_string(entry.level) + ") " + (shown ? "shown" : "hidden");
        }
        if (shown && insect->currentInsect.get() != model)
            return "stage " + std::to_string(stage) + " shows a form the insect does not steer";
    }
    return "";
}

bool AutoPlayer::Shoot(double now) {
    CharacterController3::CharacterController* insect = scene_.insect.get();
    if (!insect || insect->behaviours.size() < 2 || !insect->behaviours[1] ||
        !insect->behaviours[1]->CanControl())
        return false;
    if (!insect->isActiveAndEnabled()) return true;  // struck back: the attempt is ending
    if (lastShot_ >= 0.0 && now - lastShot_ < kBotShotSeconds) return true;
    Vector2 at;
    if (!DragPoint(Screen::width() * 0.5f, at))
        at = Vector2(Screen::width() * 0.5f, Screen::height() * 0.3f);
    Tap(at, now);
    lastShot_ = now;
    return true;
}

void AutoPlayer::LizardOutcome(bool won, double now) {
    if (!scene_.outcomeReported) {
        Lift();
        scene_.outcomeReported = true;
        ++lizardAttempts_;
        if (won) lizardWon_ = true;
        char line[200];
        std::snprintf(
            line, sizeof line, "lizard attempt %d: %s, health %.0f%%, stage %d, coins %d, %.1f s",
            lizardAttempts_, won ? "won" : "lost",
            PlayerPrefs::GetFloat("CurrentHealtBarState", 1.f) * 100.f,
            PlayerPrefs::GetInt("EnemyAttackState", 0), CoinsManager::Coins(), now - scene_.start);
        out_ << line << "\n";
    }
    if (!won && lizardAttempts_ >= options_.lizardAttemptLimit) {
        Finish("the lizard still stands after " + std::to_string(lizardAttempts_) + " attempts");
        return;
    }
    // Won: back to the track (or the run is over); lost: try again.
    const char* button = won ? "NextButton" : "NoThanks";
    GameObject* target = Visible(button);
    Vector2 at;
    std::string why;
    const bool ready = target && Pressable(*target, at, why);
    // A run for the lizard ends when it falls; any other run (a scenario's step) when the
    // attempt's screen is up.
    if ((won || !options_.lizard) && (ready || now - scene_.stateSince > kBotNoButtonSeconds)) {
        Finish("");
        return;
    }
    if (scene_.continueTappedAt >= 0.0 && now - scene_.continueTappedAt < 3.0) return;
    if (ready) {
        Tap(at, now);
        scene_.continueTappedAt = now;
        return;
    }
    if (now - scene_.stateSince < kBotNoButtonSeconds) return;
    Note(std::string("no ") + button + " to press in the lizard scene; loading as it would");
    SceneManager::LoadScene(won ? gameScene_ : std::string(kBotLizardScene));
    scene_.continueTappedAt = now;
}

bool AutoPlayer::HoldForLesson() {
    bool lesson = false;
    for (const Ref<Component>& ref : scene_.cages) {
        Component* cage = ref.get();
        if (!cage || !cage->enabled() || !cage->gameObject()->activeInHierarchy()) continue;
        if (SceneFields::Bool(*cage, "iscage").value_or(false)) lesson = true;
    }
    if (!lesson) {
        scene_.cageHeld = false;
        return false;
    }
    if (scene_.cageHeld && fingerDown_) return false;  // held: steer on without lifting
    scene_.cageHeld = false;
    // The lesson moves the insect while a touch lasts, counted from when it begins: a finger
    // already down is lifted and put down again.
    if (fingerDown_) {
        Lift();
        return true;
    }
    Vector2 at;
    if (DragPoint(Screen::width() * 0.5f, at)) {
        BotFeed().PointerDown(at);
        fingerDown_ = true;
        finger_ = at;
        scene_.cageHeld = true;
    }
    return true;
}

void AutoPlayer::Steer() {
    CharacterController3::InputController* steering = scene_.steering.get();
    SteeringSnapshot s;
    if (!steering)
        Note("no steering area (InputController) in the scene; the insect runs straight");
    // Through the hold-to-move lesson the finger stays down whatever the steering wants.
    const bool hold = scene_.cageHeld;
    if (!steering || !reader_.Read(s) || s.maxX - s.minX < 1e-3f) {
        // Nothing to steer: the insect is pinned or not under the swerve's control.
        if (!hold) Lift();
        return;
    }
    SteeringPlan previous = scene_.planned
                                ? scene_.plan.Aged(static_cast<float>(now_ - scene_.plannedAt))
                                : SteeringPlan::Hold(s.x);
    scene_.plan = planner_.Choose(s, previous);
    scene_.plannedAt = now_;
    scene_.planned = true;
    scene_.target = scene_.plan.heading();
    float axis = SteeringPlanner::AxisToward(s.x, scene_.target, kBotAxisLimit);
    const float width = static_cast<float>(Screen::width());
    const float span = steering->H_Res > 0.f ? steering->H_Res : width;

    if (fingerDown_ && !steering->IsInside && !hold) Lift();  // the press landed elsewhere
    if (!fingerDown_) {
        if (axis == 0.f) return;
        // Down on the side the finger will move away from, so a long swerve has room.
        Vector2 at;
        if (!DragPoint(axis > 0.f ? width * 0.1f : width * 0.9f, at)) {
            Note("the steering area is covered where the finger would go down");
            return;
        }
        BotFeed().PointerDown(at);
        fingerDown_ = true;
        finger_ = at;
        return;
    }
    // The controller reads the finger's lead over an anchor that trails it; lead by the axis.
    float want = steering->Ini_Pos.x + axis * span;
    if (hold) want = std::clamp(want, width * kBotEdge, width * (1.f - kBotEdge));
    if (want < width * kBotEdge || want > width * (1.f - kBotEdge)) {
        Lift();  // out of room: put the finger down again on the far side next frame
        return;
    }
    finger_.x = want;
    BotFeed().PointerMove(finger_);
}

void AutoPlayer::Complete(double now) {
    if (inLizard_) {
        LizardOutcome(true, now);
        return;
    }
    if (!scene_.outcomeReported) {
        Lift();
        scene_.outcomeReported = true;
        ++completed_;
        Report("complete", "", now);
    }
    // The rating question pauses the game over the complete screen: a happy player gives it
    // five stars and rates, one tap at a time.
    if (auto* rating = FindObjectOfType<NativeAndroidRateDialogListener>()) {
        if (scene_.continueTappedAt >= 0.0 && now - scene_.continueTappedAt < 0.5) return;
        Button* rate = rating->rateButton.get();
        Image* star = rating->stars.empty() ? nullptr : rating->stars.back().get();
        GameObject* target = rate && rate->interactable ? rate->gameObject()
                             : star                     ? star->gameObject()
                                                        : nullptr;
        if (TapIfPressable(target, now)) {
            scene_.continueTappedAt = now;
        } else {
            Note("the rating dialog cannot be answered; closing it as its later button would");
            rating->OnLaterClicked();
        }
        return;
    }
    const bool wantLizard = options_.lizard && !lizardWon_;
    if (wantLizard) {
        // The lizard offer: the bonus first (its ad shows the play button), then play.
        for (const char* name : {"LetsPlayLizard", "LetsClaimButton"}) {
            if (scene_.continueTappedAt >= 0.0 && now - scene_.continueTappedAt < 1.0) return;
            if (TapIfPressable(Visible(name), now)) {
                scene_.continueTappedAt = now;
                return;
            }
        }
    }
    GameObject* next = nullptr;
    for (const char* name : kBotContinueNames) {
        if (wantLizard && std::string_view(name) == "NoThanksLizard") continue;
        GameObject* candidate = Visible(name);
        Vector2 at;
        std::string why;
        if (candidate && Pressable(*candidate, at, why)) {
            next = candidate;
            break;
        }
    }
    if (wantLizard && completed_ >= options_.levels + 12) {
        Finish("no lizard offer after " + std::to_string(completed_) + " levels");
        return;
    }
    if (completed_ >= options_.levels && !wantLizard) {
        // Let the completion screen play out, so what it stores is stored, then stop.
        if (next || now - scene_.stateSince > kBotNoButtonSeconds) Finish("");
        return;
    }
    if (scene_.continueTappedAt >= 0.0 && now - scene_.continueTappedAt < 3.0) return;
    if (TapIfPressable(next, now)) {
        scene_.continueTappedAt = now;
        return;
    }
    if (now - scene_.stateSince < kBotNoButtonSeconds) return;
    Note("no NextButton to press; reloading the scene as the button would");
    if (auto* loader = FindObjectOfType<SceneLoad>()) {
        loader->ReloadScene();
    } else {
        SceneManager::LoadScene(SceneManager::GetActiveScene().name);
    }
    scene_.continueTappedAt = now;
}

void AutoPlayer::Fail(double now) {
    if (!scene_.outcomeReported) {
        Lift();
        scene_.outcomeReported = true;
    }
    const bool revive = options_.revive == ReviveChoice::Watch &&
                        revivesThisLevel_ < options_.revivesPerLevel &&
                        scene_.reviveTaps < kBotReviveTaps;
    if (revive) {
        if (scene_.reviveTappedAt >= 0.0 && now - scene_.reviveTappedAt < kBotAdPatienceSeconds)
            return;  // the rewarded ad loads and plays
        bool tapped = TapIfPressable(Visible("ReviveButton"), now);
        if (!tapped && now - scene_.stateSince >= kBotNoButtonSeconds) {
            Note("no ReviveButton to press; asking the insect to revive as the button would");
            if (auto* insect = BotInsect()) insect->Revive();
            tapped = true;
        }
        if (!tapped) return;
        if (scene_.reviveTaps == 0) {
            ++revivesThisLevel_;
            Report("fail", "revive", now);
        }
        ++scene_.reviveTaps;
        scene_.reviveTappedAt = now;
        return;
    }
    if (scene_.continueTappedAt >= 0.0 && now - scene_.continueTappedAt < 3.0) return;
    bool tapped = TapIfPressable(Visible("NoThanks"), now);
    if (!tapped && now - scene_.stateSince >= kBotNoButtonSeconds) {
        Note("no NoThanks button to press; reloading the scene as the button would");
        if (auto* loader = FindObjectOfType<SceneLoad>()) {
            loader->ReloadScene();
        } else {
            SceneManager::LoadScene(SceneManager::GetActiveScene().name);
        }
        tapped = true;
    }
    if (!tapped) return;
    if (scene_.continueTappedAt < 0.0)
        Report("fail", scene_.reviveTaps > 0 ? "the revive was not paid; retry" : "retry", now);
    scene_.continueTappedAt = now;
}

GameObject* AutoPlayer::Visible(const std::string& name) const {
    auto it = scene_.named.find(name);
    if (it == scene_.named.end()) return nullptr;
    for (const Ref<GameObject>& ref : it->second) {
        GameObject* go = ref.get();
        if (go && go->activeInHierarchy()) return go;
    }
    return nullptr;
}

bool AutoPlayer::Pressable(GameObject& target, Vector2& at, std::string& why) const {
    if (!target.activeInHierarchy()) {
        why = "hidden";
        return false;
    }
    auto* rect = target.GetComponent<RectTransform>();
    if (!rect) {
        why = "no rectangle";
        return false;
    }
    at = rect->worldCenter();
    GameObject* hit = EventSystem::Instance().Raycast(at);
    if (!hit) {
        why = "nothing to hit at its centre";
        return false;
    }
    if (hit != &target && !hit->transform()->IsChildOf(target.transform())) {
        why = "covered by " + hit->Path();
        return false;
    }
    if (auto* selectable = target.GetComponent<Selectable>();
        selectable && !selectable->IsInteractable()) {
        why = "not interactable";
        return false;
    }
    return true;
}

bool AutoPlayer::TapIfPressable(GameObject* target, double now) {
    if (!target) return false;
    Vector2 at;
    std::string why;
    if (!Pressable(*target, at, why)) return false;
    Tap(at, now);
    return true;
}

void AutoPlayer::Tap(Vector2 at, double now) {
    // The feed spreads an up, a down and an up over three frames, as a quick finger reads.
    Lift();
    BotFeed().PointerDown(at);
    BotFeed().PointerUp(at);
    finger_ = at;
    busyUntil_ = now + 3 * kBotFrame + kBotTapSeconds;
}

bool AutoPlayer::DragPoint(float preferredX, Vector2& at) {
    CharacterController3::InputController* steering = scene_.steering.get();
    if (!steering) return false;
    GameObject* area = steering->gameObject();
    const float height = static_cast<float>(Screen::height());
    auto hitsArea = [&](Vector2 p) {
        GameObject* hit = EventSystem::Instance().Raycast(p);
        return hit && (hit == area || hit->transform()->IsChildOf(area->transform()));
    };
    // The row that took the last press usually takes the next one too.
    if (scene_.dragRow > 0.f && hitsArea(Vector2(preferredX, scene_.dragRow))) {
        at = Vector2(preferredX, scene_.dragRow);
        return true;
    }
    for (float row : {0.3f, 0.4f, 0.2f, 0.5f, 0.6f}) {
        Vector2 p(preferredX, height * row);
        if (hitsArea(p)) {
            scene_.dragRow = p.y;
            at = p;
            return true;
        }
    }
    return false;
}

void AutoPlayer::Lift() {
    if (!fingerDown_) return;
    BotFeed().PointerUp(finger_);
    fingerDown_ = false;
}

void AutoPlayer::Report(const std::string& outcome, const std::string& detail, double now) {
    auto* insect = BotInsect();
    char line[200];
    std::snprintf(line, sizeof line, "level %d: %s, stage %d, coins %d, %.1f s", level_,
                  outcome.c_str(), insect ? insect->currentLevelCount : 0, CoinsManager::Coins(),
                  now - levelStart_);
    out_ << line;
    if (!detail.empty()) out_ << " (" << detail << ")";
    if (purchasesThisLevel_ > 0) {
        out_ << ", bought " << purchasesThisLevel_
             << (purchasesThisLevel_ == 1 ? " upgrade" : " upgrades");
        purchasesThisLevel_ = 0;
    }
    out_ << "\n";
}

void AutoPlayer::Note(const std::string& once) {
    for (const std::string& n : notes_) {
        if (n == once) return;
    }
    notes_.push_back(once);
    out_ << "note: " << once << "\n";
}
