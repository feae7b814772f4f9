/*
 * Renders the response id and the loaded adapter's names as one line; doubled braces print as
 * single ones.
 */
#include "platform/ads/ResponseInfo.h"

#include <spdlog/fmt/fmt.h>

std::string ResponseInfo::ToString() const {
    return fmt::format(
        "{{ResponseId: {}, MediationAdapterClassName: {}, AdSourceName: {}, "
        "AdSourceInstanceName: {}}}",
        responseId_, loaded_.AdapterClassName, loaded_.AdSourceName, loaded_.AdSourceInstanceName);
}
