/*
 * Sells two upgrades for coins, the character's form and the follower's speed, and keeps their
 * progress in PlayerPrefs. Awake seeds or restores the stored values, then Start fills the labels
 * and buttons. A purchase checks the balance, stores the new level, pays, and then refreshes what
 * the player sees. A form picked in the gallery arrives through GalaryManager::onCharacterUpdate
 * and shares SetForm and the price step with the paid upgrade, but takes no coins. Both ways of
 * changing form end by sending the zero-based form index on onCharacterUpGrade.
 */
#include "game/economy/UpgardeManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/EconomyFeedback.h"
#include "game/economy/GalaryManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/flow/UIManager.h"
#include "game/player/CharacterController.h"

using CharacterController3::CharacterController;

namespace {
// A label the layout leaves out is simply skipped, so callers pass their references unchecked.
void Show(Text* text, int value) {
    if (text) text->text = std::to_string(value);
}

// Spending goes through the coins manager so its counters follow; without one the stored
// balance still pays.
void Pay(int price) {
    // The balance is not checked here: both callers refuse a short balance before they get this
    // far.
    if (CoinsManager* coins = CoinsManager::Instance.get()) {
        coins->DecCoins(price);
    } else {
        CoinsManager::SetCoins(CoinsManager::Coins() - price);
    }
}
}  // namespace

int UpgardeManager::StartGame() {
    return PlayerPrefs::GetInt(kStartGameKey, 0);
}
void UpgardeManager::SetStartGame(int value) {
    PlayerPrefs::SetInt(kStartGameKey, value);
}
// An unset factor reads 0, which a count of 0 already reaches, so Awake has to seed it before the
// first price step.
int UpgardeManager::UpgradeFactorOfCharacter() {
    return PlayerPrefs::GetInt(kFactorKey, 0);
}
void UpgardeManager::SetUpgradeFactorOfCharacter(int value) {
    PlayerPrefs::SetInt(kFactorKey, value);
}
int UpgardeManager::UpgardeCount() {
    return PlayerPrefs::GetInt(kCountKey, 0);
}
void UpgardeManager::SetUpgardeCount(int value) {
    PlayerPrefs::SetInt(kCountKey, value);
}
int UpgardeManager::UpgardePrice() {
    return PlayerPrefs::GetInt(kPriceKey, 0);
}
void UpgardeManager::SetUpgardePrice(int value) {
    PlayerPrefs::SetInt(kPriceKey, value);
}
// The scene name is part of both speed keys, so each scene keeps its own speed progress, while the
// character price and count are shared between scenes.
std::string UpgardeManager::SpeedLevelKey() {
    return "SpeedLevel" + EconomyFeedback::SceneName();
}
std::string UpgardeManager::SpeedKey() {
    return "Speed" + EconomyFeedback::SceneName();
}

// Looks the controller up on first use and keeps it; an empty reference is looked up again on the
// next call. The result can still be null, so callers check it.
CharacterController* UpgardeManager::Controller() {
    if (!characterController) {
        ReferenceManager* refs = ReferenceManager::instance.get();
        if (refs && refs->characterController) {
            characterController = refs->characterController;
        } else {
            characterController = FindObjectOfType<CharacterController>(true);
        }
    }
    return characterController.get();
}

// Does nothing while the controller or its follower is absent. The speed field keeps the value, so
// a later call can still deliver it.
void UpgardeManager::GiveFollowerSpeed(float value) {
    CharacterController* c = Controller();
    if (c && c->pathFollower) c->pathFollower->SetSpeed(value);
}

// ---- Lifecycle -------------------------------------------------------------------------------

void UpgardeManager::Awake() {
    // The first manager to wake keeps the static reference; a later one does not replace it but
    // still runs the rest of Awake.
    if (!instace) {
        instace = Ref<UpgardeManager>(this);
    }
    // Runs once per install: the flag is stored with the factor, so later launches keep whatever
    // factor is in the store.
    if (StartGame() == 0) {
        SetStartGame(1);
        SetUpgradeFactorOfCharacter(2);
    }

    CharacterController* c = Controller();
    // Level 0 means no form has been stored yet, so the price starts from charcterPrice. The
    // purchase count restarts too, unless the controller is already past form 5, where the count
    // no longer paces the price.
    if (PlayerPrefs::GetInt(CharacterController::LevelKey(), 0) == 0) {
        if (!c || c->currentLevelCount <= 5) SetUpgardeCount(0);
        SetUpgardePrice(charcterPrice);
    } else if (UpgardePrice() <= 0) {
        // The controller woke first on a fresh install and stored its form before we could see
        // the empty key: without this the first upgrades would be free.
        SetUpgardePrice(charcterPrice);
    }

    // A speed level of 0 means nothing is stored for this scene. In that case the else branch
    // stores the editor speed with level 1, so the next launch takes this path.
    if (PlayerPrefs::GetInt(SpeedLevelKey(), 0) != 0) {
        speedLevel = PlayerPrefs::GetInt(SpeedLevelKey(), 0);
        float stored = PlayerPrefs::GetFloat(SpeedKey(), speed);
        // A NaN would never leave again: it compares false against kMaxSpeed, and std::min in
        // UpgardeSpeed would hand it back to be stored once more. The editor speed stands in for
        // it.
        if (std::isfinite(stored)) {
            speed = stored;
        } else {
            Debug::LogWarning("UpgardeManager: stored '{}' is not a number; using {}", SpeedKey(),
                              speed);
        }
        GiveFollowerSpeed(speed);
    } else {
        GiveFollowerSpeed(speed);
        speedLevel = 1;
        PlayerPrefs::SetInt(SpeedLevelKey(), speedLevel);
        PlayerPrefs::SetFloat(SpeedKey(), speed);
    }

    GalarySystem::GalaryManager::onCharacterUpdate.Bind(this,
                                                        &UpgardeManager::UpDateCaharcterByStore);
}

