/*
 * Turns the loaded scene into the flat snapshot that the steering choice works on. Read finds the
 * insect and its path, has Collect rebuild the list of level objects now and then, and passes each
 * entry through Measure, which reads its state afresh but reuses its projection onto the path
 * until it moves. The list, the path it was projected on and the frame counter go together: a
 * change of path empties the list and forces a rebuild in the same call. Reset does the same for a
 * new scene and also drops the insect and the bar.
 */
#include "app/sim/TrackReader.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/sim/SceneFields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WorldShape.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeInfo.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "engine/ui/Image.h"
#include "game/interaction/Collectable.h"
#include "game/interaction/Hurdle.h"
#include "game/interaction/MoltaraHurdle.h"
#include "game/interaction/SpikeHurdle.h"
#include "game/player/CharacterBehaviour.h"
#include "game/player/CharacterController.h"
#include "game/player/SwerveBehavior.h"

namespace {

// A rebuild walks the scene's objects, so it is not done on each read. Something spawned just
// after one waits for the 180th read from there, 3 seconds at 60 reads a second.
constexpr int kTrackRecollectFrames = 180;  // objects may be spawned during a level
// Counted to the thing's centre, so it has to cover the insect's tail plus the thing's half depth.
// With a tail of 1.7 m, a thing of up to 3.3 m half depth stays listed until the body is past it.
constexpr float kTrackBehindLimit = 5.f;    // metres behind the insect still worth keeping

// Half the shape's extent along a unit direction, exact for every collider kind (a box around
// a turned shape would be wider than the shape).
float TrackExtentAlong(const WorldShape& shape, const Vector3& dir) {
    const glm::vec3 d = dir;
    switch (shape.kind) {
        case WorldShape::Kind::Sphere:
            return shape.radius;
        case WorldShape::Kind::Box:
            // The half extents add up by how far each box axis leans into the direction: half
            // extents 2 and 1, turned 45 degrees, give 0.707 * 2 + 0.707 * 1, about 2.12. The
            // direction must have unit length, or the result scales with it.
            return std::fabs(glm::dot(shape.axes[0], d)) * shape.halfExtents.x +
                   std::fabs(glm::dot(shape.axes[1], d)) * shape.halfExtents.y +
                   std::fabs(glm::dot(shape.axes[2], d)) * shape.halfExtents.z;
        case WorldShape::Kind::Capsule:
            // The round ends reach one radius in every direction and only the segment depends on
            // the angle: radius 0.3 and half segment 1 give 1.3 along the axis and 0.3 across it.
            return shape.radius +
                   shape.halfSegment * std::fabs(glm::dot(shape.axes[shape.axis], d));
    }
    return 0.f;
}

// The object's own collider wins over a child's. With neither, the entry is still listed and
// Measure leaves it out of the snapshot.
Collider* TrackColliderOf(GameObject& go) {
    if (Collider* c = go.GetComponent<Collider>()) return c;
    return go.GetComponentInChildren<Collider>();
}

}  // namespace

void TrackReader::Reset() {
    known_.clear();
    knownPath_ = nullptr;
    // Starts at the limit, so the next Read collects at once instead of 180 reads later.
    framesSinceCollect_ = kTrackRecollectFrames;
    insect_ = nullptr;
    bar_ = nullptr;
    // Kept apart from bar_, because a null bar can also mean that the search was made and found
    // nothing.
    barLookedUp_ = false;
}

