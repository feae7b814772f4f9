/*
 * Keeps tween records in slots and moves each live one forward once per frame. AfterRoutines calls
 * Advance, which takes steady moves and scales down a short path that touches only their lane, and
 * sends the rest through Step, where Begin handles the delay and start, Apply writes the value and
 * EndPass deals with loops and completion. Setters, getters and hooks can kill or restart the
 * tween being stepped, so a Token taken beforehand is compared by Same before work goes on.
 * KillRecord only marks a record dead; Advance later hands its slot back through Release.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <glm/gtx/easing.hpp>

namespace {

// The eases most tweens use, inline for the per-tween step; the same formulas and end rules as
// Easing::Evaluate, which takes the rest.
[[gnu::always_inline]] inline float TweenSystemEase(Ease ease, float t) {
    if (!(t > 0.f)) return 0.f;  // also NaN
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return glm::quadraticEaseIn(t);
        case Ease::OutQuad:
            return glm::quadraticEaseOut(t);
        case Ease::InOutQuad:
            return glm::quadraticEaseInOut(t);
        case Ease::InCubic:
            return glm::cubicEaseIn(t);
        case Ease::OutCubic:
            return glm::cubicEaseOut(t);
        case Ease::InOutCubic:
            return glm::cubicEaseInOut(t);
        default:
            return Easing::Evaluate(ease, t);
    }
}

// Since e is not clamped, an ease that overshoots carries the result past b.
[[gnu::always_inline]] inline Vector3 Mix(const Vector3& a, const Vector3& b, float e) {
    // Exact ends: a finished tween must land on its end value, not a rounding away from it.
    if (e == 0.f) return a;
    if (e == 1.f) return b;
    return glm::vec3(a) + (glm::vec3(b) - glm::vec3(a)) * e;
}

float Mix(float a, float b, float e) {
    if (e == 0.f) return a;
    if (e == 1.f) return b;
    return a + (b - a) * e;
}

// Height of the hops over raw (uneased) time: each hop a parabola peaking at 1, so the
// object leaves and lands on the eased straight line between start and end.
float Hop(float rawT, int jumps) {
    // Two jumps at rawT 0.25 give s = 0.5 and f = 0.5, so the height is 1; at 0.5 s is 1, f is 0
    // and the object touches down between hops.
    if (rawT <= 0.f || rawT >= 1.f) return 0.f;
    float s = rawT * static_cast<float>(jumps);
    float f = s - std::floor(s);
    return 4.f * f * (1.f - f);
}

// A repeatable number in [-1, 1] for one shake point and axis (no per-tween storage needed).
float TweenNoise(uint32_t seed, uint32_t point, uint32_t axis) {
    uint32_t x = seed ^ (point * 0x9E3779B9u) ^ (axis * 0x85EBCA6Bu);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    // The top 24 bits fit a float exactly, so 0 maps to -1 and 16777215 to 1.
    return static_cast<float>(x >> 8) * (2.f / 16777215.f) - 1.f;
}

// Vibrato counts swings per second: 10 over 0.5 seconds makes 5 points. At least 2 are needed so
// that one swinging point lies between the two resting ends, and the cap keeps the conversion to
// int in range.
int ShakePoints(const TweenRecord& r) {
    float n = static_cast<float>(std::max(0, r.vibrato)) * r.duration;
    return n >= 2.f ? static_cast<int>(std::min(n, 100000.f)) : 2;
}

// The shake swings between points 1 … n-1 and rests at points 0 and n. Neighbouring points
// swing to opposite sides; randomness (0 … 180) blends that in with noise.
Vector3 ShakePoint(const TweenRecord& r, int k, int n) {
    if (k <= 0 || k >= n) return Vector3::zero();
    // With n = 5 and fadeOut, point 1 swings at 0.8 of the strength and point 2 at 0.6 to the
    // other side.
    float fade = r.fadeOut ? 1.f - static_cast<float>(k) / static_cast<float>(n) : 1.f;
    float side = (k & 1) ? 1.f : -1.f;
    float w = std::clamp(r.randomness, 0.f, 180.f) / 180.f;
    Vector3 p;
    for (int a = 0; a < 3; ++a) {
        // A randomness of 90 gives w = 0.5, half fixed side and half noise. Both parts lie in [-1,
        // 1], so the swing stays within the strength held in r.to.
        float d = side * (1.f - w) +
                  TweenNoise(r.seed, static_cast<uint32_t>(k), static_cast<uint32_t>(a)) * w;
        p[a] = r.to[a] * d * fade;
    }
    return p;
}

// Finds the two points around u and blends linearly between them. With n = 5, u = 0.5 gives s =
// 2.5, halfway from point 2 to point 3.
Vector3 ShakeOffset(const TweenRecord& r, float u) {
    int n = ShakePoints(r);
    float s = u * static_cast<float>(n);
    int k = static_cast<int>(std::floor(s));
    if (k >= n) return Vector3::zero();
    return Mix(ShakePoint(r, k, n), ShakePoint(r, k + 1, n), s - static_cast<float>(k));
}

// Restart loops run forward each time; other loop types run forward on even indices and backward
// on odd ones.
bool Forward(const TweenRecord& r, uint32_t loopIndex) {
    return r.loopType == LoopType::Restart || (loopIndex & 1u) == 0;
}

// Negative lengths become zero, which Step passes straight to EndPass without dividing by the
// duration.
float SafeDuration(float d) {
    return d > 0.f ? d : 0.f;
}  // also NaN

}  // namespace

TweenSystem& TweenSystem::Instance() {
    static TweenSystem system;
    return system;
}

void TweenSystem::AfterRoutines() {
    Advance(Time::deltaTime, Time::unscaledDeltaTime);
}

// Keeps the chunks and the slots already handed out, but raises each generation so that older
// handles no longer match in Find.
void TweenSystem::Reset() {
    for (uint32_t slot = 0; slot < slotCount_; ++slot) {
        TweenRecord& r = At(slot);
        uint32_t generation = r.generation + 1;
        TweenCallbacks* calls = r.calls;
        // The assignment also wipes the pointer to the slot's callbacks, which only the Chunk
        // constructor sets up, so it is saved before and put back after.
        r = TweenRecord{};
        r.generation = generation == 0 ? 1 : generation;
        r.calls = calls;
        *calls = TweenCallbacks{};
    }
    for (Lane& lane : lanes_)
        lane = Lane{};
    free_.clear();
    // Pushed from high to low because Create takes from the back: three slots are stored as 2, 1,
    // 0 and slot 0 goes out first.
    for (uint32_t slot = slotCount_; slot > 0; --slot)
        free_.push_back(slot - 1);
    active_.clear();
    pending_.clear();
    advancing_ = false;
    checkedInstalled_ = false;
    defaultEase = Ease::OutQuad;
}

// Takes a free slot or opens a new one and resets its record to defaults, keeping the generation
// and callback pointer. During a pass the slot goes to pending_, so active_ keeps its length while
// Advance is compacting it.
Tween TweenSystem::Create(TweenKind kind, const Object* target, float duration) {
    // Checked once until the next Reset; a missing installation only logs, and the tween is still
    // made.
    if (!checkedInstalled_) {
        checkedInstalled_ = true;
        if (Engine::Get().GetSystem<TweenSystem>() != this) {
            Debug::LogWarning("TweenSystem is not installed in the engine: tweens will not run");
        }
    }
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = slotCount_++;
        // Slot 256 gives 256 / 256 = 1, which is not below a chunk count of 1, so a second chunk
        // is added.
        if (slot / kChunkSize >= chunks_.size()) {
            chunks_.push_back(std::make_unique<Chunk>());
            // Room in the per-slot lists for the whole chunk at once, so that a new high of
            // live tweens in the middle of play does not grow them one by one.
            const size_t room = chunks_.size() * kChunkSize;
            lanes_.reserve(room);
            active_.reserve(room);
            pending_.reserve(room);
            free_.reserve(room);
        }
        // This can move the lanes in memory, which is why Advance reads its lane pointer again
        // after a full step.
        if (slot >= lanes_.size()) lanes_.resize(slot + 1);
    }
    lanes_[slot].on = false;
    TweenRecord& r = At(slot);
    // KillRecord or Reset has already raised the generation, so reusing it here cannot revive an
    // old handle.
    const uint32_t generation = r.generation;
    TweenCallbacks* calls = r.calls;
    r = TweenRecord{};
    r.generation = generation;
    r.calls = calls;
    r.alive = true;
    r.kind = kind;
    r.ease = defaultEase;
    r.target = target ? target->id() : ObjectId{};
    r.duration = SafeDuration(duration);
    (advancing_ ? pending_ : active_).push_back(slot);
    // The handle stores the slot plus one, leaving 0 to mean no tween in Find.
    return Tween(slot + 1, generation);
}

// Returns null for an empty, out-of-range or outdated handle. Even a caller that only reads takes
// the tween off its lane here, and the next Advance puts it back if it still qualifies.
TweenRecord* TweenSystem::Find(Tween t) {
    if (t.slot_ == 0 || t.slot_ > slotCount_) return nullptr;
    TweenRecord& r = At(t.slot_ - 1);
    if (!r.alive || r.generation != t.generation_) return nullptr;
    OffLane(t.slot_ - 1);
    r.steady = false;  // the caller may change it: the next step takes the full path
    return &r;
}

// Leaves the tween on its lane, so reading does not cost it the short path.
const TweenRecord* TweenSystem::Find(Tween t) const {
    if (t.slot_ == 0 || t.slot_ > slotCount_) return nullptr;
    const uint32_t slot = t.slot_ - 1;
    const TweenRecord& r = At(slot);
    if (!r.alive || r.generation != t.generation_) return nullptr;
    // A reader sees the time the lane keeps; the record is ours, only the view is const.
    if (lanes_[slot].on) const_cast<TweenRecord&>(r).loopTime = lanes_[slot].loopTime;
    return &r;
}

// The short path changes nothing in the lane but loopTime, so that is all the record needs back.
void TweenSystem::OffLane(uint32_t slot) {
    Lane& lane = lanes_[slot];
    if (!lane.on) return;
    lane.on = false;
    At(slot).loopTime = lane.loopTime;
}

// An unset target or link counts as alive, so value tweens without a target pass; one that is set
// must still resolve.
bool TweenSystem::LinksAlive(const TweenRecord& r) const {
    return (!r.target || Object::Resolve(r.target)) && (!r.link || Object::Resolve(r.link));
}

// Returns false if the record was already dead. Raising the generation also makes tokens held
// further up the call stack fail Same, so the interrupted step stops there.
bool TweenSystem::KillRecord(TweenRecord& r) {
    if (!r.alive) return false;
    r.alive = false;
    r.steady = false;
    // The handle dies now; the slot itself waits for the pass (a callback may be running).
    if (++r.generation == 0) r.generation = 1;
    return true;
}

// Must run once per death, from the pass that drops the slot from active_; a second call would put
// the same slot on free_ twice and two tweens would share it.
void TweenSystem::Release(TweenRecord& r, uint32_t slot) {
    *r.calls = TweenCallbacks{};  // drops captured state now, not when the slot is reused
    r.hooks = 0;
    free_.push_back(slot);
}

bool TweenSystem::Same(const TweenRecord& r, Token token) {
    return r.alive && r.generation == token.generation && r.plays == token.plays;
}

// Without the hook's bit nothing runs and the answer is just whether the tween is unchanged. A
// lost target or link kills the tween, while a lost callback owner only skips the callback.
bool TweenSystem::Fire(TweenRecord& r, TweenHook hook, Token token) {
    if (!(r.hooks & hook)) return Same(r, token);
    TweenCallback& cb = hook == kHookStart          ? r.calls->onStart
                        : hook == kHookUpdate       ? r.calls->onUpdate
                        : hook == kHookStepComplete ? r.calls->onStepComplete
                                                    : r.calls->onComplete;
    if (!LinksAlive(r)) {
        KillRecord(r);
        return false;
    }
    if (!cb.owner || Object::Resolve(cb.owner)) {
        // Moved out while it runs, so the callback may replace itself or kill its tween.
        std::function<void()> fn = std::move(cb.fn);
        fn();
        // Put back only if the tween was not killed and the callback set no replacement. Plays is
        // left out of the test, so a tween restarted from its own callback keeps that callback.
        if (r.generation == token.generation && !cb.fn) cb.fn = std::move(fn);
    }
    return Same(r, token);
}

// Reads the start values when the tween begins, not when it is created, so after a delay it sets
// off from where the target is by then.
void TweenSystem::Capture(TweenRecord& r, Transform* t) {
    r.started = true;
    switch (r.kind) {
        case TweenKind::Move:
        case TweenKind::Jump:
        case TweenKind::LocalMove:
        case TweenKind::LocalJump:
        case TweenKind::Scale:
            if (!t) return;
            r.from = r.kind == TweenKind::Scale                               ? t->localScale()
                     : r.kind == TweenKind::Move || r.kind == TweenKind::Jump ? t->position()
                                                                              : t->localPosition();
            // Turns an offset into an absolute end: from 5 with to 2 becomes 7. This must happen
            // only once, which the started flag ensures across restarts.
            if (r.relative) r.to = glm::vec3(r.from) + glm::vec3(r.to);
            return;
        case TweenKind::Rotate:
        case TweenKind::LocalRotate: {
            if (!t) return;
            Quaternion current = r.kind == TweenKind::Rotate ? t->rotation() : t->localRotation();
            r.qFrom = current;
            if (r.quaternionEnd) {
                if (r.relative) r.qTo = current * r.qTo;
            } else if (r.relative) {
                // Through Euler angles, so +360 spins once instead of standing still.
                r.eulerPath = true;
                r.from = current.eulerAngles();
                r.to = glm::vec3(r.from) + glm::vec3(r.to);
            } else {
                // An absolute Euler end becomes a quaternion, so Apply takes the slerp path rather
                // than blending angles.
                r.qTo = Quaternion::Euler(r.to);
            }
            return;
        }
        case TweenKind::ShakeRotation:
            // Only the rest pose is captured; r.to keeps the shake strength and is not an end
            // value.
            if (t) r.qFrom = t->localRotation();
            return;
        case TweenKind::Float:
            // Without a getter the start set at creation stays in place, as Tweens::Float relies
            // on.
            if (r.calls->getFloat) r.from.x = r.calls->getFloat();
            if (r.relative) r.to.x += r.from.x;
            return;
        case TweenKind::Vector:
            if (r.calls->getVector) r.from = r.calls->getVector();
            if (r.relative) r.to = glm::vec3(r.from) + glm::vec3(r.to);
            return;
        case TweenKind::Delay:
            return;
    }
}

namespace {
// Guards the casts to Transform: these are the kinds whose target is taken to be one.
bool IsTransformKind(TweenKind k) {
    return k != TweenKind::Float && k != TweenKind::Vector && k != TweenKind::Delay;
}
}  // namespace

// For callers with no resolved target at hand, such as Restart.
void TweenSystem::Apply(TweenRecord& r, float rawT) {
    Transform* t =
        IsTransformKind(r.kind) ? static_cast<Transform*>(Object::Resolve(r.target)) : nullptr;
    Apply(r, rawT, t);
}

// Writes the value for rawT, which is 0 at the start and 1 at the end before easing. Value setters
// run outside code here, so callers that go on using the record check Same afterwards.
void TweenSystem::Apply(TweenRecord& r, float rawT, Transform* t) {
    const float e = Easing::Evaluate(r.ease, rawT);
    switch (r.kind) {
        case TweenKind::Float:
            if (r.calls->setFloat) r.calls->setFloat(Mix(r.from.x, r.to.x, e));
            return;
        case TweenKind::Vector:
            if (r.calls->setVector) r.calls->setVector(Mix(r.from, r.to, e));
            return;
        case TweenKind::Delay:
            return;
        default:
            break;
    }
    // Tested only after the value kinds, since those run without a transform.
    if (!t) return;
    switch (r.kind) {
        case TweenKind::Move:
            t->SetPosition(Mix(r.from, r.to, e));
            return;
        case TweenKind::LocalMove:
            t->SetLocalPosition(Mix(r.from, r.to, e));
            return;
        case TweenKind::Jump:
        case TweenKind::LocalJump: {
            Vector3 p = Mix(r.from, r.to, e);
            // The arc follows raw time while the line below it follows the ease, so the hops stay
            // evenly spaced. A jumpPower of 2 lifts the object by 2 at the top of each hop.
            p.y += r.jumpPower * Hop(rawT, r.jumps);
            if (r.kind == TweenKind::Jump) {
                t->SetPosition(p);
            } else {
                t->SetLocalPosition(p);
            }
            return;
        }
        case TweenKind::Scale:
            t->SetLocalScale(Mix(r.from, r.to, e));
            return;
        case TweenKind::Rotate:
        case TweenKind::LocalRotate: {
            Quaternion q;
            // Uses the captured rotation itself even on the Euler path, where a trip through
            // angles could change it slightly.
            if (e == 0.f) {
                q = r.qFrom;
            } else if (r.eulerPath) {
                q = Quaternion::Euler(Mix(r.from, r.to, e));
            } else {
                // Unclamped so that an overshooting ease can turn past the end, matching what Mix
                // does for positions.
                q = e == 1.f ? r.qTo : Quaternion::SlerpUnclamped(r.qFrom, r.qTo, e);
            }
            if (r.kind == TweenKind::Rotate) {
                t->SetRotation(q);
            } else {
                t->SetLocalRotation(q);
            }
            return;
        }
        case TweenKind::ShakeRotation: {
            // Back exactly where it started at both ends, whatever the ease does between.
            float u = std::clamp(e, 0.f, 1.f);
            if (u <= 0.f || u >= 1.f) {
                t->SetLocalRotation(r.qFrom);
            } else {
                t->SetLocalRotation(r.qFrom * Quaternion::Euler(ShakeOffset(r, u)));
            }
            return;
        }
        default:
            return;
    }
}

// Moves one tween on by dt. Paused and finished tweens return at once but stay alive and keep
// their slot.
void TweenSystem::Step(TweenRecord& r, float dt) {
    if (r.paused || r.complete) return;
    // One look-up of the target per step; looked up again only after a callback ran.
    Object* target = nullptr;
    // A target that has gone ends the tween without running any hook, OnComplete included.
    if (r.target && !(target = Object::Resolve(r.target))) {
        KillRecord(r);
        return;
    }
    if (r.link && !Object::Resolve(r.link)) {
        KillRecord(r);
        return;
    }
    Transform* t = IsTransformKind(r.kind) ? static_cast<Transform*>(target) : nullptr;
    // Begin may shorten dt to what is left after the delay, and may look up t again after OnStart.
    if (r.delayLeft > 0.f || !r.started) {
        if (!Begin(r, dt, t)) return;
    }
    const Token token{r.generation, r.plays};
    r.loopTime += dt;
    if (r.loopTime < r.duration) {
        // Inside a pass: the common case, kept short.
        const float frac = r.loopTime / r.duration;
        // On a backward loop, a quarter of the way through gives 0.75.
        const float rawT = Forward(r, r.loopIndex) ? frac : 1.f - frac;
        // Relies on the enum order: a kind other than Move, LocalMove or Scale that compared this
        // low would be written as a scale below.
        if (t && r.kind <= TweenKind::Scale) {
            const Vector3 v = Mix(r.from, r.to, TweenSystemEase(r.ease, rawT));
            if (r.kind == TweenKind::Move) {
                t->SetPosition(v);
            } else if (r.kind == TweenKind::LocalMove) {
                t->SetLocalPosition(v);
            } else {
                t->SetLocalScale(v);
            }
        } else {
            Apply(r, rawT, t);
        }
        if (r.hooks & kHookUpdate) {
            // Fire does not compare the token before it runs the callback, so a tween that its own
            // setter killed or restarted must be caught here.
            if (!Same(r, token)) return;
            Fire(r, kHookUpdate, token);
        }
        return;
    }
    EndPass(r, t, token);
}

// Steps the tweens in active_ and compacts the list in place. The write index keep never passes
// the read index i, so no unread entry is overwritten and creation order is kept.
void TweenSystem::Advance(float scaledDelta, float unscaledDelta) {
    advancing_ = true;
    // The short path below runs no callback and makes nothing, so what it reads through stays
    // put and is kept in locals (a transform write could alias the vectors' own fields, which
    // would reload them per tween). A full step may make tweens and objects: they are read
    // again after one.
    const auto& objects = object_detail::table.slots;
    const object_detail::Slot* slots = objects.data();
    size_t slotsSize = objects.size();
    Lane* lanes = lanes_.data();
    uint32_t* active = active_.data();
    size_t activeSize = active_.size();
    size_t keep = 0;
    for (size_t i = 0; i < activeSize; ++i) {
        const uint32_t slot = active[i];
        if (Lane& lane = lanes[slot]; lane.on) {
            // The short path: most live tweens are plain moves and scales inside a pass, and
            // their step reads nothing but the lane.
            const float dt = lane.unscaled ? unscaledDelta : scaledDelta;
            Object* target = nullptr;
            // The lookup by index and generation is done inline; an index reused by another object
            // has a different generation and leaves target null.
            if (const ObjectId id = lane.target; id.index != 0 && id.index < slotsSize) {
                const object_detail::Slot& entry = slots[id.index];
                if (entry.generation == id.generation) target = entry.object;
            }
            const float time = lane.loopTime + dt;
            // The lane time is stored only if the pass does not end here. At time 0.95 of 1 with
            // dt 0.1 the lane keeps 0.95, and Step then adds the 0.1 itself, so the delta counts
            // once.
            if (target && time < lane.duration) {
                lane.loopTime = time;
                const float frac = time / lane.duration;
                const Vector3 v =
                    Mix(lane.from, lane.to,
                        TweenSystemEase(lane.ease, lane.reversed ? 1.f - frac : frac));
                auto* t = static_cast<Transform*>(target);
                if (lane.kind == TweenKind::Scale) {
                    t->SetLocalScale(v);
                } else if (lane.kind == TweenKind::Move && t->parent()) {
                    t->SetPosition(v);
                } else {
                    t->SetLocalPosition(v);  // also a move at the root: world is local there
                }
                active[keep++] = slot;
                continue;
            }
            OffLane(slot);
            At(slot).steady = false;
        }
        TweenRecord& r = At(slot);
        const float dt = r.unscaled ? unscaledDelta : scaledDelta;
        if (r.alive) Step(r, dt);
        if (r.alive) {
            // The lane has no place for delays, links or hooks, so a tween with any of them stays
            // on the full path. The kind test also keeps out tweens whose setters would run
            // callbacks.
            r.steady = r.started && !r.paused && !r.complete && r.delayLeft <= 0.f && !r.link &&
                       r.hooks == 0 && r.kind <= TweenKind::Scale && r.target;
            // Can be cached because the loop index does not change on the short path; each new
            // pass goes through Step first.
            r.reversed = !Forward(r, r.loopIndex);
            if (r.steady) {
                // Looked up again: a callback in the step may have made tweens (and lanes).
                Lane& lane = lanes_[slot];
                lane.target = r.target;
                lane.loopTime = r.loopTime;
                lane.duration = r.duration;
                lane.from = r.from;
                lane.to = r.to;
                lane.ease = r.ease;
                lane.kind = r.kind;
                lane.reversed = r.reversed;
                lane.unscaled = r.unscaled;
                lane.on = true;
            }
            active_[keep++] = slot;
        } else {
            // The slot is not copied down to keep, so it leaves active_ as it joins free_. A later
            // callback in this pass may reuse it, and the new tween then waits in pending_.
            Release(r, slot);
        }
        slots = objects.data();
        slotsSize = objects.size();
        lanes = lanes_.data();
        active = active_.data();
        activeSize = active_.size();
    }
    active_.resize(keep);
    advancing_ = false;
    // Added at the end, after the survivors, so active_ stays in creation order. Entries killed
    // while pending are released by the next pass.
    if (!pending_.empty()) {
        active_.insert(active_.end(), pending_.begin(), pending_.end());
        pending_.clear();
    }
}

// Counts down the delay, then captures start values and fires OnStart the first time only. It
// returns false while still waiting, or if a callback killed, restarted, paused or completed the
// tween.
bool TweenSystem::Begin(TweenRecord& r, float& dt, Transform*& t) {
    if (r.delayLeft > 0.f) {
        r.delayLeft -= dt;
        if (r.delayLeft > 0.f) return false;
        // With 0.1 left and a dt of 0.25, delayLeft becomes -0.15 and the tween itself advances by
        // 0.15.
        dt = -r.delayLeft;  // the rest of this step counts towards the tween
        r.delayLeft = 0.f;
    }
    // A restarted tween waits out its delay again but keeps its first start values and does not
    // fire OnStart twice.
    if (r.started) return true;
    const Token token{r.generation, r.plays};
    Capture(r, t);
    // The getters called by Capture may have killed or restarted the tween.
    if (!Same(r, token)) return false;
    if (r.hooks & kHookStart) {
        if (!Fire(r, kHookStart, token) || r.paused || r.complete) return false;
        if (!LinksAlive(r)) {
            KillRecord(r);
            return false;
        }
        // OnStart may have destroyed objects, so the pointer found before it cannot be reused.
        if (t) t = static_cast<Transform*>(Object::Resolve(r.target));
    }
    return true;
}

// Handles a step that reaches the end of a pass, or several ends at once. With duration 1, loops
// 3, loopIndex 1 and loopTime 1.2, one pass has ended: 1 + 1 is below 3, so it goes on at
// loopIndex 2 and loopTime 0.2. However many passes one step covers, the step hook fires once.
void TweenSystem::EndPass(TweenRecord& r, Transform* t, Token token) {
    bool finished = r.loops >= 0;
    if (r.duration > 0.f) {
        const float passes = std::floor(r.loopTime / r.duration);
        finished =
            r.loops >= 0 && static_cast<float>(r.loopIndex) + passes >= static_cast<float>(r.loops);
        if (!finished) {
            r.loopTime = std::fmod(r.loopTime, r.duration);
            if (r.loops < 0) {
                // An endless tween keeps only whether its index is odd or even, which is all
                // Forward looks at, so the count cannot overflow. Index 1 plus 3 passes gives (1 +
                // 1) & 1 = 0.
                r.loopIndex = (r.loopIndex + static_cast<uint32_t>(std::fmod(passes, 2.f))) & 1u;
            } else {
                r.loopIndex += static_cast<uint32_t>(passes);
            }
        }
    }
    if (finished) {
        // The last pass decides the resting end: two loops that alternate finish on index 1, which
        // runs backward, so the tween lands on its start value. Zero loops acts as one pass.
        r.loopIndex = r.loops > 0 ? static_cast<uint32_t>(r.loops - 1) : 0;
        r.loopTime = r.duration;
        Apply(r, Forward(r, r.loopIndex) ? 1.f : 0.f, t);
    } else if (r.duration <= 0.f) {
        Apply(r, 1.f, t);  // an endless zero-length loop sits on its end
    } else {
        const float frac = r.loopTime / r.duration;
        Apply(r, Forward(r, r.loopIndex) ? frac : 1.f - frac, t);
    }
    if (!Same(r, token)) return;
    // Update, step and complete fire in this order, and each must leave the tween unchanged for
    // the next to run.
    if (!Fire(r, kHookUpdate, token)) return;
    if (!Fire(r, kHookStepComplete, token)) return;
    if (finished) {
        // Set before OnComplete, so that a Restart inside the callback can clear it; the changed
        // plays then makes Fire return false and the kill is skipped.
        r.complete = true;
        if (!Fire(r, kHookComplete, token)) return;
        if (r.complete && r.autoKill) KillRecord(r);
    }
}

// Jumps to the final value and fires OnComplete, but not the start, update or step hooks. An
// endless tween has no final value, so it is only killed, and only if thenKill is set.
void TweenSystem::CompleteRecord(TweenRecord& r, bool thenKill) {
    if (!r.alive) return;
    if (!LinksAlive(r)) {
        KillRecord(r);
        return;
    }
    if (r.loops >= 0 && !r.complete) {
        Transform* t =
            IsTransformKind(r.kind) ? static_cast<Transform*>(Object::Resolve(r.target)) : nullptr;
        const Token token{r.generation, r.plays};
        // A tween that has not begun still needs its start values, both for a relative end and for
        // a last loop that runs backward.
        if (!r.started) Capture(r, t);
        if (!Same(r, token)) return;
        r.delayLeft = 0.f;
        r.loopIndex = r.loops > 0 ? static_cast<uint32_t>(r.loops - 1) : 0;
        r.loopTime = r.duration;
        Apply(r, Forward(r, r.loopIndex) ? 1.f : 0.f, t);
        if (!Same(r, token)) return;
        r.complete = true;
        r.steady = false;
        if (!Fire(r, kHookComplete, token)) return;
        if (r.complete && r.autoKill) thenKill = true;
    }
    if (thenKill) KillRecord(r);
}

void TweenSystem::Kill(Tween t, bool complete) {
    TweenRecord* r = Find(t);
    if (!r) return;
    if (complete) {
        CompleteRecord(*r, true);
    } else {
        KillRecord(*r);
    }
}

// A tween with autoKill still dies here; others stay alive as finished and can be restarted.
void TweenSystem::Complete(Tween t) {
    if (TweenRecord* r = Find(t)) CompleteRecord(*r, false);
}

void TweenSystem::Restart(Tween t, bool paused) {
    TweenRecord* r = Find(t);
    if (!r) return;
    if (!LinksAlive(*r)) {
        KillRecord(*r);
        return;
    }
    r->loopIndex = 0;
    r->loopTime = 0.f;
    r->delayLeft = r->delay;
    r->complete = false;
    r->paused = paused;
    // Makes tokens taken before the restart stale, so a step that is under way stops instead of
    // finishing the old run.
    ++r->plays;
    // Puts the target back at once, even if a delay follows. Before the first start no start value
    // has been captured, so there is nothing to go back to.
    if (r->started) Apply(*r, 0.f);
}

// Visits active_ and then pending_. Killing inside f leaves the lists as they are, since slots are
// taken out only by Advance, so the indices stay right.
template <class F>
void TweenSystem::ForEachLive(F&& f) {
    // Only the tweens that existed when the call began: callbacks run by f (OnComplete) may
    // start new ones, which must survive. Indexing, not iterators: the lists may grow.
    const size_t counts[2] = {active_.size(), pending_.size()};
    const std::vector<uint32_t>* lists[2] = {&active_, &pending_};
    for (int l = 0; l < 2; ++l) {
        for (size_t i = 0; i < counts[l]; ++i) {
            const uint32_t slot = (*lists[l])[i];
            TweenRecord& r = At(slot);
            if (!r.alive) continue;
            OffLane(slot);
            r.steady = false;
            f(r);
        }
    }
}

// Matches on the object's id and, for a GameObject, on its transform's id, because transform
// tweens store the Transform as target.
int TweenSystem::Kill(const Object* obj, bool complete) {
    if (!obj) return 0;
    const ObjectId id = obj->id();
    ObjectId transformId;
    if (auto* go = dynamic_cast<const GameObject*>(obj)) {
        if (go->transform()) transformId = go->transform()->id();
    }
    int killed = 0;
    ForEachLive([&](TweenRecord& r) {
        // The test on transformId matters: an unset id would otherwise equal the unset target or
        // link of unrelated tweens.
        bool match = r.target == id || r.link == id ||
                     (transformId && (r.target == transformId || r.link == transformId));
        if (!match) return;
        if (complete) {
            CompleteRecord(r, true);
        } else {
            KillRecord(r);
        }
        ++killed;
    });
    return killed;
}

int TweenSystem::KillAll(bool complete) {
    int killed = 0;
    ForEachLive([&](TweenRecord& r) {
        if (complete) {
            CompleteRecord(r, true);
        } else {
            KillRecord(r);
        }
        ++killed;
    });
    return killed;
}

// Delayed and paused tweens count, while finished ones that are kept alive do not. Lanes are left
// alone, since nothing read here changes on the short path.
bool TweenSystem::IsTweening(const Object* obj) const {
    if (!obj) return false;
    const ObjectId id = obj->id();
    ObjectId transformId;
    if (auto* go = dynamic_cast<const GameObject*>(obj)) {
        if (go->transform()) transformId = go->transform()->id();
    }
    for (const std::vector<uint32_t>* list : {&active_, &pending_}) {
        for (uint32_t slot : *list) {
            const TweenRecord& r = At(slot);
            if (!r.alive || r.complete || !LinksAlive(r)) continue;
            if (r.target == id || r.link == id ||
                (transformId && (r.target == transformId || r.link == transformId)))
                return true;
        }
    }
    return false;
}

// Leaves out tweens whose target or link has gone, even if no pass has killed them yet.
size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (const std::vector<uint32_t>* list : {&active_, &pending_}) {
        for (uint32_t slot : *list)
            n += At(slot).alive && LinksAlive(At(slot)) ? 1 : 0;
    }
    return n;
}
