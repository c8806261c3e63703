/*
 * Turns label markup into runs of one colour, and colour names or hex codes into colours.
 * parseRichText reads the text once, gathering plain text in a buffer beside a stack of open
 * colours; the buffer becomes a run just before the stack changes, so its text gets the colour it
 * was read under. plainRichText joins the runs of the same parser, so both agree on what is
 * markup.
 */
#include "platform/core/rich_text.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

struct NamedColor {
    std::string_view name;
    unsigned rgb;
};

constexpr NamedColor kNamed[] = {
    {"aqua", 0x00ffff},      {"black", 0x000000},   {"blue", 0x0000ff},   {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},      {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},      {"gray", 0x808080},    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff},   {"maroon", 0x800000},  {"navy", 0x000080},   {"olive", 0x808000},
    {"orange", 0xffa500},    {"purple", 0x800080},  {"red", 0xff0000},    {"silver", 0xc0c0c0},
    {"teal", 0x008080},      {"white", 0xffffff},   {"yellow", 0xffff00},
};

// Returns 0 to 15, or -1 for no hex digit. The unsigned char cast is needed because std::tolower
// is undefined for negative values.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::optional<Color> parseColorName(std::string_view name) {
    // Drops one pair of matching quotes. The size check keeps a lone quote from serving as both
    // ends.
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
        name = name.substr(1, name.size() - 2);
    if (!name.empty() && name[0] == '#') {
        std::string_view hex = name.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha stays 1 unless eight digits are given: #ff000080 yields red 1, green and blue 0,
        // alpha 128 / 255, about 0.5.
        float channels[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < hex.size() / 2; ++i) {
            int hi = hexDigit(hex[2 * i]);
            int lo = hexDigit(hex[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color(channels[0], channels[1], channels[2], channels[3]);
    }
    for (const auto& named : kNamed)
        if (equalsIgnoringCase(named.name, name))
            return Color(static_cast<float>((named.rgb >> 16) & 0xff) / 255.0f,
                         static_cast<float>((named.rgb >> 8) & 0xff) / 255.0f,
                         static_cast<float>(named.rgb & 0xff) / 255.0f, 1.0f);
    return std::nullopt;
}

std::vector<TextRun> parseRichText(std::string_view text, Color baseColor) {
    std::vector<TextRun> runs;
    // Most labels have no tag at all, and every label is parsed every frame.
    if (text.find('<') == std::string_view::npos) {
        if (!text.empty()) runs.push_back({std::string(text), baseColor});
        return runs;
    }
    std::vector<Color> colors{baseColor};
    std::string current;
    // Call it before changing the stack, as it takes the colour on top. Bold, italic and size tags
    // skip it, so text around them stays in one run.
    auto flush = [&] {
        if (!current.empty()) runs.push_back({std::move(current), colors.back()});
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool isTag = true;
                if (tag.starts_with("color=")) {
                    if (auto c = parseColorName(tag.substr(6))) {
                        flush();
                        // Alpha is scaled by the label's, not the enclosing tag's, so nested
                        // translucent colours do not compound.
                        colors.push_back({c->r, c->g, c->b, c->a * baseColor.a});
                    } else {
                        isTag = false;
                    }
                } else if (tag == "/color") {
                    // The bottom entry is the base colour and is never popped, which keeps
                    // colors.back() valid.
                    if (colors.size() > 1) {
                        flush();
                        colors.pop_back();
                    } else {
                        isTag = false;
                    }
                } else if (!(tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" ||
                             (tag.starts_with("size=") && tag.size() > 5))) {
                    isTag = false;
                }
                if (isTag) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Up to the next tag at once (a '<' that is no tag is plain text).
        const std::size_t next = std::min(text.find('<', i + 1), text.size());
        // At least one character is taken, so a '<' that opens no tag cannot stall the loop.
        // Stopping at the next '<' also lets a real tag be read after a stray '<' that had paired
        // with its '>'.
        current.append(text.substr(i, next - i));
        i = next;
    }
    flush();
    return runs;
}

std::string plainRichText(std::string_view text) {
    if (text.find('<') == std::string_view::npos) return std::string(text);
    std::string plain;
    for (const TextRun& run : parseRichText(text, Color::white())) plain += run.text;
    return plain;
}
