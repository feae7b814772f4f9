#pragma once
// The one place the renderers get their GL declarations from, so a build for another GL
// flavour changes a single include.

#include <epoxy/gl.h>
