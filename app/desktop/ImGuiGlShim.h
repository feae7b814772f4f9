#pragma once
// Forced into ImGui's OpenGL 3 backend only. That backend is built once for desktop GL and
// calls glPolygonMode, which OpenGL ES lacks: through epoxy, a call with no provider aborts the
// program. Under an ES context the call is skipped (ES only ever fills polygons anyway).

#include <epoxy/gl.h>

static inline void ChitinImGuiPolygonMode(GLenum face, GLenum mode) {
    if (epoxy_is_desktop_gl()) epoxy_glPolygonMode(face, mode);
}
#undef glPolygonMode
#define glPolygonMode ChitinImGuiPolygonMode
