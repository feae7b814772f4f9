#pragma once
// The headless opener: keeps the addresses it was asked to open, oldest first.

#include <string>
#include <vector>

#include "engine/app/UrlOpener.h"

class RecordingUrlOpener : public UrlOpener {
public:
    void Open(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};
