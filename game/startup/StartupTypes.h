#pragma once
// The start-up screens' component types.

class Registry;

void RegisterStartupTypes(Registry& registry);
