#include "game/economy/GalaryItem.h"

#include "engine/core/Debug.h"
#include "engine/core/WhileAlive.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdController.h"
#include "game/analytics/FirebaseConnection.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/GalaryManager.h"
#include "game/economy/UpgardeManager.h"
#include "game/flow/SoundManager.h"

namespace GalarySystem {

namespace {
void GalaryItemShow(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
}  // namespace

std::string GalaryItem::Key() const {
    return name();
}

bool GalaryItem::IsUnlocked() const {
    return PlayerPrefs::GetInt(Key(), 0) == 1;
}

void GalaryItem::Awake() {
    idCharacter = transform()->GetSiblingIndex();
    if (!selectionButton) {
        Debug::LogError("Galary Button Not Assigned");
        return;
    }
    if (storeItemType == StoreItemType::Character) {
        selectionButton->onClick.Bind(this, &GalaryItem::OnClick);
    } else {
        selectionButton->onClick.Bind(this, &GalaryItem::OnItemClick);
    }
}

void GalaryItem::SetData(const InsectProfile& profile) {
    paymentMethod = profile.paymentMethod;
    Image* badge = paymentSprite.get();
    GameObject* priceLabel = cashPriceText ? cashPriceText->gameObject() : nullptr;
    if (characterImage) characterImage->sprite = profile.insectPicture;
    if (PlayerPrefs::GetInt(Key(), 0) != 0) {
        if (characterImage) characterImage->gameObject()->SetActive(true);
        GalaryItemShow(badge ? badge->gameObject() : nullptr, false);
        GalaryItemShow(priceLabel, false);
    } else {
        if (paymentMethod == PaymentMethod::Ads) {
            if (badge) badge->sprite = profile.adSprite;
            GalaryItemShow(priceLabel, false);
        } else {
            if (badge) badge->sprite = profile.cashSprite;
            GalaryItemShow(priceLabel, true);
            SetPrice(profile.price);
        }
        GalaryItemShow(badge ? badge->gameObject() : nullptr, true);
        if (characterImage) characterImage->gameObject()->SetActive(true);
    }
    dataSaved = true;
}

void GalaryItem::SetPrice(int value) {
    price = value;
    if (cashPriceText) cashPriceText->text = std::to_string(value);
}

void GalaryItem::MakeSelectable() {
    GalaryItemShow(lockSprite.get(), false);
    if (selectionButton) selectionButton->interactable = true;
}

void GalaryItem::SetFrame(bool shown) {
    GalaryItemShow(outerCharacterImage.get(), shown);
}

void GalaryItem::Unlock(const InsectProfile* profile) {
    PlayerPrefs::SetInt(Key(), 1);
    if (profile) SetData(*profile);
    SetFrame(true);
}

void GalaryItem::Replay() {
    if (animation) animation->Restart();
}

void GalaryItem::OnClick() {
    Debug::Log("OnCick");
    Replay();
    GalaryManager* manager = GalaryManager::instance.get();
    if (manager && manager->currentGalaryItem.get() == this) return;
    if (!IsUnlocked()) {
        UnlockByPayment();
        return;
    }
    GalaryManager::onCharacterUpdate.Invoke(idCharacter);
    SetFrame(true);
}

void GalaryItem::OnItemClick() {
    Replay();
    if (!IsUnlocked()) {
        UnlockByPayment();
        return;
    }
    if (GalaryManager* manager = GalaryManager::instance.get()) {
        manager->UpGradeSpecialItem(idCharacter);
    }
    SetFrame(true);
}

void GalaryItem::UnlockByPayment() {
    if (paymentMethod == PaymentMethod::Cash) {
        // A negative price in the catalogue would pay the player for the tile.
        if (price < 0) {
            Debug::LogWarning("GalaryItem '{}': price {} is negative; not sold", name(), price);
            return;
        }
        CoinsManager* coins = CoinsManager::Instance.get();
        const bool affordable =
            coins ? coins->CanDoTransaction(price) : CoinsManager::Coins() >= price;
        if (!affordable) return;
        // Paid before the unlock takes effect, so whatever the unlock refreshes sees the new
        // balance.
        if (coins) {
            coins->DecCoins(price);
        } else {
            CoinsManager::SetCoins(CoinsManager::Coins() - price);
        }
        ChangeLockState();
        if (UpgardeManager* up = UpgardeManager::instace.get()) up->InitialCash();
        return;
    }
    if (AdController* ads = AdController::instance) {
        ads->ShowRewarded(WhileAlive(this, &GalaryItem::ChangeLockState));
    }
}

void GalaryItem::ChangeLockState() {
    PlayerPrefs::SetInt(Key(), 1);
    if (paymentSprite) paymentSprite->gameObject()->SetActive(false);
    if (cashPriceText) cashPriceText->gameObject()->SetActive(false);
    if (storeItemType == StoreItemType::Character) {
        GalaryManager::onCharacterUpdate.Invoke(idCharacter);
        return;
    }
    if (FirebaseConnection* analytics = FirebaseConnection::instance.get()) {
        analytics->Check_RewardedAdsOn_HeadGearsItemOnStore();
    }
    GalaryManager::SetSpecialItemUnlock(1);
    if (GalaryManager* manager = GalaryManager::instance.get()) {
        manager->UpGradeSpecialItem(idCharacter);
    } else {
        GalaryManager::SetSpecialItemId(idCharacter);
        GalaryManager::onSpecialItemUpdate.Invoke(idCharacter);
    }
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(sound->upGrade, 1.f);
}

void GalaryItem::Describe(TypeBuilder<GalaryItem>& t) {
    t.Field("paymentSprite", &GalaryItem::paymentSprite)
        .Field("characterImage", &GalaryItem::characterImage)
        .Field("animation", &GalaryItem::animation)
        .Field("lockSprite", &GalaryItem::lockSprite)
        .Field("outerCharacterImage", &GalaryItem::outerCharacterImage)
        .Field("cashPriceText", &GalaryItem::cashPriceText)
        .Field("selectionButton", &GalaryItem::selectionButton)
        .Field("storeItemType", &GalaryItem::storeItemType)
        .Field("container", &GalaryItem::container)
        .Field("idCharacter", &GalaryItem::idCharacter)
        .Field("price", &GalaryItem::price)
        .Field("paymentMethod", &GalaryItem::paymentMethod)
        .Field("dataSaved", &GalaryItem::dataSaved)
        .Method("OnClick", &GalaryItem::OnClick)
        .Method("OnItemClick", &GalaryItem::OnItemClick);
}

}  // namespace GalarySystem
