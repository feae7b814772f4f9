/*
 * Leaves the registry as it is: the function body is empty.
 */
#include "platform/PlatformTypes.h"

void RegisterPlatformTypes(Registry&) {}
