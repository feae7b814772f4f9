/*
 * Blends colours and parses hex colour text. Parsing collects the channels in a local array and
 * writes the result last, so a failed call leaves out unchanged.
 */
#include "engine/math/Color.h"

#include <cstring>
#include <string>

#include "engine/math/Mathf.h"

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

bool Color::FromHex(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    // Alpha starts at 1, so the six-digit form gives an opaque colour.
    float c[4] = {0.f, 0.f, 0.f, 1.f};
    for (size_t i = 0; i < n / 2; ++i) {
        unsigned v = 0;
        for (int k = 0; k < 2; ++k) {
            char ch = text[1 + i * 2 + k];
            int d = (ch >= '0' && ch <= '9')   ? ch - '0'
                    : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                    : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                               : -1;
            if (d < 0) return false;
            v = v * 16 + static_cast<unsigned>(d);
        }
        // Two digits make one byte: "80" is 8 * 16 + 0 = 128, stored as about 0.502.
        c[i] = static_cast<float>(v) / 255.f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}
