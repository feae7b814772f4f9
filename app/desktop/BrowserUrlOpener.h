#pragma once
// Opens accepted web addresses (privacy policy, store pages) in the player's browser.

#include "engine/app/UrlOpener.h"

class BrowserUrlOpener : public UrlOpener {
public:
    void Open(const std::string& url) override;
};
