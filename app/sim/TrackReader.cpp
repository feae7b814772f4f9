#include "app/sim/TrackReader.h"

#include <cmath>

#include "app/sim/SceneFields.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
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

constexpr int kTrackRecollectFrames = 30;  // objects may be spawned during a level
constexpr float kTrackBehindLimit = 5.f;   // metres behind the insect still worth keeping

// Half the box's extent along a direction (the box is axis aligned in the world).
float TrackExtentAlong(const Vector3& extents, const Vector3& dir) {
    return std::fabs(extents.x * dir.x) + std::fabs(extents.y * dir.y) +
           std::fabs(extents.z * dir.z);
}

Collider* TrackColliderOf(GameObject& go) {
    if (Collider* c = go.GetComponent<Collider>()) return c;
    return go.GetComponentInChildren<Collider>();
}

}  // namespace

void TrackReader::Reset() {
    known_.clear();
    knownPath_ = nullptr;
    framesSinceCollect_ = kTrackRecollectFrames;
}

void TrackReader::Collect() {
    framesSinceCollect_ = 0;
    std::vector<Known> fresh;
    auto keep = [&](GameObject* go, Source source) {
        for (Known& k : known_) {
            if (k.object.get() == go && k.source == source) {
                fresh.push_back(k);  // keeps its projection
                return;
            }
        }
        Known k;
        k.object = go;
        k.source = source;
        fresh.push_back(k);
    };
    Engine::Get().ForEachObject([&](GameObject* go) {
        for (const auto& owned : go->components()) {
            Component* c = owned.get();
            if (auto* item = dynamic_cast<InteractSyetem::Collectable*>(c)) {
                // The end row is run on the centre line; nothing to steer for there.
                if (item->collectionType == CollectionType::onGround) keep(go, Source::Item);
            } else if (dynamic_cast<InteractSyetem::Hurdle*>(c)) {
                keep(go, Source::Hurdle);
            } else if (dynamic_cast<InteractSyetem::SpikeHurdle*>(c)) {
                keep(go, Source::Spikes);
            } else if (dynamic_cast<Moltara::Hurdle*>(c)) {
                keep(go, Source::Fatal);
            } else if (c->type().name == "Gate") {
                keep(go, Source::Gate);
            } else if (c->type().name == "UpgradeCharacterOnGate") {
                keep(go, Source::CageGate);
            }
        }
    });
    known_ = std::move(fresh);
}

bool TrackReader::Measure(Known& k, const SplinePath& path, TrackThing& out) {
    GameObject* go = k.object.get();
    if (!go || !go->activeInHierarchy()) return false;
    Collider* collider = TrackColliderOf(*go);
    if (!collider || !collider->enabled()) return false;
    switch (k.source) {
        case Source::Item: {
            auto* c = go->GetComponent<InteractSyetem::Collectable>();
            if (!c || !c->enabled()) return false;
            out.kind = TrackThing::Kind::Item;
            out.level = c->levelCount;
            break;
        }
        case Source::Hurdle: {
            auto* h = go->GetComponent<InteractSyetem::Hurdle>();
            if (!h || h->triggered) return false;  // spent hurdles no longer hurt
            out.kind = TrackThing::Kind::Hazard;
            break;
        }
        case Source::Spikes: {
            auto* h = go->GetComponent<InteractSyetem::SpikeHurdle>();
            if (!h || h->triggered) return false;
            out.kind = TrackThing::Kind::Hazard;
            break;
        }
        case Source::Fatal:
            out.kind = TrackThing::Kind::Fatal;
            break;
        case Source::Gate: {
            // Read by name: the gates' classes change more often than what they mean.
            Component* gate = go->GetComponentByTypeName("Gate");
            if (!gate || SceneFields::Bool(*gate, "triggered").value_or(false)) return false;
            out.kind = SceneFields::Int(*gate, "gateType").value_or(0) == 0
                           ? TrackThing::Kind::Gain
                           : TrackThing::Kind::Loss;
            break;
        }
        case Source::CageGate:
            out.kind = TrackThing::Kind::Gain;  // a watched ad evolves the insect
            break;
    }
    Bounds b = collider->bounds();
    if (!k.projected || Vector3::Distance(b.center, k.projectedFrom) > 0.01f) {
        k.distance = path.GetClosestDistanceAlongPath(b.center);
        Vector3 onPath = path.GetPointAtDistance(k.distance);
        Quaternion frame = path.GetRotationAtDistance(k.distance);
        Vector3 right = frame * Vector3::right();
        Vector3 forward = frame * Vector3::forward();
        k.lateral = Vector3::Dot(b.center - onPath, right);
        k.halfWidth = TrackExtentAlong(b.extents, right);
        k.halfDepth = TrackExtentAlong(b.extents, forward);
        k.projectedFrom = b.center;
        k.projected = true;
    }
    out.lateral = k.lateral;
    out.halfWidth = k.halfWidth;
    out.halfDepth = k.halfDepth;
    return true;
}

