/*
 * Turns a label's settings, given in canvas units, into one draw item in screen pixels. Scale and
 * rotation are read from the transform, colours from the markup or the graphic itself, and the
 * outline from another component on the same object. Alignment, overflow and style are passed on
 * unchanged. The caret of a label being edited travels in the same item.
 */
#include "platform/ui/text.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/rich_text.h"
#include "platform/fields/field_codec.h"
#include "platform/math/mathf.h"
#include "platform/ui/outline.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_draw_list.h"

const ComponentType& Text::type() {
    static const ComponentType t = ComponentType::define<Text, Graphic>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .enumField("alignment", &Text::alignment,
                   {{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
                    {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
                    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                    {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
                    {"LowerRight", TextAnchor::LowerRight}})
        .enumField("fontStyle", &Text::fontStyle,
                   {{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}, {"Italic", FontStyle::Italic},
                    {"BoldAndItalic", FontStyle::BoldAndItalic}})
        .enumField("horizontalOverflow", &Text::horizontalOverflow,
                   {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}})
        .enumField("verticalOverflow", &Text::verticalOverflow,
                   {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}})
        .field("lineSpacing", &Text::lineSpacing)
        .field("supportRichText", &Text::supportRichText);
    return t;
}

// color is inherited, so it is set in the body: a dark grey, 50 / 255 being about 0.2.
Text::Text() { color = Color(50.0f / 255, 50.0f / 255, 50.0f / 255, 1); }

void Text::populate(UiDrawContext& context) const {
    // An empty label adds no draw item, unless it has a caret, which needs an item to be carried
    // in.
    if (text.empty() && m_caret < 0) return;
    const Rect area = context.area;
    // The two unit axes carried to the screen: their lengths give the scales, and the direction of
    // the first gives the rotation.
    const Vector3 ax = context.toScreen.multiplyVector({1, 0, 0});
    const Vector3 ay = context.toScreen.multiplyVector({0, 1, 0});
    const float scaleX = std::hypot(ax.x, ax.y);
    const float scaleY = std::hypot(ay.x, ay.y);

    UiDrawItem& item = context.beginText(*this);
    UiTextDraw& t = item.text;
    const Color base = drawColor();
    if (supportRichText) {
        t.runs = parseRichText(text, base);
    } else if (!text.empty()) {
        t.runs = {{text, base}};
    }
    // Joined from the runs rather than copied from text, so the caret limit below fits the runs.
    for (const auto& run : t.runs) t.plainText += run.text;
    // The vertical scale sets the text size: fontSize 14 at a scale of 2 gives 28 pixels.
    t.pixelSize = static_cast<float>(fontSize) * scaleY;
    t.center = context.toScreenPoint(area.center());
    t.size = {std::fabs(area.width) * scaleX, std::fabs(area.height) * scaleY};
    t.rotationDegrees = std::atan2(ax.y, ax.x) * Mathf::kRad2Deg;
    t.alignment = alignment;
    t.horizontalOverflow = horizontalOverflow;
    t.verticalOverflow = verticalOverflow;
    t.lineSpacing = lineSpacing;
    t.fontStyle = fontStyle;
    if (auto* outline = gameObject()->getComponent<Outline>(); outline && outline->enabled()) {
        t.hasOutline = true;
        t.outlineColor = outline->effectColor;
        // Fades the outline along with the text: 0.5 on a text alpha of 0.5 gives 0.25.
        if (outline->useGraphicAlpha) t.outlineColor.a *= base.a;
        t.outlineDistance = {outline->effectDistance.x * scaleX, outline->effectDistance.y * scaleY};
    }
    // Rich text is off on edited labels, so the caret indexes the plain text.
    const bool isCaretLit = std::fmod(context.timeSeconds, 1.0) < 0.5;
    // Lit for the first half of each second: shown at 12.3 s, hidden at 12.7 s. The min holds back
    // a caret that lies past the end of a text that has become shorter.
    if (m_caret >= 0 && isCaretLit) t.caret = std::min(m_caret, static_cast<int>(t.plainText.size()));
}