// Builds a new list and swaps it in: entries no longer met in the scene fall away, and the others
// carry their projection over.
void TrackReader::Collect() {
    framesSinceCollect_ = 0;
    // Types compared by their registry entries: one pointer test per component.
    const Registry& registry = Registry::Get();
    const std::pair<const TypeInfo*, Source> kinds[] = {
        {registry.Find("Collectable"), Source::Item},
        {registry.Find("Hurdle"), Source::Hurdle},
        {registry.Find("SpikeHurdle"), Source::Spikes},
        {registry.Find("Moltara.Hurdle"), Source::Fatal},
        {registry.Find("Gate"), Source::Gate},
        {registry.Find("UpgradeCharacterOnGate"), Source::CageGate},
    };
    std::vector<Known> fresh;
    Engine::Get().ForEachObject([&](GameObject* go) {
        for (const auto& owned : go->components()) {
            Component* c = owned.get();
            const TypeInfo* type = &c->type();
            for (const auto& [info, source] : kinds) {
                // A name the registry does not know gives null and matches nothing. The match is
                // on the exact type entry, so a subclass needs a row of its own.
                if (!info || info != type) continue;
                // The end row is run on the centre line; nothing to steer for there.
                if (source == Source::Item &&
                    static_cast<InteractSyetem::Collectable*>(c)->collectionType !=
                        CollectionType::onGround)
                    break;
                // Matched by component, not by object, since one object with two listed components
                // has two entries.
                auto same = [&](const Known& k) { return k.component.get() == c; };
                auto it = std::find_if(known_.begin(), known_.end(), same);
                if (it != known_.end()) {
                    fresh.push_back(*it);  // keeps its projection
                    break;
                }
                Known k;
                k.object = go;
                k.component = c;
                k.collider = TrackColliderOf(*go);
                k.source = source;
                fresh.push_back(k);
                break;
            }
        }
    });
    known_ = std::move(fresh);
}

// False means "nothing to steer for this frame"; the entry stays listed and is asked again on the
// next read. The `ahead` field is left for Read, which knows how far the insect has come.
bool TrackReader::Measure(Known& k, const SplinePath& path, TrackThing& out) {
    GameObject* go = k.object.get();
    Component* c = k.component.get();
    Collider* collider = k.collider.get();
    if (!go || !c || !collider || !go->activeInHierarchy() || !collider->enabled()) return false;
    switch (k.source) {
        case Source::Item: {
            auto* item = static_cast<InteractSyetem::Collectable*>(c);
            if (!item->enabled()) return false;
            out.kind = TrackThing::Kind::Item;
            out.level = item->levelCount;
            break;
        }
        case Source::Hurdle:
            // Spent hurdles no longer hurt.
            if (static_cast<InteractSyetem::Hurdle*>(c)->triggered) return false;
            out.kind = TrackThing::Kind::Hazard;
            break;
        case Source::Spikes:
            if (static_cast<InteractSyetem::SpikeHurdle*>(c)->triggered) return false;
            out.kind = TrackThing::Kind::Hazard;
            break;
        case Source::Fatal:
            out.kind = TrackThing::Kind::Fatal;
            break;
        case Source::Gate:
            // Read by name: the gates' classes change more often than what they mean.
            if (SceneFields::Bool(*c, "triggered").value_or(false)) return false;
            // Zero raises the stage and any other value lowers it. A gate without the field counts
            // as zero.
            out.kind = SceneFields::Int(*c, "gateType").value_or(0) == 0 ? TrackThing::Kind::Gain
                                                                         : TrackThing::Kind::Loss;
            break;
        case Source::CageGate:
            out.kind = TrackThing::Kind::Gain;  // a watched ad evolves the insect
            break;
    }
    WorldShape shape = collider->worldShape();
    // Must come before the projection: a NaN centre stored in projectedFrom would make the
    // distance test below false from then on, and the bad projection would never be replaced.
    if (!shape.Finite()) return false;
    Vector3 center(shape.center);
    // Compared with the centre last projected, not with last frame's, so slow drift adds up: at 4
    // mm a frame the third frame projects again.
    if (!k.projected || Vector3::Distance(center, k.projectedFrom) > 0.01f) {
        k.distance = path.GetClosestDistanceAlongPath(center);
        Vector3 onPath = path.GetPointAtDistance(k.distance);
        Quaternion frame = path.GetRotationAtDistance(k.distance);
        Vector3 right = frame * Vector3::right();
        Vector3 forward = frame * Vector3::forward();
        // Signed, positive to the right: a centre 2 m left of the path gives -2 whichever way the
        // path bends there.
        k.lateral = Vector3::Dot(center - onPath, right);
        k.halfWidth = TrackExtentAlong(shape, right);
        k.halfDepth = TrackExtentAlong(shape, forward);
        k.projectedFrom = center;
        k.projected = true;
    }
    out.lateral = k.lateral;
    out.halfWidth = k.halfWidth;
    out.halfDepth = k.halfDepth;
    return true;
}

