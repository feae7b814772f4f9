#pragma once
// The autoplay bot's open-world half, behind `chitin-sim play --open-world`. From a finished
// track level's complete screen it takes the insect into the open world, waits out the arrival,
// then roams with one finger on the floating joystick: it walks the navigation mesh toward the
// nearest creature it can eat, turns away from bigger ones that come near, and says no to the
// offers. It reports each creature eaten and how the run ended: caught by a bigger creature,
// everything edible eaten, or out of time (then it leaves through the back button).
//
// Call BeforeFrame once before every engine tick.

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class GameObject;

namespace InteractSyetem {
class Collectable;
}
namespace CharacterController3 {
class CharacterController;
}

class OpenWorldBot {
public:
    struct Options {
        double enterTimeLimit = 20.0;  // simulated seconds to get from the complete screen in
        double roamTimeLimit = 150.0;  // simulated seconds of roaming before leaving
    };

    OpenWorldBot(Options options, std::ostream& out);

    bool BeforeFrame(double now);

    bool succeeded() const { return done_ && failure_.empty(); }
    const std::string& failure() const { return failure_; }
    int eaten() const { return eaten_; }
    const std::string& ending() const { return ending_; }

    // Where to push the stick (x right, y up, unit length or zero) to walk from `from` toward
    // `goal` while keeping clear of `threats`, each a position and the distance it must be kept
    // at. `path` is the walk's corners from `from` (may be empty: straight at the goal).
    static Vector2 SteerDirection(const Vector3& from, const std::vector<Vector3>& path,
                                  const Vector3& goal,
                                  const std::vector<std::pair<Vector3, float>>& threats);

private:
    enum class Phase { Enter, Arriving, Roam, Leaving, Ended };

    void Enter(double now);
    void Roam(double now);
    void CountEaten(double now);
    void End(const std::string& ending, const std::string& failure = "");
    bool TapButton(const char* path, double now);
    void HoldStick(Vector2 direction);
    void Lift();

    Options options_;
    std::ostream& out_;
    Phase phase_ = Phase::Enter;
    double phaseSince_ = -1.0;
    double busyUntil_ = 0.0;
    Ref<CharacterController3::CharacterController> insect_;
    std::vector<Ref<InteractSyetem::Collectable>> creatures_;
    std::vector<bool> counted_;
    int eaten_ = 0;
    bool fingerDown_ = false;
    Vector2 stickBase_{0.f, 0.f};
    Ref<InteractSyetem::Collectable> goal_;
    double goalSince_ = 0.0;
    std::vector<Vector3> path_;
    double pathAt_ = -1.0;
    double offerSeenAt_ = -1.0;
    bool done_ = false;
    std::string failure_;
    std::string ending_;
};
