#pragma once
// An error of the direct ad network: a failed load or a full-screen ad that could not show.

#include <string>

struct AdError {
    int code = 0;
    std::string domain = "com.google.android.gms.ads";
    std::string message;

    const std::string& GetMessage() const { return message; }
    int GetCode() const { return code; }
    std::string ToString() const;
};

// Load failures carry the same fields.
using LoadAdError = AdError;
