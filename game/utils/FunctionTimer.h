#pragma once
// Runs a callback once after a delay of game time, without the caller owning a component:
// each timer gets its own "TimerObject" whose hook counts down every frame. The ring form also
// drives a circular fill image while it waits (a countdown ring).
//
//   FunctionTimer::Create([] { ShowButton(); }, 3.f, "NoThanks");
//   FunctionTimer::StopeTimer("NoThanks");  // ends it without running the callback
//
// The list of live timers belongs to the scene: a marker object sits beside the timers, and when
// a scene load has destroyed it the next Create starts a fresh list. A running timer's object
// belongs to the scene too and dies with it. A finished one is switched off and kept over scene
// loads for a later timer: timers start in the middle of play (a jump, a boost), where making a
// new object each time would allocate.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class GameObject;
class Image;

namespace MergeSystem {

class FunctionTimer {
public:
    class MonoBehaviousHook : public Component {
    public:
        std::function<void()> onUpdate;

        void Update() override {
            if (onUpdate) onUpdate();
        }
        static void Describe(TypeBuilder<MonoBehaviousHook>&) {}
    };

    static inline std::vector<std::shared_ptr<FunctionTimer>> activeTimerList;

    std::function<void()> action;
    float timer = 0.f;      // seconds left
    float totalTime = 0.f;  // ring form: the full delay
    std::string timerName;
    Ref<GameObject> obj;
    Ref<Image> image;
    bool antiClock = false;  // the ring empties from full instead of filling from empty
    bool hold = false;       // kept for callers; nothing reads it
    bool isDestroySelf = false;

    static std::shared_ptr<FunctionTimer> Create(std::function<void()> action, float timer,
                                                 std::string timerName = {});
    static std::shared_ptr<FunctionTimer> Create(std::function<void()> action, Image* image,
                                                 float timer, std::string timerName = {},
                                                 bool antiClock = false, bool hold = false);
    // Ends every live timer of that name; none of their callbacks runs.
    static void StopeTimer(const std::string& timerName);
    static void RemoveTmer(const FunctionTimer* timer);

    void DestroySelf();

    // The marker object while the current list is valid (tests, tools).
    static GameObject* marker();

private:
    static std::shared_ptr<FunctionTimer> Begin(std::function<void()> action, float timer,
                                                std::string timerName);
    // A finished timer nobody else holds, moved into the active scene; null when there is none.
    static std::shared_ptr<FunctionTimer> TakeSpare();
    void Tick();
    void Update();
    void UpdateRing();

    bool ring_ = false;
    bool ticking_ = false;  // inside its own step
    static inline Ref<GameObject> marker_;
    static inline std::vector<std::shared_ptr<FunctionTimer>> spareTimers_;
};

}  // namespace MergeSystem
