/*
 * Turns the context's flavour into the GLSL version text and the name shown in messages, all
 * through es().
 */
#include "app/desktop/GlDialect.h"

std::string GlDialect::ShaderHeader() const {
    if (es()) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

const char* GlDialect::ImGuiGlslVersion() const {
    return es() ? "#version 300 es" : "#version 330 core";
}

const char* GlDialect::Name() const {
    return es() ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}
