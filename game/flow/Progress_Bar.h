#pragma once
// The in-level distance bar: fills as the insect nears the object tagged "FillerEndPoint" and
// shows the current and next level numbers at its ends.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class GameObject;
class Image;
class Text;
template <class T>
class TypeBuilder;
namespace CharacterController3 {
class CharacterController;
}

class Progress_Bar : public Component {
public:
    static constexpr const char* kEndPointTag = "FillerEndPoint";

    static inline Ref<Progress_Bar> Instance;

    Ref<GameObject> endPoint;  // found at start
    Ref<Image> uiFillImage;
    Ref<Text> uiStartText;
    Ref<Text> uiEndText;
    float totalDistance = 0.f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The insect reached the end: the bar reads empty from now on, instead of being filled
    // again by the next frame's distance.
    void EndReached();

    static void Describe(TypeBuilder<Progress_Bar>& t);

private:
    Ref<CharacterController3::CharacterController> player_;
};
