/*
 * Runs short visual effects from countdown timers. The event methods only start things: they set a
 * time left, play particles and sounds or shake the camera, and Update then counts each timer down
 * and derives scale, alpha, position or visibility from what remains. Stage changes arrive through
 * the character's update event, while coins are noticed by comparing totals each frame. Effects
 * that alter the model remember its earlier state, so EndPop and SetModelVisible can put it back.
 */
#include "game/player/PlayerJuice.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraShake.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/SoundManager.h"
#include "game/player/CharacterController.h"

using CharacterController3::CharacterController;

void PlayerJuice::Describe(TypeBuilder<PlayerJuice>& t) {
    t.Field("character", &PlayerJuice::character)
        .Field("model", &PlayerJuice::model)
        .Field("evolveBurst", &PlayerJuice::evolveBurst)
        .Field("eatSparkle", &PlayerJuice::eatSparkle)
        .Field("flash", &PlayerJuice::flash)
        .Field("numberPop", &PlayerJuice::numberPop)
        .Field("popScale", &PlayerJuice::popScale)
        .Field("popDuration", &PlayerJuice::popDuration)
        .Field("flashAlpha", &PlayerJuice::flashAlpha)
        .Field("flashDuration", &PlayerJuice::flashDuration)
        .Field("blinkDuration", &PlayerJuice::blinkDuration)
        .Field("blinkRate", &PlayerJuice::blinkRate)
        .Field("shakeAmplitude", &PlayerJuice::shakeAmplitude)
        .Field("shakeDuration", &PlayerJuice::shakeDuration)
        .Field("numberRise", &PlayerJuice::numberRise)
        .Field("numberDuration", &PlayerJuice::numberDuration)
        .Field("evolveSound", &PlayerJuice::evolveSound)
        .Field("hitSound", &PlayerJuice::hitSound)
        .Field("eatSound", &PlayerJuice::eatSound);
}

void PlayerJuice::Awake() {
    Instance = Ref<PlayerJuice>(this);
    if (!character)
        character = Ref<CharacterController>(GetComponentInParent<CharacterController>());
    CharacterController::onCharacterUpdate.Bind(this, &PlayerJuice::Evolved);
    if (Image* f = flash.get()) f->color.a = 0.f;
    if (Text* n = numberPop.get()) n->color.a = 0.f;
}

void PlayerJuice::Start() {
    if (CharacterController* c = character.get()) {
        // Taking the current values as the baseline keeps coins the player already owns from
        // popping up as a gain in the first Update.
        lastStage_ = c->currentLevel;
        lastCoins_ = c->totallCollection;
    }
    // A hit's blink lists the shown form's renderers: room for every form's now, not in play.
    if (Transform* m = model.get()) {
        m->gameObject()->GetComponentsInChildren(renderers_, true);
        hidden_.reserve(renderers_.size());
    }
}

void PlayerJuice::OnDestroy() {
    // Leaves the reference alone if another component has since taken it.
    if (Instance.get() == this) Instance.Reset();
}

void PlayerJuice::OnDisable() {
    // Update stops while disabled, so an effect cut off midway would leave the model enlarged or
    // invisible. Everything is put back to rest here instead.
    EndPop();
    SetModelVisible(true);
    blinkLeft_ = 0.f;
    flashLeft_ = 0.f;
    numberLeft_ = 0.f;
    if (Image* f = flash.get()) f->color.a = 0.f;
    if (Text* n = numberPop.get()) n->color.a = 0.f;
}

void PlayerJuice::Evolved(int stage) {
    // The first form shown is where the run starts, not a step up. A step down in play is a
    // hit; off the track it is the gallery showing a smaller form, which hurts nobody.
    const int previous = lastStage_;
    lastStage_ = stage;
    if (previous < 0 || stage == previous) return;
    if (stage < previous) {
        const CharacterController* c = character.get();
        // The shrink has its own sound from whatever caused it.
        if (c && c->inGamePlay) Flinch();
        return;
    }
    if (ParticleSystem* p = evolveBurst.get()) p->Play();
    if (Transform* m = model.get()) {
        // An evolve during a running pop keeps the first base; reading the scale again would take
        // the enlarged size as the normal one, and the model would stay too big.
        if (!popping_) popBase_ = m->localScale();
        popping_ = true;
        // Update divides by the duration with this same floor of 0.01, so a popDuration of zero
        // gives a very short pop and no division by zero.
        popLeft_ = std::max(popDuration, 0.01f);
    }
    if (flash) flashLeft_ = std::max(flashDuration, 0.01f);
    ShowNumber("EVOLVED!");
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayOneShot(evolveSound, 0.7f);
}

void PlayerJuice::Hit() {
    Flinch();
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayOneShot(hitSound, 0.8f);
}

// Shared by Hit, which adds its own sound, and by a step down in Evolved, which does not. A new
// hit during a blink restarts the full duration.
void PlayerJuice::Flinch() {
    blinkLeft_ = std::max(blinkDuration, 0.f);
    // The cycle starts in its hidden half, so the model vanishes at the first update after the
    // hit.
    blinkClock_ = 0.f;
    if (Camera* cam = Camera::main()) {
        if (CameraShake* shake = cam->GetComponent<CameraShake>())
            shake->Shake(shakeAmplitude, shakeDuration);
    }
}

