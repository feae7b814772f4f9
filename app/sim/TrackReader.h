#pragma once
// What the autoplay bot sees of a track level: the insect's place, stage, bar and swerve limits,
// and the items and hazards ahead, all measured in the path's frame (distance along it, offset
// to its right) so bends do not fool the steering. It only reads the scene.

#include <vector>

#include "app/sim/SteeringPlanner.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Collider;
class Component;
class GameObject;
class Image;
class SplinePath;

namespace CharacterController3 {
class CharacterController;
class SwerveBehavior;
}  // namespace CharacterController3

class TrackReader {
public:
    // Things further ahead than this are left out of the snapshot.
    float lookAhead = 45.f;

    // Forgets the cached level objects; call when a scene loads.
    void Reset();

    // Fills `out` from the loaded scene. False when there is no insect on a path.
    bool Read(SteeringSnapshot& out);

    // The insect's swerve behaviour while it steers the insect, or null.
    static CharacterController3::SwerveBehavior* ActiveSwerve(
        const CharacterController3::CharacterController& insect);
    // The eating bar as the interface shows it, or null when the scene has none.
    static Image* FindBar(const CharacterController3::CharacterController& insect);

private:
    // What put the object on the list, to read its state by.
    enum class Source { Item, Hurdle, Spikes, Fatal, Gate, CageGate };

    struct Known {
        Ref<GameObject> object;
        Ref<Component> component;  // the one that made it a thing: its state is read each frame
        Ref<Collider> collider;
        Source source = Source::Item;
        // Where it stood when last projected onto the path, and the projection.
        Vector3 projectedFrom{0.f, 0.f, 0.f};
        float distance = 0.f;
        float lateral = 0.f;
        float halfWidth = 0.f;
        float halfDepth = 0.f;
        bool projected = false;
    };

    void Collect();
    bool Measure(Known& k, const SplinePath& path, TrackThing& out);

    std::vector<Known> known_;
    const SplinePath* knownPath_ = nullptr;
    int framesSinceCollect_ = 0;
    Ref<CharacterController3::CharacterController> insect_;
    Ref<Image> bar_;
    bool barLookedUp_ = false;
};
