#pragma once
// One paid impression as the mediation SDK reports it. Some networks report no revenue; the
// revenue is then empty and readers must not assume a zero.

#include <optional>
#include <string>

struct ImpressionData {
    std::string auctionId;
    std::string adUnit;        // "rewarded_video", "interstitial", "banner"
    std::string adFormat;      // the same kind, as the mediation dashboard names it
    std::string adNetwork;     // the network that served the impression
    std::string instanceName;  // the network instance ("Bidding", "Default", ...)
    std::string instanceId;
    std::string country;  // ISO 3166 alpha-2
    std::string placement;
    std::string precision;          // "BID", "RATE", ...
    std::optional<double> revenue;  // US dollars
    std::optional<double> lifetimeRevenue;

    // A one-line JSON-ish description for logs; identifiers are not secrets here.
    std::string ToString() const;
};
