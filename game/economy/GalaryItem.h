#pragma once
// One tile of the gallery: a form of the character tab or a head-gear item of the special-item
// tab. The tile's object name is its storage key (1 once unlocked), so names are unique across
// both tabs. Its id is its place among its siblings, which is also its catalogue index.

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "game/economy/InsectProfile.h"

class Button;
class GameObject;
class Image;
class Text;
class TweenAnimation;

namespace GalarySystem {

enum class StoreItemType { Character = 0, SpecialItem = 1 };

class GalaryManager;

class GalaryItem : public Component {
public:
    // Editor fields.
    Ref<Image> paymentSprite;  // the badge: coin or ad
    Ref<Image> characterImage;
    Ref<TweenAnimation> animation;  // replayed on every press
    Ref<GameObject> lockSprite;
    Ref<GameObject> outerCharacterImage;  // the selection frame
    Ref<Text> cashPriceText;
    Ref<Button> selectionButton;
    StoreItemType storeItemType = StoreItemType::Character;
    Ref<GameObject> container;  // kept for the layout; nothing reads it

    // Run-time state.
    int idCharacter = 0;
    int price = 0;
    PaymentMethod paymentMethod = PaymentMethod::Cash;
    bool dataSaved = false;  // the tile's look was filled in from its record

    // The stored unlock flag under this tile's name.
    std::string Key() const;
    bool IsUnlocked() const;

    void SetData(const InsectProfile& profile);
    // Character tile pressed.
    void OnClick();
    // Special-item tile pressed.
    void OnItemClick();
    // The unlock is paid: stored, badge hidden, and the form or item taken.
    void ChangeLockState();

    // Lock hidden and button pressable (not yet bought for a cash or ad tile).
    void MakeSelectable();
    void SetFrame(bool shown);
    void SetPrice(int value);
    // Marks the tile unlocked in the store and fills it from profile (when there is one).
    void Unlock(const InsectProfile* profile);

    void Awake() override;

    static void Describe(TypeBuilder<GalaryItem>& t);

private:
    void UnlockByPayment();
    void Replay();
};

}  // namespace GalarySystem

CHITIN_ENUM(GalarySystem::StoreItemType, "Character", "SpecialItem");
