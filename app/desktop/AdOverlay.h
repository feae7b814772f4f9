#pragma once
// Simulated full-screen ads drawn over the game: a coloured card with a countdown and a close
// button. Watching to the end, closing early or skipping is reported back to the ad SDK
// stand-in exactly once. While an ad shows, the pointer belongs to the overlay.

#include <functional>
#include <string>

#include "engine/math/Vector3.h"
#include "platform/ads/AdPresenter.h"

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
    void Draw(ImDrawList* list, ImFont* font, Vector2 display) const;

    // Ends the shown ad as the viewer chose (also for tests and the inspector).
    void Finish(AdViewerOutcome outcome);

private:
    bool active_ = false;
    bool pressed_ = false;
    AdKind kind_ = AdKind::Interstitial;
    float duration_ = 0.f;
    float elapsed_ = 0.f;
    std::function<void(AdViewerOutcome)> done_;
};
