#pragma once
// The autoplay bot for races, behind `chitin-sim play --race N`. From wherever the game starts
// it reaches the race as a player does: the race button on the game scene's home panel, then
// the race's start button. In the race it keeps a finger on the steering area and slides the
// racer across the track to miss the hurdles and run over the speed pads (it leaves the paid
// power-up alone); a won race goes on with the next-race button, a lost one with try-again.
// Every input goes through the input feed; full-screen ads are left to the ad simulation.
//
// Call BeforeFrame once before every engine tick; it prints one line per race outcome.

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/race/GameStateRace.h"

class GameObject;
class Collider;

class RaceAutoPlayer {
public:
    struct Options {
        int races = 1;
        double raceTimeLimit = 300.0;  // simulated seconds per race, retries included
        double sceneTimeLimit = 90.0;  // simulated seconds to reach the race from elsewhere
        int retriesPerRace = 5;
    };

    RaceAutoPlayer(Options options, std::ostream& out);

    // Reads the scene and queues this frame's input; `now` is simulated seconds since the run
    // began. False once the run is over: every race won, or a fault reported.
    bool BeforeFrame(double now);

    bool succeeded() const { return done_ && failure_.empty(); }
    const std::string& failure() const { return failure_; }
    int racesWon() const { return won_; }
    int knockOuts() const { return knockOuts_; }
    // The layout index of every race won, in order.
    const std::vector<int>& layouts() const { return layouts_; }

private:
    enum class Kind { Hurdle, Booster, Skull, PowerUp };
    struct Thing {
        Kind kind;
        Ref<GameObject> object;
        Ref<Collider> collider;
        Ref<GameObject> visible;  // hidden once taken (boosters)
        float along = 0.f;        // distance along the player's path
        float lateral = 0.f;      // offset to the path's right
        float halfWidth = 0.f;
    };

    void NewScene(double now);
    void Outside(double now);
    void Race(double now);
    void ScanTrack();
    void Steer();
    float ChooseLane(float x, float s, float speed) const;
    void NotePodium();

    bool TapIfPressable(GameObject* target, double now);
    GameObject* FindVisible(const std::string& path) const;
    void Lift();
    void Report(const std::string& line);
    void Finish(const std::string& failure);

    Options options_;
    std::ostream& out_;

    int sceneHandle_ = 0;
    double sceneStart_ = 0.0;
    double outsideSince_ = 0.0;
    double busyUntil_ = 0.0;
    double lastTap_ = -10.0;

    // The race in this scene.
    bool scanned_ = false;
    std::vector<Thing> things_;
    GameStateRace seen_ = GameStateRace::HomeRace;
    double stateSince_ = 0.0;
    double raceStart_ = -1.0;
    double raceEnd_ = 0.0;
    int place_ = 0;      // where the player reached the podium; 0 while not there
    int livePlace_ = 0;  // the live place when the race ended
    bool reported_ = false;
    bool fingerDown_ = false;
    Vector2 finger_{0.f, 0.f};

    int raceNo_ = 0;  // as the player sees it: races won + 1
    double raceNoSince_ = 0.0;
    int retries_ = 0;
    int won_ = 0;
    int knockOuts_ = 0;
    std::vector<int> layouts_;
    bool done_ = false;
    std::string failure_;
};
