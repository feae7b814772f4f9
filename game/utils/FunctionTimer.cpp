/*
 * Counts down delays, runs each callback and recycles the finished timers. Create obtains a timer
 * from Begin, which reuses a spare or builds a new object whose hook calls Tick every frame. When
 * time runs out, or StopeTimer ends the timer early, DestroySelf moves it from activeTimerList to
 * spareTimers_. Ownership is shared between those lists, the hook's lambda and any caller that
 * kept the returned pointer.
 */
#include "game/utils/FunctionTimer.h"

#include <algorithm>
#include <cstddef>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

namespace MergeSystem {

GameObject* FunctionTimer::marker() {
    return marker_.get();
}

std::shared_ptr<FunctionTimer> FunctionTimer::TakeSpare() {
    Engine& engine = Engine::Get();
    // Goes from the back so that erasing an entry does not shift those still to be visited.
    for (size_t i = spareTimers_.size(); i-- > 0;) {
        // One stopped from inside its own callback is still in its step: not yet.
        if (spareTimers_[i]->ticking_) continue;
        // Moving it out means the list no longer holds a share, so the count below covers only
        // this local pointer, the hook and any outside holder.
        std::shared_ptr<FunctionTimer> t = std::move(spareTimers_[i]);
        spareTimers_.erase(spareTimers_.begin() + static_cast<std::ptrdiff_t>(i));
        GameObject* go = t->obj.get();
        // Held by the list and by its own hook only: a caller still holding it would see a
        // finished timer come back to life as another one.
        if (go && t.use_count() == 2 && engine.MoveToScene(*go, *engine.activeScene())) return t;
        // A spare that cannot be reused is already off the list; destroying its object also lets
        // go of the share held by the hook.
        if (go) Destroy(go);
    }
    return nullptr;
}

std::shared_ptr<FunctionTimer> FunctionTimer::Begin(std::function<void()> action, float timer,
                                                    std::string timerName) {
    // Only the active list is reset. The spares stay usable, because their objects were marked to
    // survive scene loads.
    if (!marker_) {
        marker_ = Ref<GameObject>(GameObject::Create("TimerList"));
        activeTimerList.clear();  // the old scene's timers died with their objects
    }
    std::shared_ptr<FunctionTimer> t = TakeSpare();
    if (t) {
        // A reused timer still carries the state of its last run. With isDestroySelf left true,
        // both update forms would return at once and the callback would never run.
        t->totalTime = 0.f;
        t->image = {};
        t->antiClock = t->hold = t->isDestroySelf = false;
        t->obj->SetActive(true);
    } else {
        t = std::make_shared<FunctionTimer>();
        GameObject* go = GameObject::Create("TimerObject");
        // The hook holds the timer alive until its object is gone.
        go->AddComponent<MonoBehaviousHook>()->onUpdate = [t] { t->Tick(); };
        t->obj = Ref<GameObject>(go);
    }
    t->action = std::move(action);
    t->timer = timer;
    t->timerName = std::move(timerName);
    // Begin always hands out the plain form; the image overload of Create switches the ring on
    // afterwards.
    t->ring_ = false;
    return t;
}

std::shared_ptr<FunctionTimer> FunctionTimer::Create(std::function<void()> action, float timer,
                                                     std::string timerName) {
    auto t = Begin(std::move(action), timer, std::move(timerName));
    activeTimerList.push_back(t);
    return t;
}

std::shared_ptr<FunctionTimer> FunctionTimer::Create(std::function<void()> action, Image* image,
                                                     float timer, std::string timerName,
                                                     bool antiClock, bool hold) {
    auto t = Begin(std::move(action), timer, std::move(timerName));
    t->ring_ = true;
    t->totalTime = timer;
    t->image = Ref<Image>(image);
    t->antiClock = antiClock;
    t->hold = hold;
    // Sets the starting fill that UpdateRing then changes step by step: full when emptying, zero
    // when filling.
    if (image) image->SetFillAmount(antiClock ? 1.f : 0.f);
    activeTimerList.push_back(t);
    return t;
}

void FunctionTimer::Tick() {
    // Marks the timer as busy and clears the mark on every way out, even if the callback throws.
    // Without it, a callback that stops its own timer and creates another could be given this same
    // timer, replacing the action while it is still running.
    struct Ticking {
        bool& flag;
        ~Ticking() { flag = false; }
    } ticking{ticking_ = true};
    if (ring_) {
        UpdateRing();
    } else {
        Update();
    }
}

void FunctionTimer::Update() {
    if (isDestroySelf) return;
    timer -= Time::deltaTime;
    // Strictly below zero, so a delay of 0 fires on the first tick with a positive frame time, not
    // inside Create.
    if (timer < 0.f) {
        // The timer is still listed while its callback runs, so the callback may stop it by name;
        // the DestroySelf that follows then returns at once.
        if (action) action();
        DestroySelf();
    }
}

void FunctionTimer::UpdateRing() {
    if (isDestroySelf) return;
    timer -= Time::deltaTime;
    if (timer < 0.f) {
        if (action) action();
        if (image) image->SetFillAmount(1.f);
        DestroySelf();
    } else if (image && totalTime > 0.f) {
        // Each frame adds its share of the full delay: with totalTime 2 and a frame of 0.5 the
        // fill changes by 0.25, down when antiClock is set.
        float step = Time::deltaTime / totalTime;
        image->SetFillAmount(image->fillAmount() + (antiClock ? -step : step));
    }
}

void FunctionTimer::StopeTimer(const std::string& timerName) {
    for (int i = 0; i < static_cast<int>(activeTimerList.size()); ++i) {
        if (activeTimerList[static_cast<size_t>(i)]->timerName != timerName) continue;
        // Keep the timer alive through its own removal from the list.
        std::shared_ptr<FunctionTimer> t = activeTimerList[static_cast<size_t>(i)];
        t->DestroySelf();
        // DestroySelf has erased this entry and the next one has slid into its place, so the same
        // index is checked again.
        --i;
    }
}

// Only takes the timer off the list; it keeps counting and can still fire, but StopeTimer no
// longer finds it.
void FunctionTimer::RemoveTmer(const FunctionTimer* timer) {
    auto it = std::find_if(activeTimerList.begin(), activeTimerList.end(),
                           [timer](const auto& t) { return t.get() == timer; });
    if (it != activeTimerList.end()) activeTimerList.erase(it);
}

void FunctionTimer::DestroySelf() {
    if (isDestroySelf) return;
    isDestroySelf = true;
    auto it = std::find_if(activeTimerList.begin(), activeTimerList.end(),
                           [this](const auto& t) { return t.get() == this; });
    // A timer no longer listed is not kept as a spare; its object is destroyed instead.
    if (it == activeTimerList.end()) {
        if (GameObject* go = obj.get()) Destroy(go);
        return;
    }
    if (GameObject* go = obj.get()) {
        go->SetActive(false);
        DontDestroyOnLoad(go);
        spareTimers_.push_back(std::move(*it));
    }
    // Kept as the last step: if the object is already gone, the list may hold the final share, and
    // erasing it would delete this timer.
    activeTimerList.erase(it);
}

}  // namespace MergeSystem
