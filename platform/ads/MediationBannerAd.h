/*
 * Describes a banner by its fixed settings and three state flags. The game calls load, show, hide
 * and destroy, which go to the SDK; the SDK reports back through the setters and events.
 */
#pragma once
// A banner of the mediation SDK. Created by the game, loaded and shown through the SDK.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Registry.h"

enum class MediationBannerSize { BANNER, LARGE, MEDIUM_RECTANGLE, ADAPTIVE };
enum class MediationBannerPosition {
    TOP_LEFT,
    TOP_CENTER,
    TOP_RIGHT,
    CENTER,
    BOTTOM_LEFT,
    BOTTOM_CENTER,
    BOTTOM_RIGHT,
};

// Must be owned by a shared_ptr before LoadAd is called, since that uses shared_from_this.
class MediationBannerAd : public std::enable_shared_from_this<MediationBannerAd> {
public:
    // Adaptive banners take the screen width; the others their fixed size.
    MediationBannerAd(std::string adUnitId, MediationBannerSize size,
                      MediationBannerPosition position, bool displayOnLoad, bool respectSafeArea);

    void LoadAd();
    void ShowAd();
    void HideAd();
    // Final: no method clears the destroyed flag, so showing a banner again takes a new object.
    void DestroyAd();

    const std::string& adUnitId() const { return adUnitId_; }
    MediationBannerSize size() const { return size_; }
    MediationBannerPosition position() const { return position_; }
    bool displayOnLoad() const { return displayOnLoad_; }
    bool respectSafeArea() const { return respectSafeArea_; }
    bool isLoaded() const { return loaded_; }
    bool isVisible() const { return visible_; }
    bool isDestroyed() const { return destroyed_; }

    // Handlers get a plain pointer that does not keep the banner alive; hold a shared_ptr to use
    // it later.
    Event<MediationBannerAd*> OnAdLoaded;
    Event<MediationBannerAd*, const std::string&> OnAdLoadFailed;
    Event<MediationBannerAd*> OnAdDisplayed;
    Event<MediationBannerAd*, const std::string&> OnAdDisplayFailed;
    Event<MediationBannerAd*> OnAdClicked;
    Event<MediationBannerAd*> OnAdCollapsed;
    Event<MediationBannerAd*> OnAdLeftApplication;
    Event<MediationBannerAd*> OnAdExpanded;

    // The SDK's side.
    void SetLoaded(bool loaded) { loaded_ = loaded; }
    void SetVisible(bool visible) { visible_ = visible; }

private:
    std::string adUnitId_;
    MediationBannerSize size_;
    MediationBannerPosition position_;
    // Only stored here for reading through displayOnLoad(); LoadAd does not act on it.
    bool displayOnLoad_;
    bool respectSafeArea_;
    // Requesting a load or a show does not change these two flags; they follow SetLoaded and
    // SetVisible, and DestroyAd clears both.
    bool loaded_ = false;
    bool visible_ = false;
    bool destroyed_ = false;
};

// The names stand in the same order as the enumerators; keep both lists in step when adding one.
CHITIN_ENUM(MediationBannerSize, "BANNER", "LARGE", "MEDIUM_RECTANGLE", "ADAPTIVE");
CHITIN_ENUM(MediationBannerPosition, "TOP_LEFT", "TOP_CENTER", "TOP_RIGHT", "CENTER", "BOTTOM_LEFT",
            "BOTTOM_CENTER", "BOTTOM_RIGHT");
