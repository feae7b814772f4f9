#pragma once
// Where an accepted web address goes: the desktop opens the player's browser; headless runs
// record it (RecordingUrlOpener). Application::OpenURL has already checked the address.

#include <string>

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void Open(const std::string& url) = 0;
};