void PlayerJuice::Ate() {
    if (ParticleSystem* p = eatSparkle.get()) p->Play();
    ShowNumber("+1");
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayOneShot(eatSound, 0.5f);
}

void PlayerJuice::CoinsGained(int amount) {
    if (amount <= 0) return;
    ShowNumber("+" + std::to_string(amount) + (amount == 1 ? " coin" : " coins"));
}

void PlayerJuice::ShowNumber(const std::string& text) {
    Text* n = numberPop.get();
    if (!n) return;
    // The resting place is read once, before Update first moves the text. Reading it again in the
    // middle of a rise would start the next pop from a higher point each time.
    if (!numberPlaced_) {
        numberBase_ = n->transform()->localPosition();
        numberPlaced_ = true;
    }
    n->text = text;
    // There is a single text, so a new message replaces the one showing and restarts its rise and
    // fade.
    numberLeft_ = std::max(numberDuration, 0.01f);
}

void PlayerJuice::SetModelVisible(bool visible) {
    if (visible) {
        // Only renderers the blink itself switched off are listed, so those disabled for other
        // reasons stay disabled. The Refs cover renderers destroyed in the meantime.
        for (const Ref<MeshRenderer>& r : hidden_)
            if (MeshRenderer* m = r.get()) m->SetEnabled(true);
        hidden_.clear();
        return;
    }
    Transform* m = model.get();
    // A filled list means the model is already hidden, which spares a new search on each frame of
    // the hidden half.
    if (!m || !hidden_.empty()) return;
    m->gameObject()->GetComponentsInChildren(renderers_);
    for (MeshRenderer* r : renderers_) {
        if (!r->enabled()) continue;
        r->SetEnabled(false);
        hidden_.emplace_back(r);
    }
}

void PlayerJuice::EndPop() {
    // popBase_ holds a measured scale only once a pop has begun; without this check OnDisable
    // could force the default scale of 1 on the model.
    if (!popping_) return;
    popping_ = false;
    popLeft_ = 0.f;
    if (Transform* m = model.get()) m->SetLocalScale(popBase_);
}

void PlayerJuice::Update() {
    // Unscaled time keeps the effects running at normal speed while the game is slowed or paused
    // through the time scale.
    const float dt = Time::unscaledDeltaTime;
    if (CharacterController* c = character.get()) {
        if (c->totallCollection > lastCoins_) CoinsGained(c->totallCollection - lastCoins_);
        // Updated on a loss too, so after spending, the next gain is counted from the lower total.
        lastCoins_ = c->totallCollection;
    }
    if (isPopping()) {
        popLeft_ = std::max(0.f, popLeft_ - dt);
        const float t = 1.f - popLeft_ / std::max(popDuration, 0.01f);
        // Up fast, settle back with a little overshoot.
        const float k = std::sin(t * 3.14159265f) * (1.f - 0.35f * t);
        // Halfway, t = 0.5 gives k = 1 * (1 - 0.175) = 0.825, so a popScale of 1.3 makes the model
        // about 1.25 times its base size.
        if (Transform* m = model.get()) m->SetLocalScale(popBase_ * (1.f + (popScale - 1.f) * k));
        // Sets the exact base scale at the end, without the rounding left over from the sine.
        if (popLeft_ <= 0.f) EndPop();
    }
    if (flashLeft_ > 0.f) {
        flashLeft_ = std::max(0.f, flashLeft_ - dt);
        // Fades in a straight line from flashAlpha: 0.55 with half the time left gives 0.275.
        if (Image* f = flash.get())
            f->color.a = flashAlpha * flashLeft_ / std::max(flashDuration, 0.01f);
    }
    if (blinkLeft_ > 0.f) {
        blinkLeft_ = std::max(0.f, blinkLeft_ - dt);
        blinkClock_ += dt;
        // At blinkRate 10 a cycle lasts 0.1 seconds, hidden for the first 0.05 and shown for the
        // rest. The test on blinkLeft_ makes the last update show the model, wherever the cycle
        // stands.
        const bool off =
            blinkLeft_ > 0.f && std::fmod(blinkClock_ * std::max(blinkRate, 0.1f), 1.f) < 0.5f;
        SetModelVisible(!off);
    }
    if (numberLeft_ > 0.f) {
        numberLeft_ = std::max(0.f, numberLeft_ - dt);
        const float t = 1.f - numberLeft_ / std::max(numberDuration, 0.01f);
        if (Text* n = numberPop.get()) {
            n->transform()->SetLocalPosition(numberBase_ + Vector3(0.f, numberRise * t, 0.f));
            // Opaque for the first 60 percent of its life, then fading evenly: t = 0.8 gives 1 -
            // 0.2 / 0.4 = 0.5.
            n->color.a = numberLeft_ <= 0.f ? 0.f
                         : t < 0.6f         ? 1.f
                                            : std::max(0.f, 1.f - (t - 0.6f) / 0.4f);
        }
    }
}
