#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

// A stretch of text in one colour (rich-text colour tags split a label or a
// log line into runs). Line breaks are '\n' inside the text. Here, below the
// UI, so that the log can drop the markup a terminal cannot show.
struct TextRun {
    std::string text;
    Color color;
};

// Label markup: <color=NAME> or <color=#RRGGBB> / <color=#RRGGBBAA> ...
// </color> (nestable) set the colour of the text they enclose; <b>, <i>,
// <size=N> and their closing tags are removed and otherwise ignored. Anything
// else that looks like a tag (an unknown name, a closing tag with nothing
// open) stays as text. A run's colour keeps the label's alpha as a factor.
std::vector<TextRun> parseRichText(std::string_view text, Color baseColor);

// "red", "#ff000080", ...: the colour names labels and the log view accept.
std::optional<Color> parseColorName(std::string_view name);

// The text a label shows for `text`, without its markup: what a terminal,
// which cannot colour runs, prints of a rich-text log line.
std::string plainRichText(std::string_view text);
