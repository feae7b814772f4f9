#pragma once
// The presenter without a screen: the viewer does what the policy says, after the time it
// says, on the engine's clock.

#include "platform/ads/AdPresenter.h"

class HeadlessAdPresenter : public AdPresenter {
public:
    void Show(AdKind kind, float duration, std::function<void(AdViewerOutcome)> done) override;
};
