/*
 * Declares the one call that registers the drawing types; a forward declaration of Registry is
 * enough for it.
 */
#pragma once

class Registry;

void RegisterRenderTypes(Registry& registry);
