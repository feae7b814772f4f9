#pragma once

class Registry;

// Every component type of the device and vendor stand-ins.
void RegisterPlatformTypes(Registry& registry);
