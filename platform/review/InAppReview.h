#pragma once
// The store's in-app review hook: asks the store to show its own rating sheet. The store
// decides whether it shows; the answer only says the request went through.

#include <functional>
#include <string>

class InAppReview {
public:
    virtual ~InAppReview() = default;

    static InAppReview& Current();
    static void Install(InAppReview* review);  // not owned; null puts the simulated one back

    // error is empty on success.
    virtual void RequestReview(std::function<void(const std::string& error)> done) = 0;
};
