#pragma once

class Registry;

// The interface toolkit's component types, bases before the classes that extend them.
void RegisterUiTypes(Registry& registry);
