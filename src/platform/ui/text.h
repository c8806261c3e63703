#pragma once
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_style.h"

// A text label in its element's rectangle. `fontSize` is the em size in
// canvas units, so a label scales with the canvas. Text is drawn exactly as
// given (leading and repeated spaces kept, '\n' breaks a line); with
// `supportRichText` the markup of parseRichText colours parts of it. The face
// is DejaVu Sans when the system has it, else the overlay's built-in font.
class Text : public Graphic {
public:
    DRONESIM_COMPONENT(Text)

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    // Overflow by default: a label never silently hides its text because its
    // rectangle came out too short.
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1;
    bool supportRichText = true;

    Text();

    // An editing caret after byte `index` of the text (-1: none); a text
    // field sets it on its label. Not scene data.
    void setCaret(int index) { m_caret = index; }
    int caret() const { return m_caret; }

    void populate(UiDrawContext& context) const override;

private:
    int m_caret = -1;
};
