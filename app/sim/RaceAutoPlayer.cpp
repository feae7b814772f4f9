/*
 * Drives the game through races by reading its state each frame and queueing touches on the input
 * feed. BeforeFrame first notices a scene change, then waits out ads and its own last tap, and
 * then hands over to Outside, which looks for the way into the race, or to Race, which follows the
 * race's state. While the race runs, the track is scanned once into a list of things on the path,
 * ChooseLane scores the lanes against that list, and Steer turns the chosen lane into a finger
 * position. Race, retry and win counts outlive a scene change; the rest of the race state is reset
 * by it.
 */
#include "app/sim/RaceAutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplinePath.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameController.h"
#include "game/flow/UIManager.h"
#include "game/player/InputController.h"
#include "game/race/AIUpdateText.h"
#include "game/race/GameManager.h"
#include "game/race/PathFollower1.h"
#include "game/race/PlayerPowerRace.h"
#include "game/race/PlayerUpdateText.h"
#include "game/race/RaceBooster.h"
#include "game/race/RaceGameController.h"
#include "game/race/RaceHurdle.h"
#include "game/race/RaceLevelsManager.h"
#include "game/race/RacePlayer.h"
#include "game/race/RacePlayerControler.h"
#include "game/race/RaceSkull.h"
#include "platform/ads/AdSimulationSystem.h"

namespace {

constexpr double kRaceBotFrame = 1.0 / 60.0;
constexpr double kRaceBotSettle = 0.5;      // a fresh scene shows its first panel
constexpr double kRaceBotTapSeconds = 0.3;  // a tap plays out
constexpr double kRaceBotNoButton = 20.0;   // a button that never shows: do what it does
// Lanes are tried from -5.6 to 5.6 in steps of 0.2, which makes 57 candidates.
constexpr float kRaceBotReach = 5.6f;       // of the six the racer may slide, with a margin
constexpr float kRaceBotLaneStep = 0.2f;
constexpr float kRaceBotRacerHalf = 0.7f;  // half the racer's width, rounded up
constexpr float kRaceBotMargin = 0.45f;
constexpr float kRaceBotGain = 16.f;  // per second: how fast the racer closes on its lane
constexpr float kRaceBotAxisLimit = 0.2f;

const char* const kRaceBotGameRaceButton = "/MainCanvas/HomePanel/RaceButton";
const char* const kRaceBotStart = "/RaceCanvas/HomeRacePanel/StartButton";
const char* const kRaceBotNext = "/RaceCanvas/RaceCompletePanel/NextRaceButton";
const char* const kRaceBotRetry = "/RaceCanvas/RaceFailPanel/RetryButton";

InputFeed& RaceBotFeed() {
    return InputSystem::Instance().feed();
}

// A button counts as pressable when a raycast at its centre hits the button itself or one of its
// children, so a panel lying over it makes this false. A target without a Selectable passes on the
// raycast alone. On false, the content of `at` must not be used.
bool RaceBotPressable(GameObject& target, Vector2& at) {
    if (!target.activeInHierarchy()) return false;
    auto* rect = target.GetComponent<RectTransform>();
    if (!rect) return false;
    at = rect->worldCenter();
    GameObject* hit = EventSystem::Instance().Raycast(at);
    if (!hit || (hit != &target && !hit->transform()->IsChildOf(target.transform()))) return false;
    auto* selectable = target.GetComponent<Selectable>();
    return !selectable || selectable->IsInteractable();
}

// Where a world point lies on a path: distance along it and offset to its right.
void RaceBotProject(const SplinePath& path, const Vector3& world, float& along, float& lateral) {
    along = path.GetClosestDistanceAlongPath(world);
    const Vector3 p = path.GetPointAtDistance(along, EndOfPathInstruction::Stop);
    const Vector3 right =
        path.GetRotationAtDistance(along, EndOfPathInstruction::Stop) * Vector3(1.f, 0.f, 0.f);
    const Vector3 d = world - p;
    // Height is left out of the offset. With the path point at (0, 0, 10) and right (1, 0, 0), a
    // thing at (2, 5, 10) gets a lateral of 2.
    lateral = d.x * right.x + d.z * right.z;
}

}  // namespace

RaceAutoPlayer::RaceAutoPlayer(Options options, std::ostream& out) : options_(options), out_(out) {}

