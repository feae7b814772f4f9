#pragma once
// Owns and advances every tween. One instance; the game installs it once at start-up:
//
//   Engine::Get().AddSystem(&TweenSystem::Instance());
//
// Tweens advance in AfterRoutines (after Update and routines, before LateUpdate), scaled
// ones by Time::deltaTime and unscaled ones by Time::unscaledDeltaTime. A tween created
// during a frame takes its first step in that frame's pass; one created by a tween callback
// during the pass joins from the next frame, so chains advance one link per frame at most.
// Tweens that end in the same step report in creation order.
//
// Records live in fixed-size chunks that never move, so a callback may create or kill tweens
// while the pass runs; a callback is moved out of its record while it runs. A killed tween's
// handle dies at once, its slot is given back when the pass next reaches it. A frame in which
// no tween is created or ends allocates nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/EngineSystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"

class Transform;

class TweenSystem final : public EngineSystem {
public:
    static TweenSystem& Instance();

    // The ease of new tweens; the mainstream default, so "the library's default" reads the same.
    Ease defaultEase = Ease::OutQuad;

    void AfterRoutines() override;
    // Drops every tween without callbacks; handles from before read as dead.
    void Reset() override;

    // One step of every live tween.
    void Advance(float scaledDelta, float unscaledDelta);

    // Ends the tweens whose target or link is obj (a GameObject also covers its Transform).
    // Returns how many ended.
    int Kill(const Object* obj, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object* obj) const;
    // Live tweens, finished ones kept by SetAutoKill(false) included.
    size_t ActiveCount() const;

    // Plumbing for Tween and Tweens.
    Tween Create(TweenKind kind, const Object* target, float duration);
    TweenRecord* Find(Tween t);
    const TweenRecord* Find(Tween t) const;
    void Kill(Tween t, bool complete);
    void Complete(Tween t);
    void Restart(Tween t, bool paused);
    bool LinksAlive(const TweenRecord& r) const;

private:
    static constexpr uint32_t kChunkSize = 256;
    struct Chunk {
        Chunk() {
            for (uint32_t i = 0; i < kChunkSize; ++i)
                records[i].calls = &calls[i];
        }
        TweenRecord records[kChunkSize];
        TweenCallbacks calls[kChunkSize];
    };
    // A steady tween's hot fields, by slot, packed so the pass streams through these instead of
    // the records. While `on`, the lane's loopTime is the tween's; every other way to a record
    // (Find, ForEachLive) takes the tween off its lane first, or reads its time back.
    struct Lane {
        ObjectId target;
        float loopTime = 0.f;
        float duration = 0.f;
        Vector3 from{0.f, 0.f, 0.f};
        Vector3 to{0.f, 0.f, 0.f};
        Ease ease = Ease::Linear;
        TweenKind kind = TweenKind::Move;
        bool reversed = false;
        bool unscaled = false;
        bool on = false;
    };
    void OffLane(uint32_t slot);

    // What a callback may have changed: the tween died (generation) or was restarted (plays).
    struct Token {
        uint32_t generation;
        uint32_t plays;
    };

    TweenSystem() = default;
    TweenRecord& At(uint32_t slot) {
        return chunks_[slot / kChunkSize]->records[slot % kChunkSize];
    }
    const TweenRecord& At(uint32_t slot) const {
        return chunks_[slot / kChunkSize]->records[slot % kChunkSize];
    }
    void Step(TweenRecord& r, float dt);
    // The slow parts of a step: the delay and the start (false: nothing more this step), and
    // the end of a pass.
    bool Begin(TweenRecord& r, float& dt, Transform*& t);
    void EndPass(TweenRecord& r, Transform* t, Token token);
    void Capture(TweenRecord& r, Transform* t);
    // t: the resolved target for transform tweens (null for the others).
    void Apply(TweenRecord& r, float rawT, Transform* t);
    void Apply(TweenRecord& r, float rawT);
    void CompleteRecord(TweenRecord& r, bool thenKill);
    // Runs one callback unless its owner or the tween's target is gone; false when the tween
    // died or restarted meanwhile.
    bool Fire(TweenRecord& r, TweenHook hook, Token token);
    static bool Same(const TweenRecord& r, Token token);
    bool KillRecord(TweenRecord& r);
    void Release(TweenRecord& r, uint32_t slot);
    template <class F>
    void ForEachLive(F&& f);

    std::vector<std::unique_ptr<Chunk>> chunks_;
    uint32_t slotCount_ = 0;         // slots handed out so far
    std::vector<uint32_t> free_;     // reusable slots, last released first
    std::vector<Lane> lanes_;        // by slot
    std::vector<uint32_t> active_;   // creation order
    std::vector<uint32_t> pending_;  // created during a pass
    bool advancing_ = false;
    bool checkedInstalled_ = false;
};
