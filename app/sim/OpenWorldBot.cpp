/*
 * Plays one open-world visit through the input feed, a phase at a time: press the entry button,
 * wait for the switch-over, roam and eat, then leave. BeforeFrame runs the current phase, and each
 * phase hands over by setting phase_ and restarting phaseSince_, the clock its time limits use.
 * While roaming, the bot picks the cheapest edible creature, follows a nav-mesh path to it and
 * bends away from bigger ones. Taps and the steering stick share one finger, so the stick is
 * lifted before a button is pressed. End closes the run from any phase.
 */
#include "app/sim/OpenWorldBot.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameController.h"
#include "game/interaction/Collectable.h"
#include "game/interaction/LevelFeedback.h"
#include "game/player/CharacterController.h"
#include "game/player/InsectID.h"
#include "game/player/InsectIdManager.h"

using CharacterController3::CharacterController;
using InteractSyetem::Collectable;

namespace {
// After a tap BeforeFrame does nothing for this long, giving the game time to react before the
// next decision.
constexpr double kOwBotTapSeconds = 0.1;
constexpr float kOwStickReach = 0.9f;   // of the base radius: a full push
constexpr float kOwThreatMargin = 7.f;  // keep bigger creatures this far
constexpr double kOwReplanSeconds = 0.25;
constexpr double kOwGoalPatience = 25.0;
// Counted from the start of roaming: until it has passed, finding nothing edible means waiting,
// not leaving.
constexpr double kOwRevealWait = 8.0;
// An offer panel must have been up for longer than this before No is tapped.
constexpr double kOwReadSeconds = 1.0;
// Large enough to outweigh ordinary distances: guarded prey 5 units away costs 1005 and loses to
// unguarded prey 60 units away.
constexpr float kOwGuardedCost =
    1000.f;  // an offer is read before it is answered  // the first visit shows the inhabitants 3.5
             // s in  // give up a creature that keeps slipping away

InputFeed& OwFeed() {
    return InputSystem::Instance().feed();
}

// A creature whose collider is disabled is neither prey nor threat, even while its object is still
// active; one without a collider counts as live.
bool OwLive(const Collectable* c) {
    if (!c || !c->gameObject()->activeInHierarchy()) return false;
    auto* col = c->GetComponent<Collider>();
    return !col || col->enabled();
}

// Distances and directions are taken on the ground plane, so a difference in height never makes a
// creature seem farther off.
Vector3 OwFlat(Vector3 v) {
    v.y = 0.f;
    return v;
}
}  // namespace

OpenWorldBot::OpenWorldBot(Options options, std::ostream& out) : options_(options), out_(out) {}

// Returns false from the very call in which the run ends, and on every later one; until then the
// caller keeps ticking the engine between calls.
bool OpenWorldBot::BeforeFrame(double now) {
    if (done_) return false;
    // A negative value means the clock has not started, so the first phase is timed from the first
    // call and not from zero.
    if (phaseSince_ < 0.0) phaseSince_ = now;
    // The phase clocks keep running during this pause.
    if (now < busyUntil_) return true;
    switch (phase_) {
        case Phase::Enter:
            Enter(now);
            break;
        case Phase::Arriving: {
            // The reference is checked anew on each frame because the insect can disappear while
            // the scenes switch.
            CharacterController* c = insect_.get();
            if (!c) {
                End("", "the insect went away during the switch-over");
                break;
            }
            if (c->openWorldCheck) {
                out_ << "open world: arrived at stage " << c->currentLevelCount << "\n";
                phase_ = Phase::Roam;
                // Restarting the clock here makes both the roaming limit and the reveal wait count
                // from arrival.
                phaseSince_ = now;
            } else if (now - phaseSince_ > options_.enterTimeLimit) {
                End("", "the open world did not open within the time limit");
            }
            break;
        }
        case Phase::Roam:
            Roam(now);
            break;
        case Phase::Leaving:
            // Gives the tap on the back button three seconds of ticks to take effect before the
            // run is closed with the ending chosen earlier.
            if (now - phaseSince_ > 3.0) End(ending_);
            break;
        case Phase::Ended:
            break;
    }
    return !done_;
}

