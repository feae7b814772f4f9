/*
 * Maps a precision to its upper-case name; Unknown and values outside the enum both leave the
 * switch and give "UNKNOWN".
 */
#include "platform/ads/AdValue.h"

const char* AdValue::PrecisionName(PrecisionType precision) {
    switch (precision) {
        case PrecisionType::Estimated:
            return "ESTIMATED";
        case PrecisionType::PublisherProvided:
            return "PUBLISHER_PROVIDED";
        case PrecisionType::Precise:
            return "PRECISE";
        case PrecisionType::Unknown:
            break;
    }
    return "UNKNOWN";
}
