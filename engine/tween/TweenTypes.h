#pragma once
// Registers the tween folder's component types with the content registry.

class Registry;

void RegisterTweenTypes(Registry& registry);
