#pragma once
// The feel of the player's key moments, on top of what the game already does: an evolve gets a
// particle burst, a screen flash, a scale pop of the model and a fanfare; a hit makes the model
// blink while it recovers and shakes the camera; eating and coins pop a number over the insect.
// Looks and sound only: nothing here changes what the insect can do.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class Image;
class MeshRenderer;
class ParticleSystem;
class Text;
class Transform;
template <class T>
class TypeBuilder;
namespace CharacterController3 {
class CharacterController;
}

class PlayerJuice : public Component {
public:
    static inline Ref<PlayerJuice> Instance;

    // Editor fields.
    Ref<CharacterController3::CharacterController> character;
    Ref<Transform> model;  // scaled by the evolve pop; holds no collider
    Ref<ParticleSystem> evolveBurst;
    Ref<ParticleSystem> eatSparkle;
    Ref<Image> flash;           // a full-screen image, shown briefly on evolve
    Ref<Text> numberPop;        // over the insect: "+1", "+5 coins"
    float popScale = 1.3f;      // the model's peak size in the evolve pop, times its own
    float popDuration = 0.35f;  // seconds
    float flashAlpha = 0.55f;
    float flashDuration = 0.3f;
    float blinkDuration = 0.9f;    // seconds of blinking after a hit
    float blinkRate = 10.f;        // blinks a second
    float shakeAmplitude = 0.18f;  // world units
    float shakeDuration = 0.3f;
    float numberRise = 0.9f;  // local units the pop climbs over its life
    float numberDuration = 0.7f;
    std::string evolveSound = "evolve";
    std::string hitSound = "hurt";
    std::string eatSound = "sparkle";

    // The moments. Each is safe to call at any time, with any reference missing.
    void Evolved(int stage);
    void Hit();
    void Ate();
    void CoinsGained(int amount);

    bool isBlinking() const { return blinkLeft_ > 0.f; }
    bool isPopping() const { return popping_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<PlayerJuice>& t);

private:
    void Flinch();  // the blink and the shake of a hit, without its sound
    void ShowNumber(const std::string& text);
    void SetModelVisible(bool visible);
    void EndPop();

    int lastStage_ = -1;
    int lastCoins_ = 0;
    bool popping_ = false;
    float popLeft_ = 0.f;
    Vector3 popBase_{1.f, 1.f, 1.f};
    float flashLeft_ = 0.f;
    float blinkLeft_ = 0.f;
    float blinkClock_ = 0.f;
    float numberLeft_ = 0.f;
    Vector3 numberBase_;
    bool numberPlaced_ = false;
    std::vector<Ref<MeshRenderer>> hidden_;  // renderers the blink switched off
    std::vector<MeshRenderer*> renderers_;   // the model's, found again at each blink
};
