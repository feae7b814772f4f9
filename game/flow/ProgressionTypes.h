#pragma once
// The progression bars' component types.

class Registry;

void RegisterProgressionTypes(Registry& registry);