// The order matters: the scene check comes before the waits, so a new scene clears a busyUntil_
// left over from the old one. An empty changeGameStateRace is taken to mean that no race is up.
bool RaceAutoPlayer::BeforeFrame(double now) {
    if (done_) return false;
    Scene& active = SceneManager::GetActiveScene();
    if (active.handle != sceneHandle_) NewScene(now);
    if (AdSimulationSystem::Instance().fullScreenCount() > 0) return true;  // an ad plays out
    if (now < busyUntil_) return true;
    if (RaceGameController::changeGameStateRace.Empty()) {
        Outside(now);
    } else {
        // Refreshed on each frame that reaches the race, so sceneTimeLimit measures the current
        // stay outside and not the sum of them all.
        outsideSince_ = now;
        Race(now);
    }
    return !done_;
}

// Forgets what belonged to the old scene. raceNo_, raceNoSince_, retries_ and lastTap_ are left
// alone on purpose: a retry that loads a scene must still count against the same race and its time
// limit. The finger is lifted first, so no press is carried into the new scene.
void RaceAutoPlayer::NewScene(double now) {
    Lift();
    sceneHandle_ = SceneManager::GetActiveScene().handle;
    sceneStart_ = now;
    busyUntil_ = 0.0;
    scanned_ = false;
    things_.clear();
    seen_ = GameStateRace::HomeRace;
    stateSince_ = now;
    raceStart_ = -1.0;
    place_ = 0;
    livePlace_ = 0;
    reported_ = false;
}

void RaceAutoPlayer::Outside(double now) {
    if (now - outsideSince_ > options_.sceneTimeLimit) {
        Finish("stuck in scene \"" + SceneManager::GetActiveScene().name + "\" for " +
               std::to_string(static_cast<int>(options_.sceneTimeLimit)) +
               " simulated seconds without reaching the race");
        return;
    }
    // The game scene: its home panel's race button, once the start-up covers lifted.
    if (GameController::changeGameState.Empty() || GameController::gameState != GameState::Home)
        return;
    // The 2 second gap after a tap gives the scene change time to happen before the button is
    // tried again.
    if (now - sceneStart_ < kRaceBotSettle || now - lastTap_ < 2.0) return;
    if (TapIfPressable(FindVisible(kRaceBotGameRaceButton), now)) return;
    // After 20 seconds in the scene the button's handler is called directly, so a covered button
    // does not stall the run. Setting lastTap_ spaces out repeats of this too.
    if (now - sceneStart_ > kRaceBotNoButton) {
        if (UIManager* ui = UIManager::instance.get()) {
            Report("note: the race button cannot be pressed; opening the race as it would");
            ui->OnClickRaceScene();
            lastTap_ = now;
        }
    }
}

