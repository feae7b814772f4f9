#pragma once

class Registry;

// The input folder's component types (the on-screen sticks). Needs the UI types registered
// first only for inspector base lookups; either order loads content correctly.
void RegisterInputTypes(Registry& registry);