// Tried again on each frame until the button can be pressed or the time limit runs out. The
// creature list is built once, at the successful press.
void OpenWorldBot::Enter(double now) {
    if (TapButton("/MainCanvas/CompletePanel/OpenWorldButton", now)) {
        insect_ = Ref<CharacterController>(InteractSyetem::LevelFeedback::Player());
        if (GameObject* root = GameObject::FindByPath("/OpenWorld/Creatures")) {
            // Inactive objects are included, so creatures that are still hidden on entry are on
            // the list too.
            for (Collectable* c : root->GetComponentsInChildren<Collectable>(true)) {
                creatures_.emplace_back(c);
            }
        }
        // Runs parallel to creatures_: the same index means the same creature, so neither may be
        // reordered or resized alone.
        counted_.assign(creatures_.size(), false);
        for (size_t i = 0; i < creatures_.size(); ++i) {
            // Eaten on an earlier visit: not this run's catch.
            auto* id = creatures_[i]->GetComponent<CharacterController3::InsectID>();
            if (!creatures_[i]->gameObject()->activeSelf() && id) counted_[i] = true;
        }
        out_ << "open world: entering with " << creatures_.size() << " creatures\n";
        phase_ = Phase::Arriving;
        phaseSince_ = now;
        return;
    }
    if (now - phaseSince_ > options_.enterTimeLimit) {
        End("", "no open-world button to press on the complete screen");
    }
}

// Detects a catch by the creature's saved flag turning 1, not by its object vanishing. counted_
// makes sure each one is reported and added to eaten_ once.
void OpenWorldBot::CountEaten(double now) {
    for (size_t i = 0; i < creatures_.size(); ++i) {
        if (counted_[i]) continue;
        Collectable* c = creatures_[i].get();
        auto* id = c ? c->GetComponent<CharacterController3::InsectID>() : nullptr;
        // Without a valid id there is no saved flag to look up, so such a creature can be hunted
        // but is not counted.
        if (!id || id->insectID < 0) continue;
        if (PlayerPrefs::GetInt(CharacterController3::InsectIdManager::SelectedKey(id->insectID),
                                0) != 1) {
            continue;
        }
        counted_[i] = true;
        ++eaten_;
        char line[96];
        std::snprintf(line, sizeof line, "open world: ate %s (level %d) at %.1f s\n",
                      c->gameObject()->name.c_str(), c->levelCount, now);
        out_ << line;
    }
}

// Returns a direction of length 1, with world x and z mapped to stick x and y, or zero when there
// is nowhere to go or the pulls cancel out.
Vector2 OpenWorldBot::SteerDirection(const Vector3& from, const std::vector<Vector3>& path,
                                     const Vector3& goal,
                                     const std::vector<std::pair<Vector3, float>>& threats) {
    // Toward the first corner that is not underfoot, else the goal.
    Vector3 aim = goal;
    // Corner 0 is where the path starts, so the search begins at 1. Corners within 0.6 units are
    // taken as reached.
    for (size_t i = 1; i < path.size(); ++i) {
        if (Vector3::Distance(OwFlat(path[i]), OwFlat(from)) > 0.6f) {
            aim = path[i];
            break;
        }
    }
    Vector3 want = OwFlat(aim - from);
    float len = want.magnitude();
    want = len > 1e-4f ? want / len : Vector3::zero();
    // Each bigger creature inside its margin pushes away, harder the nearer it is.
    Vector3 away = Vector3::zero();
    for (const auto& [at, margin] : threats) {
        Vector3 d = OwFlat(from - at);
        const float dist = d.magnitude();
        // At almost zero distance there is no direction to flee in, and dividing by it would blow
        // up.
        if (dist >= margin || dist < 1e-4f) continue;
        // The push grows from 0 at the margin towards 3 at contact, against a pull of length 1 to
        // the goal. With a margin of 7, a creature 3.5 away pushes with 1.5 and already wins; the
        // two balance at about 4.7.
        away = away + d / dist * ((margin - dist) / margin) * 3.f;
    }
    Vector3 dir = want + away;
    len = dir.magnitude();
    if (len < 1e-4f) return {0.f, 0.f};
    return {dir.x / len, dir.z / len};
}

