/*
 * Handles a skull pickup by two kinds of collider, told apart by tag. A "Legs" catcher carries the
 * skull while it shrinks, and the count and coin are settled when the tween completes; the
 * insect's own body is paid at once. Both paths set taken_ before any reward and add to the
 * controller's totallCollection.
 */
#include "game/interaction/Skull.h"

#include <string>

#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/flow/SoundManager.h"
#include "game/flow/Vibration.h"
#include "game/interaction/CoinFlight.h"
#include "game/interaction/LevelFeedback.h"
#include "game/player/CharacterController.h"

namespace InteractSyetem {

using CharacterController3::CharacterController;

namespace {
void SkullFeedback() {
    Vibration::VibrateNope();
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayOneShot(s->skullcollection, 1.f);
}

void SkullPlay(CharacterController* c) {
    if (c && c->skullPickupParticle) c->skullPickupParticle->Play();
}
}  // namespace

int Skull::SkullCOunt() {
    return PlayerPrefs::GetInt(kSkullCountKey, 0);
}

void Skull::SetSkullCOunt(int value) {
    PlayerPrefs::SetInt(kSkullCountKey, value);
}

void Skull::OnTriggerEnter(Collider& other) {
    // Taken once: a second collider arriving in the same step must not pay again.
    if (taken_) return;
    if (other.CompareTag("Legs")) {
        TakenByLegs(other);
    } else if (other.CompareTag("Player")) {
        TakenByPlayer(other);
    }
}

void Skull::TakenByLegs(Collider& legs) {
    taken_ = true;
    CharacterController* c = LevelFeedback::Player();
    if (c) ++c->totallCollection;
    // Removed at once, as the skull stays in the scene for the half second of shrinking and should
    // touch nothing more.
    if (auto* own = GetComponent<Collider>()) Destroy(own);
    Transform* t = transform();
    // Parented and then set to local zero, so the skull sits on the catcher and moves along with
    // it.
    t->SetParent(legs.transform(), false);
    t->SetLocalPosition(Vector3::zero());
    Ref<Collider> catcher(&legs);
    // The catcher is off while it holds a skull, so it takes one at a time. The callback switches
    // it back on through a Ref, since it may be gone by then.
    legs.SetEnabled(false);
    Tweens::DOScale(t, 0.f, kShrinkSeconds).OnComplete(this, [this, catcher] {
        SkullFeedback();
        if (Collider* l = catcher.get()) l->SetEnabled(true);
        // From a stored 0, three skulls give 1, 2 and 3; the third pays and the store goes back to
        // 0.
        const int count = SkullCOunt() + 1;
        const bool pays = count >= kSkullsPerCoin;
        SetSkullCOunt(pays ? 0 : count);
        CoinFlight::FromWorld(transform()->position(), pays);
        SkullFeedback();
        SkullPlay(LevelFeedback::Player());
        Destroy(gameObject());
    });
}

void Skull::TakenByPlayer(Collider& player) {
    auto* c = player.GetComponentInParent<CharacterController>();
    // Leaves before taken_ is set, so the insect can still take the skull later.
    if (!c) return;  // a "Player" collider away from the insect
    taken_ = true;
    characterController = Ref<CharacterController>(c);
    gameObject()->SetActive(false);
    const Vector3 at = transform()->position();
    // The open world also refreshes two on-screen counters, and returns before the pickup
    // particle, sound and vibration used on tracks.
    if (c->openWorldCheck) {
        ++c->totallCollection;
        CoinFlight::FromWorld(at, true);
        if (c->totallCollection_Text)
            c->totallCollection_Text->text = std::to_string(c->totallCollection);
        ++c->currentsquidManseatValue;
        if (c->eatTotalSquidMans_Text)
            c->eatTotalSquidMans_Text->text = std::to_string(c->currentsquidManseatValue);
        return;
    }
    SkullPlay(c);
    ++c->totallCollection;
    CoinFlight::FromWorld(at, true);
    SkullFeedback();
}

void Skull::Describe(TypeBuilder<Skull>& t) {
    t.Base<TriggerEffector>().Field("characterController", &Skull::characterController);
}

}  // namespace InteractSyetem
