#include "game/utils/FunctionTimer.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

namespace MergeSystem {

GameObject* FunctionTimer::marker() {
    return marker_.get();
}

std::shared_ptr<FunctionTimer> FunctionTimer::Begin(std::function<void()> action, float timer,
                                                    std::string timerName) {
    if (!marker_) {
        marker_ = Ref<GameObject>(GameObject::Create("FunctionTimer_Init"));
        activeTimerList.clear();  // the old scene's timers died with their objects
    }
    auto t = std::make_shared<FunctionTimer>();
    t->action = std::move(action);
    t->timer = timer;
    t->timerName = std::move(timerName);
    GameObject* go = GameObject::Create("TimerObject");
    go->AddComponent<MonoBehaviousHook>();
    t->obj = Ref<GameObject>(go);
    return t;
}

std::shared_ptr<FunctionTimer> FunctionTimer::Create(std::function<void()> action, float timer,
                                                     std::string timerName) {
    auto t = Begin(std::move(action), timer, std::move(timerName));
    // The hook holds the timer alive until its object is gone.
    t->obj->GetComponent<MonoBehaviousHook>()->onUpdate = [t] { t->Update(); };
    activeTimerList.push_back(t);
    return t;
}

std::shared_ptr<FunctionTimer> FunctionTimer::Create(std::function<void()> action, Image* image,
                                                     float timer, std::string timerName,
                                                     bool antiClock, bool hold) {
    auto t = Begin(std::move(action), timer, std::move(timerName));
    t->totalTime = timer;
    t->image = Ref<Image>(image);
    t->antiClock = antiClock;
    t->hold = hold;
    if (image) image->SetFillAmount(antiClock ? 1.f : 0.f);
    t->obj->GetComponent<MonoBehaviousHook>()->onUpdate = [t] { t->UpdateRing(); };
    activeTimerList.push_back(t);
    return t;
}

void FunctionTimer::Update() {
    if (isDestroySelf) return;
    timer -= Time::deltaTime;
    if (timer < 0.f) {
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
        --i;
    }
}

void FunctionTimer::RemoveTmer(const FunctionTimer* timer) {
    auto it = std::find_if(activeTimerList.begin(), activeTimerList.end(),
                           [timer](const auto& t) { return t.get() == timer; });
    if (it != activeTimerList.end()) activeTimerList.erase(it);
}

void FunctionTimer::DestroySelf() {
    isDestroySelf = true;
    if (GameObject* go = obj.get()) Destroy(go);
    RemoveTmer(this);
}

}  // namespace MergeSystem
