#pragma once
// What every tutorial spot on the track carries: the lesson it asks for and the point the
// pointer marks while the lesson shows.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "game/flow/Tutorial.h"

class Transform;
template <class T>
class TypeBuilder;

class TutorialBase : public Component {
public:
    Tutorial tutorialType = Tutorial::None;
    Ref<Transform> insectPos;  // empty: the spot's own position

    // The world point the pointer marks.
    Vector3 PointerTarget() const;

    virtual void PerfomAction() {}

    static void Describe(TypeBuilder<TutorialBase>& t);
};
