/*
 * Registers a component without fields; PlayerUpdateText::Landed finds it by its type.
 */
#include "game/race/CheckText.h"

#include "engine/scene/Registry.h"

void CheckText::Describe(TypeBuilder<CheckText>&) {}
