/*
 * Describes a label's fields and yields its visible string; with rich text off, tags count as
 * ordinary characters and stay in.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RichText.h"

void Text::Describe(TypeBuilder<Text>& t) {
    t.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("lineSpacing", &Text::lineSpacing);
}

std::string Text::plainText() const {
    return richText ? RichText::Strip(text) : text;
}
