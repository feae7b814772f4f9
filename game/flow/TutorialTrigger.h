#pragma once
// A tutorial spot on the track: the first time the insect runs into it, it asks the scene's
// tutorial manager for its lesson and switches its own collider off, so it fires once.

#include "game/flow/TutorialBase.h"

class Collider;
template <class T>
class TypeBuilder;

class TutorialTrigger : public TutorialBase {
public:
    void OnTriggerEnter(Collider& other) override;
    void PerfomAction() override;

    static void Describe(TypeBuilder<TutorialTrigger>& t);

private:
    bool fired_ = false;  // several colliders of the insect may enter in one step
};