// The order matters: catches are counted before any ending is decided, endings and offers come
// before steering, and each of them returns so that no stick movement follows in that frame.
void OpenWorldBot::Roam(double now) {
    CountEaten(now);
    CharacterController* c = insect_.get();
    if (!c) {
        End("", "the insect went away while roaming");
        return;
    }
    // A bigger creature's touch empties the stage at once; the run ends a moment later.
    if (GameController::gameState == GameState::CompleteOpenWorld || !c->openWorldCheck ||
        c->checkOpenWorldCompleteState) {
        Lift();
        End("caught by a bigger creature");
        return;
    }
    if (now - phaseSince_ > options_.roamTimeLimit) {
        Lift();
        ending_ = "out of time; left through the back button";
        phase_ = Phase::Leaving;
        phaseSince_ = now;
        // If the back button cannot be pressed there is nothing to wait for, so the run ends at
        // once instead of passing through Leaving.
        if (!TapButton("/OpenWorld/Canvas/BackButton", now)) End(ending_);
        return;
    }
    // An offer opened: read it, then decline it.
    for (const char* no :
         {"/OpenWorld/Canvas/DetectAreaPanel/No", "/OpenWorld/Canvas/EvolvePanel/No"}) {
        GameObject* b = GameObject::FindByPath(no);
        if (!b || !b->activeInHierarchy()) continue;
        Lift();
        // A negative value means no offer is being read; the first frame that sees a panel starts
        // the reading time.
        if (offerSeenAt_ < 0.0) offerSeenAt_ = now;
        // When the tap does not land the time is kept, so the next frame tries again without a new
        // wait.
        if (now - offerSeenAt_ > kOwReadSeconds && TapButton(no, now)) offerSeenAt_ = -1.0;
        return;
    }

    const int stage = c->currentLevelCount;
    const Vector3 at = c->transform()->position();
    std::vector<std::pair<Vector3, float>> threats;
    Collectable* best = nullptr;
    float bestCost = std::numeric_limits<float>::infinity();
    // All threats are gathered first, because the prey loop needs the complete list to tell which
    // prey is guarded.
    for (const Ref<Collectable>& ref : creatures_) {
        Collectable* k = ref.get();
        if (OwLive(k) && k->levelCount > stage) {
            threats.emplace_back(k->transform()->position(), kOwThreatMargin);
        }
    }
    for (const Ref<Collectable>& ref : creatures_) {
        Collectable* k = ref.get();
        // A creature of the same level as the insect's stage is still edible; only a higher one is
        // a threat.
        if (!OwLive(k) || k->levelCount > stage) continue;
        const Vector3 p = k->transform()->position();
        // A catch holds the insect still for a moment: prey beside a hunter is a trap.
        bool guarded = false;
        for (const auto& [t, margin] : threats) {
            // The extra 2 units widen the danger zone to 9, so prey just outside a hunter's margin
            // is avoided as well.
            if (Vector3::Distance(OwFlat(t), OwFlat(p)) < margin + 2.f) guarded = true;
        }
        float cost = Vector3::Distance(OwFlat(p), OwFlat(at));
        if (guarded) cost += kOwGuardedCost;  // only when nothing safer is left
        // Stops the bot from wavering between two similar targets. With the current goal 10 units
        // away its cost is 6, so an equally safe rival at 7 loses and one at 5 wins.
        if (k == goal_.get()) cost -= 4.f;    // keep to the chosen one
        if (cost < bestCost) {
            bestCost = cost;
            best = k;
        }
    }
    if (!best && now - phaseSince_ < kOwRevealWait) {
        Lift();  // the inhabitants are still to come out
        return;
    }
    if (!best) {
        Lift();
        ending_ = "nothing left it can eat; left through the back button";
        phase_ = Phase::Leaving;
        phaseSince_ = now;
        if (!TapButton("/OpenWorld/Canvas/BackButton", now)) End(ending_);
        return;
    }
    if (best != goal_.get()) {
        goal_ = Ref<Collectable>(best);
        goalSince_ = now;
    } else if (now - goalSince_ > kOwGoalPatience) {
        // It keeps getting away: try whatever else is edible first.
        goalSince_ = now;
    }
    const Vector3 goal = best->transform()->position();
    // Paths are recomputed at most every quarter second. In between, the old corners are followed
    // while the position, goal and threats are fresh.
    if (now - pathAt_ > kOwReplanSeconds) {
        NavMeshPath path;
        // Cleared before the query so that a failed one leaves no stale corners; SteerDirection
        // then heads straight for the goal.
        path_.clear();
        if (NavMesh::CalculatePath(at, goal, path)) path_ = path.corners;
        pathAt_ = now;
    }
    Vector2 dir = SteerDirection(at, path_, goal, threats);
    // When pull and push cancel out, the stick leans straight up so that the insect keeps moving
    // rather than stalling between them.
    if (dir.x == 0.f && dir.y == 0.f) dir = {0.f, 1.f};
    HoldStick(dir);
}

