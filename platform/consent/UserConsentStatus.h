/*
 * Lists the consent states and gives each a fixed text, with "Unknown" also covering values
 * outside the enum.
 */
#pragma once

enum class UserConsentStatus { Unknown, NotRequired, Required, Obtained };

inline const char* UserConsentStatusName(UserConsentStatus s) {
    switch (s) {
        case UserConsentStatus::NotRequired:
            return "NotRequired";
        case UserConsentStatus::Required:
            return "Required";
        case UserConsentStatus::Obtained:
            return "Obtained";
        /* Without a default case, compilers can warn when a new state is left out. */
        case UserConsentStatus::Unknown:
            break;
    }
    return "Unknown";
}