void UpgardeManager::Start() {
    Show(priceTextOfCharacter.get(), UpgardePrice());
    CharacterController* c = Controller();
    // Without a controller the label falls back to the stored level.
    Show(levelText.get(),
         c ? c->currentLevelCount : PlayerPrefs::GetInt(CharacterController::LevelKey(), 0));
    Show(priceTextOfSpeed.get(), speedPrice);
    Show(levelTextofSpeed.get(), speedLevel);
    // Repeats the call made in Awake, for a follower that could not be reached then.
    GiveFollowerSpeed(speed);
    InitialCash();
}

void UpgardeManager::OnDestroy() {
    onCharacterUpGrade.Clear();
    // Only the registered manager empties the reference, so destroying a second one leaves the
    // first in place.
    if (instace.get() == this) {
        instace.Reset();
    }
}

// ---- Buttons ---------------------------------------------------------------------------------

void UpgardeManager::InitialCash() {
    CheckCash(UpgardePrice(), adButtonOfCharacter.get(), cashSpriteCharacter.get());
    CheckCash(kSpeedButtonsThreshold, adButtonOfSpeed.get(), cashSpritespeed.get());
}

// Exactly one button of the pair is shown. At a price of 15, 14 coins show the ad button and 15
// show the buy button.
void UpgardeManager::CheckCash(int price, GameObject* adButton, GameObject* buyButton) {
    bool short_ = CoinsManager::Coins() < price;
    if (adButton) adButton->SetActive(short_);
    if (buyButton) buyButton->SetActive(!short_);
}

// Buys the next form. The steps are ordered: the level rises before UpGradePrice reads it, and
// InitialCash runs after both the payment and the price step, because it compares the new balance
// with the new price.
void UpgardeManager::UpgardeCharcter() {
    const int price = UpgardePrice();
    if (CoinsManager::Coins() < price) return;
    // The hint hand goes away as soon as the balance covers the price, even if the upgrade is then
    // refused below.
    if (UIManager* ui = UIManager::instance.get()) {
        if (GameObject* hand = ui->Hand.get()) hand->SetActive(false);
    }
    CharacterController* c = Controller();
    if (!c) {
        Debug::LogWarning("UpgardeManager '{}': no character controller to upgrade", name());
        return;
    }
    // Levels count from 1, so a level equal to the number of insects is the last form. With 10
    // insects, level 10 stops here and no coins are taken.
    if (c->currentLevelCount >= static_cast<int>(c->insects.size())) {
        Debug::Log("FinalUp");
        return;
    }
    // Tests the level before it rises, so the purchase from form 5 to 6 is still counted, although
    // UpGradePrice then sees 6 and ignores the count.
    if (c->currentLevelCount <= 5) SetUpgardeCount(UpgardeCount() + 1);
    EconomyFeedback::UpgradeFeedback();
    if (c->upGradelevelParticle) c->upGradelevelParticle->Play();

    c->currentLevelCount += 1;
    PlayerPrefs::SetInt(CharacterController::LevelKey(), c->currentLevelCount);
    Pay(price);
    SetForm(c->currentLevelCount);
    if (characterUi) TweenAnimation::RestartById(characterUi.get(), "Pop");
    UpGradePrice();
    InitialCash();
    onCharacterUpGrade.Invoke(c->currentLevelCount - 1);
}

// Updates the label and the controller only. Both callers have already set currentLevelCount and
// stored the level under LevelKey.
void UpgardeManager::SetForm(int level) {
    Show(levelText.get(), level);
    if (CharacterController* c = Controller()) {
        c->currentLevel = level;
        c->UpgardeLevelOfCharacter(level);
    }
}

