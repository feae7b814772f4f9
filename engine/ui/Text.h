#pragma once
// A label. With richText on, the string may carry tags (see RichText.h); they are kept whole in
// `text` and only the renderer interprets them.

#include <string>

#include "engine/ui/Graphic.h"

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
CHITIN_ENUM(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
            "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
CHITIN_ENUM(FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic");

class Text final : public Graphic {
public:
    std::string text;
    int fontSize = 14;  // canvas units; the renderer keeps it within 1..500
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1.f;

    // What shows: the string with its tags removed when rich text is on.
    std::string plainText() const;

    static void Describe(TypeBuilder<Text>& t);
};
