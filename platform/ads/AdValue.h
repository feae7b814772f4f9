#pragma once
// A paid event of the direct ad network: what one impression earned.

#include <cstdint>
#include <string>

struct AdValue {
    enum class PrecisionType { Unknown, Estimated, PublisherProvided, Precise };

    int64_t Value = 0;         // micro-units of the currency: 1,000,000 = one unit
    std::string CurrencyCode;  // ISO 4217, "USD"
    PrecisionType Precision = PrecisionType::Unknown;

    // "UNKNOWN", "ESTIMATED", "PUBLISHER_PROVIDED", "PRECISE"
    static const char* PrecisionName(PrecisionType precision);
};
