#pragma once
// The rate-the-app dialog: pick one to five stars; four or five offer the store's review.
// The game pauses while it is open.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class Image;
class Text;
class Button;

class NativeAndroidRateDialogListener : public Component {
public:
    std::string passiveStar;  // sprite ids
    std::string activeStar;
    Ref<Text> title;
    std::vector<Ref<Image>> stars;  // in order; each star's object is named by its index
    Ref<GameObject> finalPanel;
    Ref<Button> rateButton;
    Ref<Button> exitButton;
    int32_t index = 1;

    void Start() override;

    // A star's button was clicked; its object's name is the star's index.
    void OnStarClicked(const std::string& starName);
    void OnRateClicked();
    void OnLaterClicked();

    static void Describe(TypeBuilder<NativeAndroidRateDialogListener>& t);
};