CharacterController3::SwerveBehavior* TrackReader::ActiveSwerve(
    const CharacterController3::CharacterController& insect) {
    if (insect.behaviours.empty()) return nullptr;
    auto* swerve = dynamic_cast<CharacterController3::SwerveBehavior*>(insect.behaviours[0].get());
    return swerve && swerve->CanControl() ? swerve : nullptr;
}

float TrackReader::BarFill(const CharacterController3::CharacterController& insect) {
    GameObject* ui = insect.uIManager.get();
    Component* manager = ui ? ui->GetComponentByTypeName("UIManager") : nullptr;
    if (!manager) manager = SceneFields::FindComponent("UIManager");
    GameObject* barObject = manager ? SceneFields::Object(*manager, "progressionBar") : nullptr;
    Image* bar = barObject ? barObject->GetComponent<Image>() : nullptr;
    return bar ? bar->fillAmount() : 0.5f;
}

bool TrackReader::Read(SteeringSnapshot& out) {
    auto* insect = FindObjectOfType<CharacterController3::CharacterController>();
    if (!insect || !insect->pathFollower) return false;
    SplineFollower* follower = insect->pathFollower.get();
    const SplinePath* path = follower->path.get();
    if (!path) return false;
    if (path != knownPath_) {
        // A new path (a new level, or the side path) moves every projection.
        known_.clear();
        knownPath_ = path;
        framesSinceCollect_ = kTrackRecollectFrames;
    }
    if (++framesSinceCollect_ >= kTrackRecollectFrames) Collect();

    Transform* body = insect->transform();
    out.x = follower->offset.x + body->localPosition().x;
    out.stage = insect->currentLevelCount;
    out.bar = BarFill(*insect);
    out.forwardSpeed =
        follower->isFollowing() && !follower->isPaused() ? std::max(follower->speed(), 0.5f) : 0.5f;
    if (auto* swerve = ActiveSwerve(*insect)) {
        out.minX = follower->offset.x + swerve->clampValueMin;
        out.maxX = follower->offset.x + swerve->clampValueMax;
    } else {
        out.minX = out.maxX = out.x;
    }

    // The insect's body around the carrier's place on the path (a revive puts the body ahead
    // of the carrier).
    Transform* carrier = follower->transform();
    Vector3 right = carrier->right(), forward = carrier->forward();
    if (Collider* own = insect->gameObject()->GetComponent<Collider>()) {
        Bounds b = own->bounds();
        float along = Vector3::Dot(b.center - carrier->position(), forward);
        float half = TrackExtentAlong(b.extents, forward);
        out.front = along + half;
        out.back = half - along;
        out.halfWidth = TrackExtentAlong(b.extents, right);
    }

    out.things.clear();
    const float here = follower->distance();
    for (Known& k : known_) {
        TrackThing t;
        if (!Measure(k, *path, t)) continue;
        t.ahead = k.distance - here;
        if (t.ahead < -kTrackBehindLimit || t.ahead > lookAhead) continue;
        out.things.push_back(t);
    }
    return true;
}