void RaceAutoPlayer::Race(double now) {
    if (now - sceneStart_ < kRaceBotSettle) return;
    const int stored = RaceLevelsManager::CurrentRaceLevel();
    // The race number moves on only in HomeRace, because by the complete screen the stored level
    // already counts the race just won. With 4 stored at the start this is race 5; after the win 5
    // is stored, and the report prints that value as it is.
    if (stored + 1 != raceNo_ && RaceGameController::gameStateRace == GameStateRace::HomeRace) {
        raceNo_ = stored + 1;
        raceNoSince_ = now;
        retries_ = 0;
    }
    // raceNoSince_ is set when the number changes, not on a retry, so this limit covers all the
    // attempts at one race together.
    if (now - raceNoSince_ > options_.raceTimeLimit) {
        Finish("race " + std::to_string(raceNo_) + " did not finish within " +
               std::to_string(static_cast<int>(options_.raceTimeLimit)) + " simulated seconds");
        return;
    }
    const GameStateRace state = RaceGameController::gameStateRace;
    // Runs once per state change. stateSince_ starts the wait for that state's button, and the end
    // time and live place are captured here, before the result panel appears and time moves on.
    if (state != seen_) {
        seen_ = state;
        stateSince_ = now;
        if (state == GameStateRace::CompleteRace || state == GameStateRace::FailRace) {
            Lift();
            raceEnd_ = now;
            if (AIUpdateText* tracker = AIUpdateText::Instance.get();
                tracker && !tracker->places().empty())
                livePlace_ = tracker->places()[0];
        }
    }
    switch (state) {
        case GameStateRace::HomeRace:
            if (now - lastTap_ < 2.0) return;
            // The race clock starts at the tap, so the reported time includes any delay between
            // the tap and the gameplay state.
            if (TapIfPressable(FindVisible(kRaceBotStart), now)) {
                raceStart_ = now;
                return;
            }
            if (now - stateSince_ > kRaceBotNoButton) {
                Report("note: the start button cannot be pressed; starting as it would");
                if (GameManager* m = GameManager::Instance.get()) m->TapToStart();
                raceStart_ = now;
                lastTap_ = now;
            }
            return;
        case GameStateRace::GameplayRace:
            // Covers a race that began without the bot's tap, leaving raceStart_ at -1.
            if (raceStart_ < 0.0) raceStart_ = now;
            if (!scanned_) ScanTrack();
            NotePodium();
            Steer();
            return;
        case GameStateRace::CompleteRace: {
            NotePodium();
            GameObject* next = FindVisible(kRaceBotNext);
            // The win is reported once, when the next button shows or after 20 seconds without it.
            // Waiting also gives NotePodium more frames to find the player's place.
            if (!reported_ && (next || now - stateSince_ > kRaceBotNoButton)) {
                reported_ = true;
                ++won_;
                if (RaceLevelsManager* levels = RaceLevelsManager::Instance.get())
                    layouts_.push_back(RaceLevelsManager::LayoutFor(
                        stored - 1, static_cast<int>(levels->levels.size())));
                char line[160];
                // The podium place is preferred; the live place stands in when the podium was
                // never noted. With no start time the duration comes out as 0, since raceEnd_ and
                // stateSince_ were set in the same frame.
                std::snprintf(line, sizeof line, "race %d: place %d, %.1f s", stored,
                              place_ > 0 ? place_ : livePlace_,
                              raceEnd_ - (raceStart_ >= 0.0 ? raceStart_ : stateSince_));
                Report(line);
                // An empty failure text means success. The run ends here without pressing the next
                // button.
                if (won_ >= options_.races) {
                    Finish("");
                    return;
                }
            }
            // Leaving the panel waits until the win is reported, because the scene change clears
            // the race's data. A null `next` fails the tap, and after 20 seconds LoadNext is
            // called directly.
            if (reported_ && now - lastTap_ > 2.0) {
                if (TapIfPressable(next, now)) return;
                if (now - stateSince_ > kRaceBotNoButton) {
                    if (RaceLevelsManager* levels = RaceLevelsManager::Instance.get()) {
                        levels->LoadNext();
                        lastTap_ = now;
                    }
                }
            }
            return;
        }
        case GameStateRace::FailRace: {
            GameObject* retry = FindVisible(kRaceBotRetry);
            if (!reported_ && (retry || now - stateSince_ > kRaceBotNoButton)) {
                reported_ = true;
                ++knockOuts_;
                ++retries_;
                char line[160];
                std::snprintf(line, sizeof line, "race %d: knocked out, %.1f s (try again)",
                              raceNo_, raceEnd_ - (raceStart_ >= 0.0 ? raceStart_ : stateSince_));
                Report(line);
                // The first attempt is not a retry: with retriesPerRace at 5, the sixth knock-out
                // ends the run and is reported as lost 6 times.
                if (retries_ > options_.retriesPerRace) {
                    Finish("race " + std::to_string(raceNo_) + " lost " + std::to_string(retries_) +
                           " times");
                    return;
                }
            }
            if (reported_ && now - lastTap_ > 2.0) {
                if (TapIfPressable(retry, now)) return;
                if (now - stateSince_ > kRaceBotNoButton) {
                    if (GameManager* m = GameManager::Instance.get()) m->Restart();
                    lastTap_ = now;
                }
            }
            return;
        }
        default:
            return;
    }
}

// Records where the things on the track lie, measured along the player's own path. ChooseLane
// compares these numbers with the racer's distance and side offset, so both must refer to the same
// path. Positions are taken once per scene, while whether a thing is still active is checked live.
void RaceAutoPlayer::ScanTrack() {
    // Set before the path lookup, so a missing path is noted once and not on every frame. The list
    // then stays empty and ChooseLane picks the lane nearest the racer.
    scanned_ = true;
    things_.clear();
    AIUpdateText* tracker = AIUpdateText::Instance.get();
    GameObject* runner = tracker ? tracker->racePlayer.get() : nullptr;
    PathFollower1* mover = runner ? runner->GetComponent<PathFollower1>() : nullptr;
    SplinePath* path = mover ? mover->path.get() : nullptr;
    if (!path) {
        Report("note: the player's runner has no path; the racer runs straight");
        return;
    }
    auto add = [&](Kind kind, Component& c, GameObject* visible) {
        Thing t;
        t.kind = kind;
        t.object = c.gameObject();
        Collider* collider = c.gameObject()->GetComponent<Collider>();
        t.collider = collider;
        t.visible = visible ? visible : c.gameObject();
        Vector3 centre = c.transform()->position();
        // Half width used when the object has neither a box nor a sphere collider.
        float half = 0.6f;
        if (auto* box = c.gameObject()->GetComponent<BoxCollider>()) {
            const Vector3 scale = c.transform()->lossyScale();
            // A box 4 wide at scale 0.5 gives a half width of 1. fabs keeps it positive under a
            // mirrored scale.
            half = 0.5f * std::fabs(box->size.x * scale.x);
            centre = c.transform()->TransformPoint(box->center);
        } else if (auto* sphere = c.gameObject()->GetComponent<SphereCollider>()) {
            half = sphere->radius * std::fabs(c.transform()->lossyScale().x);
        }
        RaceBotProject(*path, centre, t.along, t.lateral);
        t.halfWidth = half;
        things_.push_back(t);
    };
    for (RaceHurdle* h : FindObjectsOfType<RaceHurdle>())
        add(Kind::Hurdle, *h, nullptr);
    for (RaceBooster* b : FindObjectsOfType<RaceBooster>())
        add(Kind::Booster, *b, b->receBoster.get());
    for (RaceSkull* s : FindObjectsOfType<RaceSkull>())
        add(Kind::Skull, *s, nullptr);
    for (PlayerPowerRace* p : FindObjectsOfType<PlayerPowerRace>())
        add(Kind::PowerUp, *p, p->playerPowerTool.get());
}