// Sets the price of the next purchase from the current level. Starting at form 1 with price 10,
// factor 2 and count 0, buying form 2 makes the count 1 and keeps 10; form 3 makes it 2, so the
// price becomes 15 and the count 0. Form 4 keeps 15, form 5 gives 20, and from form 6 on each call
// adds 5.
void UpgardeManager::UpGradePrice() {
    CharacterController* c = Controller();
    int level = c ? c->currentLevelCount : PlayerPrefs::GetInt(CharacterController::LevelKey(), 0);
    if (level < kCheapPriceLevels) {
        // At or past the factor, not only on it: a count left above a lowered factor would
        // otherwise never step the price again.
        if (UpgardeCount() >= UpgradeFactorOfCharacter()) {
            SetUpgardePrice(UpgardePrice() + kPriceStep);
            SetUpgardeCount(0);
        }
    } else {
        SetUpgardePrice(UpgardePrice() + kPriceStep);
    }
    Show(priceTextOfCharacter.get(), UpgardePrice());
}

void UpgardeManager::UpgardeSpeed() {
    // Steps of 0.15 never land on 10.0 exactly, so the top is a cap, not an equality.
    if (CoinsManager::Coins() < speedPrice || speed >= kMaxSpeed) return;
    EconomyFeedback::UpgradeFeedback();
    // From 8.0, thirteen steps reach 9.95 and the fourteenth is cut to 10.0; after that the check
    // above refuses the purchase before any coins are taken.
    speed = std::min(speed + kSpeedStep, kMaxSpeed);
    GiveFollowerSpeed(speed);
    speedLevel += 1;
    // Level and speed are stored together, because Awake reads the stored speed only when the
    // level is not 0.
    PlayerPrefs::SetInt(SpeedLevelKey(), speedLevel);
    PlayerPrefs::SetFloat(SpeedKey(), speed);
    // Paying comes before InitialCash so that the buttons are chosen from the reduced balance.
    Pay(speedPrice);
    InitialCash();
    Show(levelTextofSpeed.get(), speedLevel);
    if (speedUi) TweenAnimation::RestartById(speedUi.get(), "Pop");
}

// Takes a zero-based form id: id 3 stores level 4 and sends 3 to the listeners. With no
// controller, or one without insects, there is no upper bound to test, so only negative ids are
// refused.
void UpgardeManager::UpDateCaharcterByStore(int id) {
    CharacterController* c = Controller();
    int forms = c ? static_cast<int>(c->insects.size()) : 0;
    if (id < 0 || (forms > 0 && id >= forms)) {
        Debug::LogWarning("UpgardeManager: the gallery chose form {}, which does not exist", id);
        return;
    }
    // Runs before the new level is set, so the form being left decides the step. Leaving form 3
    // with count 1 and factor 2 keeps the price; leaving form 6 or higher adds 5.
    UpGradePrice();
    EconomyFeedback::UpgradeFeedback();
    int level = id + 1;
    if (c) c->currentLevelCount = level;
    PlayerPrefs::SetInt(CharacterController::LevelKey(), level);
    SetForm(level);
    onCharacterUpGrade.Invoke(level - 1);
}

// The names are plain strings, so renaming a member does not rename its entry here. Values loaded
// into speed and speedLevel are starting values: Awake replaces them when the scene has stored
// ones.
void UpgardeManager::Describe(TypeBuilder<UpgardeManager>& t) {
    t.Field("characterController", &UpgardeManager::characterController)
        .Field("charcterPrice", &UpgardeManager::charcterPrice)
        .Field("speed", &UpgardeManager::speed)
        .Field("speedPrice", &UpgardeManager::speedPrice)
        .Field("speedLevel", &UpgardeManager::speedLevel)
        .Field("adButtonOfCharacter", &UpgardeManager::adButtonOfCharacter)
        .Field("cashSpriteCharacter", &UpgardeManager::cashSpriteCharacter)
        .Field("adButtonOfSpeed", &UpgardeManager::adButtonOfSpeed)
        .Field("cashSpritespeed", &UpgardeManager::cashSpritespeed)
        .Field("levelText", &UpgardeManager::levelText)
        .Field("priceTextOfCharacter", &UpgardeManager::priceTextOfCharacter)
        .Field("priceTextOfSpeed", &UpgardeManager::priceTextOfSpeed)
        .Field("levelTextofSpeed", &UpgardeManager::levelTextofSpeed)
        .Field("characterUi", &UpgardeManager::characterUi)
        .Field("speedUi", &UpgardeManager::speedUi)
        .Field("upGradeReward", &UpgardeManager::upGradeReward)
        .Field("levelTextDark", &UpgardeManager::levelTextDark)
        .Field("priceTextOfCharacterDark", &UpgardeManager::priceTextOfCharacterDark)
        .Field("characterDarkUi", &UpgardeManager::characterDarkUi)
        .Method("UpgardeCharcter", &UpgardeManager::UpgardeCharcter)
        .Method("UpgardeSpeed", &UpgardeManager::UpgardeSpeed)
        .Method("InitialCash", &UpgardeManager::InitialCash)
        .Method("UpGradePrice", &UpgardeManager::UpGradePrice);
}
