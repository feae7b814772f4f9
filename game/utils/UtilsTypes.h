#pragma once

class Registry;

// The shared utility library's components and records.
void RegisterUtilsTypes(Registry& registry);
