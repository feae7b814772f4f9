#pragma once
// The one place the renderers get their GL declarations from, so a build for another GL
// flavour changes a single include.

#ifdef __EMSCRIPTEN__
// WebGL2 is OpenGL ES 3.0; emscripten links the calls directly, no loader.
#include <GLES3/gl3.h>
// ES has only the float form of this call.
inline void glClearDepth(double depth) {
    glClearDepthf(static_cast<float>(depth));
}
#else
#include <epoxy/gl.h>
#endif
