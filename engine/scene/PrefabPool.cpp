/*
 * Keeps built copies grouped by prefab and reuses a switched-off one before building another.
 * Spawn stamps the copy with an end time on the game clock, AfterRoutines switches off those whose
 * time has come, and SceneLoaded does so early for the whole pool.
 */
#include "engine/scene/PrefabPool.h"

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

PrefabPool& PrefabPool::Instance() {
    static PrefabPool pool;
    return pool;
}

// Prefabs compare by asset pointer, so one parsed again after a cache clear starts a new group.
// Groups are only appended until Reset, which keeps a returned index good.
size_t PrefabPool::GroupOf(const Prefab& prefab) {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].prefab == prefab) return i;
    groups_.push_back({prefab, {}});
    return groups_.size() - 1;
}

// Indices rather than references throughout: waking or building a copy runs its content, which
// may spawn into the pool too.
GameObject* PrefabPool::Spawn(const Prefab& prefab, const Vector3& position, float lifetime) {
    if (!prefab) return nullptr;
    const size_t group = GroupOf(prefab);
    size_t slot = SIZE_MAX;
    GameObject* go = nullptr;
    const std::vector<Copy>& copies = groups_[group].copies;
    for (size_t i = 0; i < copies.size(); ++i) {
        GameObject* o = copies[i].object.get();
        if (!o) {
            if (slot == SIZE_MAX) slot = i;  // a destroyed copy's place, should no free one turn up
        } else if (!o->activeSelf()) {
            slot = i;
            go = o;
            break;
        }
    }
    if (go) {
        go->transform()->SetPosition(position);
        go->SetActive(true);
    } else {
        go = Instantiate(prefab, position, Quaternion::identity());
        if (!go) return nullptr;
        DontDestroyOnLoad(go);
        // Looked up afresh: Instantiate may have run a nested Spawn that grew either vector and
        // moved its contents.
        std::vector<Copy>& now = groups_[group].copies;
        // The remembered place is taken only if it is still vacant, since a nested Spawn may have
        // filled it.
        if (slot == SIZE_MAX || slot >= now.size() || now[slot].object.get()) {
            slot = now.size();
            now.emplace_back();
        }
        now[slot].object = Ref<GameObject>(go);
    }
    // Not a number or below zero: switched off at the next frame rather than never.
    Copy& c = groups_[group].copies[slot];
    c.timed = true;
    // Spawned at time 10 with lifetime 2, the copy goes off in the first AfterRoutines where time
    // is at least 12.
    c.until = Time::time + (lifetime > 0.f ? lifetime : 0.f);
    return go;
}

size_t PrefabPool::copyCount(const Prefab& prefab) const {
    size_t n = 0;
    for (const Group& g : groups_) {
        if (!(g.prefab == prefab)) continue;
        for (const Copy& c : g.copies)
            if (c.object.get()) ++n;
    }
    return n;
}

void PrefabPool::AfterRoutines() {
    const float now = Time::time;
    for (Group& g : groups_) {
        for (Copy& c : g.copies) {
            if (!c.timed || now < c.until) continue;
            c.timed = false;
            if (GameObject* o = c.object.get()) o->SetActive(false);
        }
    }
}

void PrefabPool::SceneLoaded(Scene&) {
    for (Group& g : groups_) {
        for (Copy& c : g.copies) {
            c.timed = false;
            if (GameObject* o = c.object.get()) o->SetActive(false);
        }
    }
}

void PrefabPool::Reset() {
    groups_.clear();
}