// Returns the lane with the lowest cost, where `x` is the racer's side offset, `s` its distance
// along the path and `speed` its forward speed. Moving costs a little, hurdles cost a lot, and
// pads and skulls lower the cost. The weights are set apart so that no single pad or skull can
// outweigh a hurdle.
float RaceAutoPlayer::ChooseLane(float x, float s, float speed) const {
    // The look-ahead grows with speed: at 20 it is 38 units. Speeds below 10 count as 10, so a
    // slow racer still looks 22 ahead.
    const float ahead = std::max(speed, 10.f) * 1.6f + 6.f;
    const float reach = kRaceBotRacerHalf + kRaceBotMargin;
    float best = x, bestCost = 1e30f;
    for (float lane = -kRaceBotReach; lane <= kRaceBotReach + 1e-3f; lane += kRaceBotLaneStep) {
        float cost = std::fabs(lane - x) * 0.5f;
        for (const Thing& t : things_) {
            const float ds = t.along - s;
            // Things up to 1.5 units behind still count, so the racer does not swing into a block
            // it is just passing.
            if (ds < -1.5f || ds > ahead) continue;
            GameObject* go = t.object.get();
            if (!go || !go->activeInHierarchy()) continue;
            const float closeness = 1.f + (ahead - std::max(ds, 0.f)) / ahead;  // 1 .. 2
            const float gap = std::fabs(lane - t.lateral);
            switch (t.kind) {
                case Kind::Hurdle: {
                    Collider* c = t.collider.get();
                    // This break leaves the switch, not the loop: a hurdle with its collider off
                    // adds nothing, and the next thing is still scored.
                    if (c && !c->enabled()) break;
                    // The racer's half width and the margin add 1.15 to the block's own. A block
                    // with half width 1 therefore makes each lane closer than 2.15 to its centre
                    // cost 1000 to 2000.
                    if (gap < t.halfWidth + reach) cost += 1000.f * closeness;
                    // Close ahead, the racer cannot cross the block on its way to the lane.
                    const float lo = std::min(lane, x), hi = std::max(lane, x);
                    const float touch = kRaceBotRacerHalf + 0.1f;
                    // Tests the whole stretch between the racer and the lane, not just the lane.
                    // At speed 20 it applies to blocks less than 11 units ahead: with the racer at
                    // -3 and a block around 0, a lane at 3 is ruled out although the lane itself
                    // is free. If the racer is already in line with the block, every lane gets
                    // this cost and the other terms decide.
                    if (ds < speed * 0.45f + 2.f && hi > t.lateral - t.halfWidth - touch &&
                        lo < t.lateral + t.halfWidth + touch)
                        cost += 100000.f;
                    break;
                }
                case Kind::Booster: {
                    GameObject* v = t.visible.get();
                    if (v && !v->activeInHierarchy()) break;
                    // The racer's centre must pass well inside the pad, within 60 percent of its
                    // half width, for the bonus of 40 to 80.
                    if (gap < t.halfWidth * 0.6f) cost -= 40.f * closeness;
                    break;
                }
                case Kind::Skull:
                    if (go->activeSelf() && gap < t.halfWidth + 0.3f) cost -= 8.f * closeness;
                    break;
                case Kind::PowerUp: {
                    GameObject* v = t.visible.get();
                    // Costs 300 to 600, less than a hurdle, so the racer takes the power-up if the
                    // alternative is hitting a block.
                    if (v && v->activeInHierarchy() && gap < t.halfWidth + reach)
                        cost += 300.f * closeness;
                    break;
                }
            }
        }
        // A lane has to be better by more than 0.001, so on a tie the earlier one, further to the
        // negative side, is kept and rounding noise does not decide.
        if (cost < bestCost - 1e-3f) {
            bestCost = cost;
            best = lane;
        }
    }
    return best;
}