CharacterController3::SwerveBehavior* TrackReader::ActiveSwerve(
    const CharacterController3::CharacterController& insect) {
    // Only the first behaviour counts. If it is of another kind or has no control now, the result
    // is null and Read leaves no room to steer.
    if (insect.behaviours.empty()) return nullptr;
    auto* swerve = dynamic_cast<CharacterController3::SwerveBehavior*>(insect.behaviours[0].get());
    return swerve && swerve->CanControl() ? swerve : nullptr;
}

// Asks the insect's own interface object first, then the whole scene. A missing step on the way
// ends in null.
Image* TrackReader::FindBar(const CharacterController3::CharacterController& insect) {
    GameObject* ui = insect.uIManager.get();
    Component* manager = ui ? ui->GetComponentByTypeName("UIManager") : nullptr;
    if (!manager) manager = SceneFields::FindComponent("UIManager");
    GameObject* barObject = manager ? SceneFields::Object(*manager, "progressionBar") : nullptr;
    return barObject ? barObject->GetComponent<Image>() : nullptr;
}

bool TrackReader::Read(SteeringSnapshot& out) {
    if (!insect_) insect_ = FindObjectOfType<CharacterController3::CharacterController>();
    CharacterController3::CharacterController* insect = insect_.get();
    if (!insect || !insect->pathFollower) return false;
    SplineFollower* follower = insect->pathFollower.get();
    const SplinePath* path = follower->path.get();
    if (!path) return false;
    if (path != knownPath_) {
        // A new path (a new level, or the side path) moves every projection.
        known_.clear();
        knownPath_ = path;
        // Makes Collect run just below, so the emptied list is filled again within this read.
        framesSinceCollect_ = kTrackRecollectFrames;
    }
    if (++framesSinceCollect_ >= kTrackRecollectFrames) Collect();

    Transform* body = insect->transform();
    // The carrier's offset plus the body's own shift inside it. The swerve limits apply to that
    // shift alone, so they get the same offset added: offset 0.5 and limits -2 and 2 give -1.5 to
    // 2.5.
    out.x = follower->offset.x + body->localPosition().x;
    out.stage = insect->currentLevelCount;
    if (!barLookedUp_) {
        bar_ = FindBar(*insect);
        barLookedUp_ = true;
    }
    out.bar = bar_ ? bar_->fillAmount() : 0.5f;  // without a bar, neither full nor empty
    // Never below 0.5, even when stopped or paused, because at speed zero the time to reach a
    // thing ahead would be infinite.
    out.forwardSpeed =
        follower->isFollowing() && !follower->isPaused() ? std::max(follower->speed(), 0.5f) : 0.5f;
    if (auto* swerve = ActiveSwerve(*insect)) {
        out.minX = follower->offset.x + swerve->clampValueMin;
        out.maxX = follower->offset.x + swerve->clampValueMax;
    } else {
        // Nothing steers the insect now, so the range shrinks to the place where it is.
        out.minX = out.maxX = out.x;
    }

    // The insect's body around the carrier's place on the path (a revive puts the body ahead
    // of the carrier).
    Transform* carrier = follower->transform();
    Vector3 right = carrier->right(), forward = carrier->forward();
    if (Collider* own = insect->gameObject()->GetComponent<Collider>()) {
        WorldShape shape = own->worldShape();
        if (shape.Finite()) {
            // Signed distance of the body's centre ahead of the carrier. A centre 0.6 m behind
            // with a half length of 1.1 gives front 0.5 and back 1.7. Without a finite collider,
            // `out` keeps the sizes it came with.
            float along = Vector3::Dot(Vector3(shape.center) - carrier->position(), forward);
            float half = TrackExtentAlong(shape, forward);
            out.front = along + half;
            out.back = half - along;
            out.halfWidth = TrackExtentAlong(shape, right);
        }
    }

    out.things.clear();
    const float here = follower->distance();
    for (Known& k : known_) {
        TrackThing t;
        if (!Measure(k, *path, t)) continue;
        // Valid only after Measure, which may just have renewed k.distance. At distance 100 with a
        // lookAhead of 45, centres from 95 to 145 are kept.
        t.ahead = k.distance - here;
        if (t.ahead < -kTrackBehindLimit || t.ahead > lookAhead) continue;
        out.things.push_back(t);
    }
    return true;
}