// Returns true when a tap was queued. On false no input has been sent and a held stick stays down,
// so callers can simply try again on a later frame.
bool OpenWorldBot::TapButton(const char* path, double now) {
    GameObject* target = GameObject::FindByPath(path);
    if (!target || !target->activeInHierarchy()) return false;
    auto* rect = target->GetComponent<RectTransform>();
    if (!rect) return false;
    const Vector2 p = rect->worldCenter();
    GameObject* hit = EventSystem::Instance().Raycast(p);
    // The topmost hit at the centre must be the button or one of its children; a panel lying over
    // it would receive the tap instead.
    if (!hit || (hit != target && !hit->transform()->IsChildOf(target->transform()))) return false;
    if (auto* s = target->GetComponent<Selectable>(); s && !s->IsInteractable()) return false;
    // A finger still holding the stick has to come up before the same pointer can press elsewhere.
    Lift();
    OwFeed().PointerDown(p);
    OwFeed().PointerUp(p);
    busyUntil_ = now + kOwBotTapSeconds;
    return true;
}

// The stick floats: the finger goes down low in the middle of the screen, where the base then
// sits, and leans the way to go.
void OpenWorldBot::HoldStick(Vector2 direction) {
    // The reach scales with screen height: 110 pixels at 1280 high, 165 at 1920, of which 0.9 is
    // used for the lean.
    const float radius = 110.f * static_cast<float>(Screen::height()) / 1280.f;
    if (!fingerDown_) {
        stickBase_ = {Screen::width() * 0.5f, Screen::height() * 0.3f};
        OwFeed().PointerDown(stickBase_);
        fingerDown_ = true;
        return;  // the lean comes as a drag, from the next frame on
    }
    OwFeed().PointerMove({stickBase_.x + direction.x * radius * kOwStickReach,
                          stickBase_.y + direction.y * radius * kOwStickReach});
}

// Does nothing when the finger is already up, so it can be called without checking first.
void OpenWorldBot::Lift() {
    if (!fingerDown_) return;
    OwFeed().PointerUp(stickBase_);
    fingerDown_ = false;
}

// An empty ending keeps whatever ending_ already holds, while failure_ is overwritten each time.
// The stick is released first so that no press outlives the run.
void OpenWorldBot::End(const std::string& ending, const std::string& failure) {
    Lift();
    if (!ending.empty()) ending_ = ending;
    failure_ = failure;
    done_ = true;
    phase_ = Phase::Ended;
}
