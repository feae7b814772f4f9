#pragma once
// The review hook of the simulation: counts requests ("review.request") and answers a frame
// later; fails while the device is offline.

#include "platform/review/InAppReview.h"

class SimulatedInAppReview : public InAppReview {
public:
    void RequestReview(std::function<void(const std::string& error)> done) override;
};
