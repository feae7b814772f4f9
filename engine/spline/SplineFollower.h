#pragma once
// Carries its object along a SplinePath at followSpeed world units per second: the track
// follower of the player's insect.
//
// It moves in Update by Time::deltaTime, so a time scale of 0 holds it and a faster time scale
// speeds it up; physics sees the new pose at the next fixed step. The pose is the path point
// at the current distance plus `offset` in the path's frame (x to the path's right, y up), and,
// with applyRotation, the path's rotation there (turned round while a Reverse rule runs back).
//
// Running and holding are two switches: StartFollowing/Stop say whether it runs at all,
// Pause/Resume hold a running follower without ending its run. Neither moves it back: a stopped
// follower started again carries on from where it stands (Restart goes back to the start).
//
// Contents: editor fields, run-time state, then operations in the order callers use them.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/spline/EndOfPathInstruction.h"
#include "engine/spline/SplinePath.h"

template <class T>
class TypeBuilder;

class SplineFollower : public Component {
public:
    static void Describe(TypeBuilder<SplineFollower>& t);

    // Editor fields.
    // The path container. Prefer SetPath; a direct assignment is noticed at the next frame and
    // treated as SetPath(path, false).
    Ref<SplinePath> path;
    float followSpeed = 5.f;    // world units per second; negative runs backwards
    float startDistance = 0.f;  // where a fresh run begins, world units along the path
    bool autoStart = false;     // start following when the component starts
    EndOfPathInstruction endOfPathInstruction = EndOfPathInstruction::Stop;
    Vector2 offset{0.f, 0.f};  // x: to the path's right, y: up, in world units
    bool applyRotation = true;

    // Raised each time the follower arrives at an end of its path: with Stop once, and it stops
    // (start it again to get another); with Loop every lap; with Reverse at every turn.
    Event<> OnEndReached;

    // Path. resetDistance puts the follower at startDistance with a fresh run; otherwise it
    // keeps its place in the world: the distance becomes the new path's closest distance to
    // where the object stands (for swapping to a side path mid-run). The pose is applied at
    // once, so a follower that is not running still stands on its path. Null clears the path
    // and leaves the object where it is.
    void SetPath(SplinePath* newPath, bool resetDistance = true);

    // Running.
    void StartFollowing();  // runs from the current distance; also clears a pause
    void Stop();
    void Restart();  // back to startDistance, fresh run, following
    void Pause();    // holds at once
    // Holds after delay seconds of game time (0 or less: at once); Resume cancels it.
    void Pause(float delay);
    void Resume();

    // Speed and place.
    void SetSpeed(float unitsPerSecond);  // non-finite values are refused
    float speed() const { return followSpeed; }
    void SetDistance(float distance);  // folded into the path by the end rule; pose applied
    void SetPercent(float percent);    // 0..1 of the path's length

    // State.
    float distance() const { return distance_; }  // where it stands, 0..length
    // World units covered while running since the last fresh run (SetPath with reset, Restart).
    float travelled() const { return travelled_; }
    float percent() const;  // distance / length, 0 on an empty path
    bool isFollowing() const { return following_; }
    bool isPaused() const { return paused_; }
    // +1 while running with the path, -1 while a Reverse rule runs it back.
    int direction() const { return direction_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SyncPath();  // follows a direct write to `path`
    void Bind(SplinePath* p);
    void OnPathEdited();
    void Advance(float delta);
    void ApplyPose();

    Ref<SplinePath> bound_;
    Event<>::Token pathToken_ = 0;
    float distance_ = 0.f;
    float travelled_ = 0.f;
    int direction_ = 1;
    bool following_ = false;
    bool paused_ = false;
    bool placed_ = false;   // SetPath/SetDistance already chose a place before Start
    float pauseIn_ = -1.f;  // seconds left before a delayed pause; < 0 when none
};
