#pragma once
// The live places: every frame each runner is ranked by its straight-line distance to the
// finish (closer is better, equal distances share a place) and its label shows the place. It
// also holds the race's cameras and the player's placeholder and label for the racer choice.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class GameObject;
class Text;
template <class T>
class TypeBuilder;

class AIUpdateText : public Component {
public:
    static inline Ref<AIUpdateText> Instance;

    Ref<GameObject> endPoint;
    Ref<GameObject> racePlayer;       // the player's runner root
    std::vector<Ref<GameObject>> ai;  // computer runner roots; a slot may be empty
    Ref<Text> playerText;
    std::vector<Ref<Text>> aiText;     // same order as ai
    Ref<GameObject> raceinsectMesh;    // the player's placeholder model
    Ref<GameObject> raceinsectCanvas;  // the player's label, moved onto the racer model
    Ref<GameObject> playerCamera;      // follows the player's runner during the race
    Ref<GameObject> stageCamera;       // frames the podium

    float playerDistance = 0.f;
    std::vector<float> aiDistance;

    // Place of each entry: 1 + the entries strictly closer. ranks is resized to distances.
    static void Rank(const std::vector<float>& distances, std::vector<int>& ranks);

    void Awake() override;
    void Update() override;

    void SetAiIdleStae();
    void SetAiWalkStae();

    // The places shown last frame: the player's first, then the computer runners'.
    const std::vector<int>& places() const { return ranks_; }

    static void Describe(TypeBuilder<AIUpdateText>& t);

private:
    void FireOnAi(const char* trigger);
    static void Show(Text* label, int place);

    std::vector<float> all_;
    std::vector<int> ranks_;
};