// Works over several frames: the first call that needs to move presses the finger, the next ones
// wait until the steering area has taken the press, and from then on the finger is moved. If the
// racer or the steering area is missing, the finger is lifted.
void RaceAutoPlayer::Steer() {
    RacePlayerControler* steering = RacePlayerControler::instance.get();
    Transform* model = steering ? steering->Child.get() : nullptr;
    PathFollower1* mover =
        steering ? steering->gameObject()->GetComponent<PathFollower1>() : nullptr;
    auto* area = FindObjectOfType<CharacterController3::InputController>();
    if (!model || !mover || !area) {
        Lift();
        return;
    }
    const float x = model->localPosition().x;
    const float target = ChooseLane(x, mover->distanceTravelled, mover->currentSpeed);
    // The push shrinks with the distance left, so the racer eases into the lane. The clamp limits
    // it to a fifth of the span either way.
    const float axis = std::clamp((target - x) * kRaceBotGain / RacePlayerControler::kSideSpeed,
                                  -kRaceBotAxisLimit, kRaceBotAxisLimit);
    const float width = static_cast<float>(Screen::width());
    if (!fingerDown_) {
        // Near enough to the lane, no press is started. This does not apply once the finger is
        // down, when it stays down and goes on correcting.
        if (std::fabs(target - x) < 0.15f) return;
        finger_ = Vector2(width * 0.5f, Screen::height() * 0.6f);
        RaceBotFeed().PointerDown(finger_);
        fingerDown_ = true;
        return;
    }
    if (!area->IsInside) return;  // the press lands next frame
    const float span = area->H_Res > 0.f ? area->H_Res : width;
    // The position is an offset from where the press began, not from the last frame, so it does
    // not build up. With a start at 540, a span of 1080 and an axis of 0.2, the finger goes to
    // 756. The clamp keeps it on the screen.
    finger_.x = std::clamp(area->Ini_Pos.x + axis * span, 1.f, width - 1.f);
    RaceBotFeed().PointerMove(finger_);
}

void RaceAutoPlayer::NotePodium() {
    // The first place found is kept until the next scene, so the later calls from the complete
    // state cannot change it.
    if (place_ > 0) return;
    PlayerUpdateText* podium = FindObjectOfType<PlayerUpdateText>();
    if (!podium) return;
    for (size_t i = 0; i < podium->triggeredObjects.size(); ++i) {
        // The index in the podium's list is the finishing order, counted from zero: index 0
        // becomes place 1.
        if (RacePlayer::Above(podium->triggeredObjects[i].get())) {
            place_ = static_cast<int>(i) + 1;
            return;
        }
    }
}

// Returns true only if a tap was queued, and null counts as not pressable, so callers can pass
// FindVisible's result straight in. The steering finger is lifted first, because it shares the
// feed with the tap.
bool RaceAutoPlayer::TapIfPressable(GameObject* target, double now) {
    if (!target) return false;
    Vector2 at;
    if (!RaceBotPressable(*target, at)) return false;
    Lift();
    RaceBotFeed().PointerDown(at);
    RaceBotFeed().PointerUp(at);
    // Three frames plus 0.3 seconds, or 0.35 in all, during which BeforeFrame queues nothing more
    // unless the scene changes.
    busyUntil_ = now + 3 * kRaceBotFrame + kRaceBotTapSeconds;
    lastTap_ = now;
    return true;
}

// An inactive object is returned as null, so callers can treat null as "not showing yet".
GameObject* RaceAutoPlayer::FindVisible(const std::string& path) const {
    GameObject* go = GameObject::FindByPath(path);
    return go && go->activeInHierarchy() ? go : nullptr;
}

// Does nothing when no finger is down, so it can be called at any transition. The release goes out
// at the last position sent.
void RaceAutoPlayer::Lift() {
    if (!fingerDown_) return;
    RaceBotFeed().PointerUp(finger_);
    fingerDown_ = false;
}

void RaceAutoPlayer::Report(const std::string& line) {
    out_ << line << "\n";
}

// An empty text marks success, as succeeded() expects. Callers must return right after this, since
// it does not stop the frame's remaining work itself; BeforeFrame then reports false.
void RaceAutoPlayer::Finish(const std::string& failure) {
    Lift();
    done_ = true;
    failure_ = failure;
}
