/*
 * Formats an error as one line; the doubled braces print as single ones.
 */
#include "platform/ads/AdError.h"

#include <spdlog/fmt/fmt.h>

std::string AdError::ToString() const {
    return fmt::format("{{Code: {}, Domain: {}, Message: {}}}", code, domain, message);
}
