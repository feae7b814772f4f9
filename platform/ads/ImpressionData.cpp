/*
 * Formats an impression as one log line, printing an absent revenue as null so that it differs
 * from a reported zero.
 */
#include "platform/ads/ImpressionData.h"

#include <spdlog/fmt/fmt.h>

std::string ImpressionData::ToString() const {
    return fmt::format(
        "{{auctionId: {}, adUnit: {}, adFormat: {}, adNetwork: {}, instanceName: {}, country: {}, "
        "placement: {}, revenue: {}}}",
        auctionId, adUnit, adFormat, adNetwork, instanceName, country, placement,
        revenue ? fmt::format("{}", *revenue) : std::string("null"));
}
