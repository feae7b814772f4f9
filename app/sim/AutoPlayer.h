#pragma once
// The autoplay bot behind `chitin-sim play`. It plays as a player does: one finger through the
// input feed (taps at the centre of buttons, held drags on the steering area), deciding from
// what the scene shows. At home it buys the upgrades it can afford and taps to play; in play it
// steers towards food it can eat and away from hurdles and bigger creatures, resumes tutorial
// pauses and holds the finger down through the hold-to-move lesson; on a completed level it
// waits for the next-level button; on a failed one it revives through a watched ad or says no
// thanks and tries again. In a fight it taps to shoot. When asked to, it takes the lizard offer
// after a planet and fights the lizard, one line per attempt, until it falls. Full-screen ads
// are left to the ad simulation.
//
// Call BeforeFrame once before every engine tick; it reports one line per level outcome.

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/sim/SteeringPlanner.h"
#include "app/sim/TrackReader.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/flow/GameState.h"

class Component;
class GameObject;

namespace CharacterController3 {
class CharacterController;
class InputController;
}  // namespace CharacterController3

class AutoPlayer {
public:
    enum class ReviveChoice { Watch, Skip };

    struct Options {
        int levels = 1;
        ReviveChoice revive = ReviveChoice::Watch;
        double levelTimeLimit = 300.0;  // simulated seconds per level, retries included
        double sceneTimeLimit = 60.0;   // simulated seconds outside the game scene
        int revivesPerLevel = 3;
        bool lizard = false;  // take the lizard offer; the run ends when the lizard falls
        int lizardAttemptLimit = 6;
    };

    AutoPlayer(Options options, std::ostream& out);

    // Reads the scene and queues this frame's input; `now` is simulated seconds since the run
    // began. False once the run is over: every level played, or a fault reported.
    bool BeforeFrame(double now);

    bool succeeded() const { return done_ && failure_.empty(); }
    const std::string& failure() const { return failure_; }
    int levelsCompleted() const { return completed_; }
    int purchases() const { return purchases_; }
    // The game scene's name as last seen (per-scene settings keys end with it).
    const std::string& gameScene() const { return gameScene_; }
    // Every coin paid during the run, spent or not (the balance's rises, frame by frame).
    int coinsEarned() const { return coinsEarned_; }
    int lizardAttempts() const { return lizardAttempts_; }

private:
    struct SceneView {
        int handle = 0;
        double start = 0.0;
        bool settled = false;
        GameState state = GameState::Home;
        double stateSince = 0.0;
        double lastScan = -1.0;
        std::map<std::string, std::vector<Ref<GameObject>>> named;
        std::vector<Ref<Component>> cages;  // hold-to-move lessons
        Ref<CharacterController3::InputController> steering;
        Ref<CharacterController3::CharacterController> insect;
        // Home.
        std::map<std::string, int> coinsBeforeBuy;  // buy button path → balance before the tap
        std::map<std::string, bool> buyGivenUp;
        double playTappedAt = -1.0;
        // Complete and fail.
        double continueTappedAt = -1.0;
        double reviveTappedAt = -1.0;
        int reviveTaps = 0;
        bool outcomeReported = false;
        // Play.
        bool cageHeld = false;
        float dragRow = -1.f;  // screen height of the last press that reached the steering area
        SteeringPlan plan;
        double plannedAt = 0.0;
        bool planned = false;
        float target = 0.f;
        double wrongFormSince = -1.0;  // when the shown form stopped matching the stage
    };

    void NewScene(double now);
    void Scan(double now);
    void Finish(const std::string& failure);

    void Home(double now);
    void Play(double now);
    void Complete(double now);
    void Fail(double now);
    bool Shoot(double now);
    std::string WrongFormShown() const;
    void LizardOutcome(bool won, double now);
    void CountCoins();
    void Steer();
    bool HoldForLesson();

    // Buttons.
    GameObject* Visible(const std::string& name) const;
    bool Pressable(GameObject& target, Vector2& at, std::string& why) const;
    bool TapIfPressable(GameObject* target, double now);
    void Tap(Vector2 at, double now);

    // The finger on the steering area.
    bool DragPoint(float preferredX, Vector2& at);
    void Lift();

    void Report(const std::string& outcome, const std::string& detail, double now);
    void Note(const std::string& once);

    Options options_;
    std::ostream& out_;
    SteeringPlanner planner_;
    TrackReader reader_;
    SceneView scene_;

    bool fingerDown_ = false;
    Vector2 finger_{0.f, 0.f};
    double busyUntil_ = 0.0;  // a tap is playing out
    double lastGlance_ = -1.0;

    int level_ = 0;  // as the player sees it: stored counter + 1
    double levelStart_ = 0.0;
    int completed_ = 0;
    int revivesThisLevel_ = 0;
    int purchases_ = 0;
    int purchasesThisLevel_ = 0;
    double outsideSince_ = 0.0;
    std::string gameScene_;
    std::vector<std::string> notes_;
    bool done_ = false;
    std::string failure_;
    double now_ = 0.0;
    int coinsEarned_ = 0;
    int lastCoins_ = 0;
    double lastShot_ = -1.0;
    int lizardAttempts_ = 0;
    bool lizardWon_ = false;
    bool inLizard_ = false;
};
