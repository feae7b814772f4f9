#pragma once
// Food or a creature with a level number. The insect eats it when its own stage is at least that
// number and is hurt by it otherwise. On the track eating fills a quarter of the bar; in the
// end-point row every eaten item pays a coin and the first one too big ends the level; in the
// open world an eaten creature is marked caught. A lizard's "Legs" catch items whole.
//
// The item reacts to every new entry with the sizes of that moment: one that hurt stays and
// hurts again.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Registry.h"
#include "game/interaction/CollectionType.h"
#include "game/interaction/TriggerEffector.h"

class Camera;
class MeshRenderer;
class ParticleSystem;
class RectTransform;
class Text;
class TweenAnimation;

namespace CharacterController3 {
class CharacterController;
}

namespace InteractSyetem {

class Collectable : public TriggerEffector {
public:
    static constexpr float kBarStep = 0.25f;
    static constexpr int kPulsesPerStage = 3;

    // Editor fields.
    CollectionType collectionType = CollectionType::onGround;
    int level = 0;       // handed to the bar, which ignores it
    int levelCount = 1;  // eaten when the insect's stage is at least this
    Ref<Text> levelNumberText;
    Ref<Text> levelText;
    Ref<GameObject> x1Point;  // end-point reward markers, each with a "Pop" tween
    Ref<GameObject> x2Point;
    Ref<ParticleSystem> Conff;
    Prefab spider;  // short-lived effect where the item was eaten
    bool isLizardScene = false;
    Ref<GameObject> antData;
    Ref<GameObject> endPointPart;  // the platform piece under an end-point item
    float fallForce = 10.f;
    Ref<MeshRenderer> meshRenderer;  // not used by the game's code
    Ref<GameObject> playerDetection;
    bool canTake = false;

    // Run-time state.
    Ref<CharacterController3::CharacterController> characterController;
    Ref<TweenAnimation> catcherAnimation;  // the lizard's, once its "Legs" caught this item

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    void UpdateTextColor(int insectLevel);
    static Vector3 WordPointToCanvasPoint(const Camera* camera, const Vector3& worldPoint,
                                          const RectTransform* canvasRect);
    void GroundAction();
    void EndPointAction();

    // "07" for 7, "12" for 12.
    static std::string LevelLabel(int value);

    static void Describe(TypeBuilder<Collectable>& t);

protected:
    void OnEffect(Collider&, IEffectContainer&) override {}  // entries are handled above

private:
    CharacterController3::CharacterController* Controller() const;
    void CaughtByLegs(Collider& legs);
    void PayOneCoin();
    void SpawnSpider(float lifetime);
    void BlobEffect(bool counted);
};

}  // namespace InteractSyetem
