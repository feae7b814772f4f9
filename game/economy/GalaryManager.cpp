#include "game/economy/GalaryManager.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/WhileAlive.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/ads/AdController.h"
#include "game/analytics/FirebaseConnection.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/GalaryItem.h"
#include "game/economy/UpgardeManager.h"
#include "game/flow/GameController.h"
#include "game/flow/ReferenceManager.h"
#include "game/flow/SoundManager.h"
#include "game/flow/UIManager.h"
#include "game/player/CharacterController.h"

namespace GalarySystem {

namespace {
void GalaryShow(const Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

GalaryItem* GalaryTile(const std::vector<Ref<GalaryItem>>& tiles, int index) {
    if (index < 0 || index >= static_cast<int>(tiles.size())) return nullptr;
    return tiles[static_cast<size_t>(index)].get();
}

void GalaryPlaySound(const std::string SoundManager::*clip) {
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayOneShot(s->*clip, 1.f);
}
}  // namespace

// ---- Stored values ---------------------------------------------------------------------------

int GalaryManager::GameStart() {
    return PlayerPrefs::GetInt(kGameStartKey, 0);
}
void GalaryManager::SetGameStart(int value) {
    PlayerPrefs::SetInt(kGameStartKey, value);
}
int GalaryManager::PurchesCash() {
    return PlayerPrefs::GetInt(kPurchesCashKey, 0);
}
void GalaryManager::SetPurchesCash(int value) {
    PlayerPrefs::SetInt(kPurchesCashKey, value);
}
int GalaryManager::TotalSpecialItemUnlock() {
    return PlayerPrefs::GetInt(kTotalSpecialItemUnlockKey, 0);
}
void GalaryManager::SetTotalSpecialItemUnlock(int value) {
    PlayerPrefs::SetInt(kTotalSpecialItemUnlockKey, value);
}
int GalaryManager::SpecialItemId() {
    return PlayerPrefs::GetInt(kSpecialItemIdKey, 0);
}
void GalaryManager::SetSpecialItemId(int value) {
    PlayerPrefs::SetInt(kSpecialItemIdKey, value);
}
int GalaryManager::SpecialItemUnlock() {
    return PlayerPrefs::GetInt(kSpecialItemUnlockKey, 0);
}
void GalaryManager::SetSpecialItemUnlock(int value) {
    PlayerPrefs::SetInt(kSpecialItemUnlockKey, value);
}
int GalaryManager::GallaryIndecator() {
    return PlayerPrefs::GetInt(kGallaryIndecatorKey, 0);
}
void GalaryManager::SetGallaryIndecator(int value) {
    PlayerPrefs::SetInt(kGallaryIndecatorKey, value);
}
int GalaryManager::MaxMergedCharacter() {
    return PlayerPrefs::GetInt(CharacterController3::CharacterController::LevelKey(), 0);
}

void GalaryManager::ResetSpecialItem() {
    SetSpecialItemUnlock(0);
    if (GalaryManager* g = instance.get()) {
        g->UpGradeSpecialItem(0);
    } else {
        SetSpecialItemId(0);
        onSpecialItemUpdate.Invoke(0);
    }
}

// ---- Lifecycle -------------------------------------------------------------------------------

void GalaryManager::Awake() {
    if (!instance) instance = Ref<GalaryManager>(this);
    ShowPreview(true);
    UpgardeManager::onCharacterUpGrade.Bind(this, &GalaryManager::SelectedCharacter);
    if (GameStart() == 0) {
        SetGameStart(1);
        SetPurchesCash(kFirstFreeCash);
        SetTotalSpecialItemUnlock(1);
    }
    Initialise();
    if (purchesCashText) purchesCashText->text = std::to_string(PurchesCash());
}

void GalaryManager::Initialise() {
    if (specialPopUpItem) {
        if (const InsectProfile* next = specialInsectData.At(TotalSpecialItemUnlock())) {
            specialPopUpItem->sprite = next->insectPicture;
        }
    }
    if (galleryInsectData.insectPicture.size() != characterItems.size()) {
        Debug::LogError(
            "Fighter Data And Galary Items List Count Does Not Match !!!!! SAFE Retruning ");
    }
    struct Wiring {
        Button* button;
        void (GalaryManager::*method)();
    };
    for (Wiring w :
         {Wiring{galaryButton.get(), &GalaryManager::OpenGalary},
          Wiring{charcaterSelectionButton.get(), &GalaryManager::CharacterContent},
          Wiring{specialItemSelectionButton.get(), &GalaryManager::SpecialItemContent}}) {
        if (!w.button) {
            Debug::LogError("Galary Button Not Assigned");
            continue;
        }
        w.button->onClick.Bind(this, w.method);
    }
    GameController::onHome.Bind(this, &GalaryManager::OnGameStart);
    CharacterContent();
    UpGradeSpecialItem(SpecialItemId());
    const int level = MaxMergedCharacter();
    SelectedCharacter(level > 0 ? level - 1 : 0);
    UnlockSpecialTilesBelowOffer();
}

void GalaryManager::Start() {
    if (CoinsManager::Coins() >= kHintCoins && GallaryIndecator() == 0) {
        GalaryShow(gallaryIndecation, true);
        SetGallaryIndecator(1);
    }
    ShowPreview(true);
}

void GalaryManager::OnDestroy() {
    onCharacterUpdate.Clear();
    if (instance.get() == this) instance.Reset();
}

// ---- Tiles -----------------------------------------------------------------------------------

void GalaryManager::OnGameStart() {
    for (auto [tiles, data] : {std::pair{&characterItems, &galleryInsectData},
                               std::pair{&specialItems, &specialInsectData}}) {
        for (size_t i = 0; i < tiles->size(); ++i) {
            GalaryItem* tile = (*tiles)[i].get();
            if (!tile || tile->dataSaved) continue;
            if (const InsectProfile* profile = data->At(static_cast<int>(i)))
                tile->SetData(*profile);
        }
    }
}

void GalaryManager::UpGradeChaacter(int id) {
    onCharacterUpdate.Invoke(id);
}

void GalaryManager::UpGradeSpecialItem(int id) {
    SetSpecialItemId(id);
    onSpecialItemUpdate.Invoke(id);
    SelectedSpecialItem(id);
}

void GalaryManager::SelectedCharacter(int index) {
    if (currentGalaryItem) currentGalaryItem->SetFrame(false);
    GalaryItem* tile = GalaryTile(characterItems, index);
    if (tile) {
        tile->Unlock(galleryInsectData.At(index));
        ShowPicture(characterItems, galleryInsectData, index);
        currentGalaryItem = tile;
    }
    const int last = std::min(index + kFormsAhead, static_cast<int>(characterItems.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        if (GalaryItem* t = GalaryTile(characterItems, i)) t->MakeSelectable();
    }
    PriceNextForm();
}

void GalaryManager::PriceNextForm() {
    if (!currentGalaryItem) return;
    // The tile after the current one is the same purchase as the home screen's evolve button.
    for (size_t i = 0; i + 1 < characterItems.size(); ++i) {
        if (characterItems[i].get() != currentGalaryItem.get()) continue;
        if (GalaryItem* next = characterItems[i + 1].get()) {
            next->SetPrice(UpgardeManager::UpgardePrice());
        }
        return;
    }
}

void GalaryManager::SelectedSpecialItem(int index) {
    ShowPreview(true);
    if (currentSpecialItem) currentSpecialItem->SetFrame(false);
    GalaryItem* tile = GalaryTile(specialItems, index);
    if (tile) tile->Unlock(specialInsectData.At(index));
    if (index > 0) {
        ShowPicture(specialItems, specialInsectData, index);
    } else {
        ShowPreview(false);
    }
    if (tile) currentSpecialItem = tile;
}

void GalaryManager::UnlockSpecialTilesBelowOffer() {
    const int below = std::min(TotalSpecialItemUnlock(), static_cast<int>(specialItems.size()));
    for (int i = 0; i < below; ++i) {
        if (GalaryItem* t = GalaryTile(specialItems, i)) t->MakeSelectable();
    }
}

int GalaryManager::CurrentFormIndex() const {
    const int level = MaxMergedCharacter();
    return level > 0 ? level - 1 : 0;
}

void GalaryManager::ShowPreview(bool shown) {
    if (selectedCharacter) selectedCharacter->gameObject()->SetActive(shown);
}

void GalaryManager::ShowPicture(const std::vector<Ref<GalaryItem>>& tiles,
                                const GalleryInsectData& data, int index) {
    if (!selectedCharacter) return;
    if (const InsectProfile* profile = data.At(index)) {
        selectedCharacter->sprite = profile->insectPicture;
    }
    // The tile's picture carries the look (its tint) the preview should repeat.
    if (GalaryItem* tile = GalaryTile(tiles, index)) {
        if (tile->characterImage) selectedCharacter->color = tile->characterImage->color;
    }
}

void GalaryManager::SetTabLook(Button* tab, bool on) const {
    if (!tab) return;
    if (auto* img = tab->GetComponent<Image>()) {
        img->sprite = on ? contentOnButtonSprite : contentOffButtonSprite;
        img->color = on ? contentOnButtonColor : contentOffButtonColor;
    }
}

// ---- Panel -----------------------------------------------------------------------------------

void GalaryManager::OpenGalary() {
    ActivePanel(0);
    SnapTo(CurrentFormIndex(), static_cast<int>(characterItems.size()));
    PriceNextForm();
}

void GalaryManager::ActivePanel(int index) {
    if (index != 0) {
        Debug::LogWarning("Wrong Panel Index ");
        return;
    }
    galaryPanel = !galaryPanel;
    GameObject* panel = main_galary.get();
    if (!panel) return;
    GameObject* window = nullptr;
    if (panel->transform()->childCount() > 1)
        window = panel->transform()->GetChild(1)->gameObject();
    if (galaryPanel) {
        panel->SetActive(true);
        if (window) TweenAnimation::RestartById(window, "out");
        return;
    }
    float hideAfter = 0.f;
    if (window) {
        TweenAnimation::RestartById(window, "in");
        for (TweenAnimation* a : window->GetComponents<TweenAnimation>()) {
            if (a->id == "in") hideAfter = std::max(hideAfter, a->delay + a->duration);
        }
    }
    // The closing tween only shrinks the window; the panel itself must go too, or its
    // backdrop keeps catching the home screen's touches.
    Ref<GameObject> hide(panel);
    Ref<GalaryManager> self(this);
    Tweens::DelayedCall(hideAfter, [hide, self] {
        if (self && !self->galaryPanel && hide) hide->SetActive(false);
    }).SetLink(this);
}

void GalaryManager::CharacterContent() {
    ShowPreview(true);
    GalaryShow(
        characterContent ? Ref<GameObject>(characterContent->gameObject()) : Ref<GameObject>(),
        true);
    GalaryShow(
        specialItemContent ? Ref<GameObject>(specialItemContent->gameObject()) : Ref<GameObject>(),
        false);
    SetTabLook(charcaterSelectionButton.get(), true);
    SetTabLook(specialItemSelectionButton.get(), false);
    if (scrollRect) scrollRect->content = characterContent;
    // Back from the head-gear tab the preview shows the current form again, not the item.
    const int index = CurrentFormIndex();
    SnapTo(index, static_cast<int>(characterItems.size()));
    ShowPicture(characterItems, galleryInsectData, index);
}

void GalaryManager::SpecialItemContent() {
    ShowPreview(true);
    GalaryShow(
        characterContent ? Ref<GameObject>(characterContent->gameObject()) : Ref<GameObject>(),
        false);
    GalaryShow(
        specialItemContent ? Ref<GameObject>(specialItemContent->gameObject()) : Ref<GameObject>(),
        true);
    SetTabLook(specialItemSelectionButton.get(), true);
    SetTabLook(charcaterSelectionButton.get(), false);
    if (scrollRect) scrollRect->content = specialItemContent;
    SnapTo(SpecialItemId(), static_cast<int>(specialItems.size()));
    if (SpecialItemUnlock() == 1) {
        ShowPicture(specialItems, specialInsectData, SpecialItemId());
    } else {
        ShowPreview(false);
    }
}

void GalaryManager::SnapTo(int index, int count) {
    GalaryShow(gallaryIndecation, false);
    // An empty tab has nowhere to scroll (and 1 - index / 0 is no position).
    if (count <= 0) return;
    const float target = 1.f - static_cast<float>(index) / static_cast<float>(count);
    Scrollbar* bar = scrollRect ? scrollRect->verticalScrollbar.get() : nullptr;
    const float from =
        bar ? bar->value() : (scrollRect ? scrollRect->verticalNormalizedPosition() : target);
    Ref<ScrollRect> view = scrollRect;
    Tweens::Float(from, target, kSnapSeconds, [view](float v) {
        ScrollRect* s = view.get();
        if (!s) return;
        if (Scrollbar* b = s->verticalScrollbar.get()) {
            b->SetValue(v);
        } else {
            s->SetVerticalNormalizedPosition(v);
        }
    }).SetLink(this);
}

// ---- Free cash and the offer -----------------------------------------------------------------

void GalaryManager::ShowRewardedVideo() {
    if (AdController* ads = AdController::instance) {
        ads->ShowRewarded(WhileAlive(this, &GalaryManager::AddCash));
    }
}

void GalaryManager::AddCash() {
    if (FirebaseConnection* analytics = FirebaseConnection::instance.get()) {
        analytics->Check_RewardedAdsOn_StoreCash();
    }
    // A stored amount below the first payout was never written by us: the ad pays at least
    // that much, and the growth goes on from there, rather than taking coins away.
    const int amount = std::max(PurchesCash(), kFirstFreeCash);
    CoinsManager* coins = CoinsManager::Instance.get();
    if (coins) {
        coins->AddCoins(amount);
    } else {
        CoinsManager::SetCoins(CoinsManager::Coins() + amount);
    }
    if (UpgardeManager* up = UpgardeManager::instace.get()) up->InitialCash();
    SetPurchesCash(amount + kFreeCashStep);
    if (purchesCashText) purchesCashText->text = std::to_string(PurchesCash());
    if (coins) {
        Vector3 from{0.f, 0.f, 0.f};
        ReferenceManager* refs = ReferenceManager::instance.get();
        CharacterController3::CharacterController* cc =
            refs ? refs->characterController.get() : nullptr;
        if (cc && cc->currentInsect) {
            from =
                CoinsManager::WordPointToCanvasPoint(coins->mainCam.get(), coins->canvasRect.get(),
                                                     cc->currentInsect->transform()->position());
        }
        coins->AddCoins(from, kCashImages);
    }
    GalaryPlaySound(&SoundManager::cash);
}

void GalaryManager::PlayAd() {
    if (AdController* ads = AdController::instance) {
        ads->ShowRewarded(WhileAlive(this, &GalaryManager::UnlockItem));
    }
}

void GalaryManager::UnlockItem() {
    if (FirebaseConnection* analytics = FirebaseConnection::instance.get()) {
        analytics->Check_RewardedAdsOn_HeadGearsItem();
    }
    const int offered = TotalSpecialItemUnlock();
    GalaryItem* tile = GalaryTile(specialItems, offered);
    if (!tile) return;
    PlayerPrefs::SetInt(tile->Key(), 1);
    GalaryShow(Equip, true);
    GalaryShow(noThank, false);
    GalaryShow(adButton, false);
    SetSpecialItemId(offered);
    SetTotalSpecialItemUnlock(offered + 1);
}

void GalaryManager::EquipOfferedItem() {
    const int id = SpecialItemId();
    if (GalaryItem* tile = GalaryTile(specialItems, id)) tile->MakeSelectable();
    SetSpecialItemUnlock(id > 0 ? 1 : 0);
    UpGradeSpecialItem(id);
    GalaryShow(specialPopUpPanel, false);
    // The interface that offered it moves on to its open-world panel.
    if (UIManager* ui = UIManager::instance.get()) ui->CloseSpecialItemOffer();
}

void GalaryManager::Describe(TypeBuilder<GalaryManager>& t) {
    t.Field("galleryInsectData", &GalaryManager::galleryInsectData)
        .Field("specialInsectData", &GalaryManager::specialInsectData)
        .Field("characterItems", &GalaryManager::characterItems)
        .Field("specialItems", &GalaryManager::specialItems)
        .Field("characterContent", &GalaryManager::characterContent)
        .Field("specialItemContent", &GalaryManager::specialItemContent)
        .Field("contentOnButtonSprite", &GalaryManager::contentOnButtonSprite)
        .Field("contentOffButtonSprite", &GalaryManager::contentOffButtonSprite)
        .Field("contentOnButtonColor", &GalaryManager::contentOnButtonColor)
        .Field("contentOffButtonColor", &GalaryManager::contentOffButtonColor)
        .Field("galaryButton", &GalaryManager::galaryButton)
        .Field("charcaterSelectionButton", &GalaryManager::charcaterSelectionButton)
        .Field("specialItemSelectionButton", &GalaryManager::specialItemSelectionButton)
        .Field("main_galary", &GalaryManager::main_galary)
        .Field("scrollRect", &GalaryManager::scrollRect)
        .Field("gallaryIndecation", &GalaryManager::gallaryIndecation)
        .Field("selectedCharacter", &GalaryManager::selectedCharacter)
        .Field("purchesCashText", &GalaryManager::purchesCashText)
        .Field("specialPopUpItem", &GalaryManager::specialPopUpItem)
        .Field("noThank", &GalaryManager::noThank)
        .Field("Equip", &GalaryManager::Equip)
        .Field("adButton", &GalaryManager::adButton)
        .Field("specialPopUpPanel", &GalaryManager::specialPopUpPanel)
        .Field("unlockPanel", &GalaryManager::unlockPanel)
        .Field("galaryPanel", &GalaryManager::galaryPanel)
        .Method("OpenGalary", &GalaryManager::OpenGalary)
        .Method("CharacterContent", &GalaryManager::CharacterContent)
        .Method("SpecialItemContent", &GalaryManager::SpecialItemContent)
        .Method("ShowRewardedVideo", &GalaryManager::ShowRewardedVideo)
        .Method("PlayAd", &GalaryManager::PlayAd)
        .Method("EquipOfferedItem", &GalaryManager::EquipOfferedItem)
        .Method("OnGameStart", &GalaryManager::OnGameStart);
}

}  // namespace GalarySystem
