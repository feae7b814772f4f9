#pragma once
// Simulated ads drawn over the game. Full-screen ads: a coloured card with a countdown and a
// close button; watching to the end, closing early or skipping is reported back to the ad SDK
// stand-in exactly once, and while one shows the pointer belongs to the overlay. Banners: a
// labelled strip wherever the simulated mediation SDK has one on screen, sized as a phone
// would size it (dp at the game interface's scale), under any full-screen ad.

#include <functional>
#include <string>

#include "engine/math/Vector3.h"
#include "platform/ads/AdPresenter.h"
#include "platform/ads/SimulatedMediationSdk.h"

struct ImDrawList;
struct ImFont;

class AdOverlay : public AdPresenter {
public:
    void Show(AdKind kind, float duration, std::function<void(AdViewerOutcome)> done) override;

    bool active() const { return active_; }
    float remaining() const;
    // Real seconds, whatever the game's time scale or pause.
    void Advance(float realSeconds);
    // Pointer in ImGui units (top-left origin); true when the overlay took it.
    bool PointerDown(Vector2 point);
    bool PointerUp(Vector2 point, Vector2 display);
    // The close button, in ImGui units, for the given display size.
    void CloseButton(Vector2 display, Vector2& min, Vector2& max) const;
    // Banners first (the simulated SDK's, when it is the one installed), then the ad card.
    void Draw(ImDrawList* list, ImFont* font, Vector2 display) const;

    // Display units per dp: the window's shorter side stands for a phone's 360 dp (the
    // game's 720-unit portrait layout), so a banner covers what it would on a phone.
    static float UnitsPerDp(Vector2 display);
    // Where a banner sits, in ImGui units, for the given display size.
    static void BannerRect(const ShownMediationBanner& banner, Vector2 display, Vector2& min,
                           Vector2& max);

    // Ends the shown ad as the viewer chose (also for tests and the inspector).
    void Finish(AdViewerOutcome outcome);

private:
    static void DrawBanner(ImDrawList* list, ImFont* font, Vector2 display,
                           const ShownMediationBanner& banner);

    bool active_ = false;
    bool pressed_ = false;
    AdKind kind_ = AdKind::Interstitial;
    float duration_ = 0.f;
    float elapsed_ = 0.f;
    std::function<void(AdViewerOutcome)> done_;
};
