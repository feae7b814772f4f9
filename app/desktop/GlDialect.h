#pragma once
// Which GL the context speaks: desktop 3.3 core or OpenGL ES 3.0 (what WebGL2 offers). Every
// shader is written in the subset both share; only the first lines differ, and those come from
// here, chosen when the context is made.

#include <string>

class GlDialect {
public:
    enum class Flavour { Desktop, Es };

    GlDialect() = default;
    explicit GlDialect(Flavour flavour) : flavour_(flavour) {}

    Flavour flavour() const { return flavour_; }
    bool es() const { return flavour_ == Flavour::Es; }

    // The version line and, for ES, the default precisions; ends with a newline.
    std::string ShaderHeader() const;
    // What ImGui's OpenGL 3 backend takes as its GLSL version.
    const char* ImGuiGlslVersion() const;
    // Name for messages: "OpenGL 3.3 core" or "OpenGL ES 3.0".
    const char* Name() const;

private:
    Flavour flavour_ = Flavour::Desktop;
};
