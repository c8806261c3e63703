#include "platform/ui/shown_value.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/text.h"

namespace {

bool isFloat(double value) { return static_cast<double>(static_cast<float>(value)) == value; }

bool isSameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A read-out's text in its parts: `spaces` spaces, the sign, `zeros` zeros,
// then the rest of the fixed text (digits and point, or the name of a value
// that is not finite).
struct ReadoutParts {
    std::size_t spaces = 0;
    std::string_view sign;
    std::size_t zeros = 0;
    std::string_view rest;

    std::size_t size() const { return spaces + sign.size() + zeros + rest.size(); }

    bool isIn(const std::string& text) const {
        if (text.size() != size()) return false;
        std::size_t at = 0;
        for (; at < spaces; ++at)
            if (text[at] != ' ') return false;
        if (text.compare(at, sign.size(), sign) != 0) return false;
        at += sign.size();
        for (std::size_t end = at + zeros; at < end; ++at)
            if (text[at] != '0') return false;
        return text.compare(at, rest.size(), rest) == 0;
    }

    // In place: the text keeps its storage when it has room.
    void writeTo(std::string& text) const {
        text.assign(spaces, ' ');
        text.append(sign);
        text.append(zeros, '0');
        text.append(rest);
    }
};

ReadoutParts partsOf(std::string_view fixed, const ReadoutFormat& format) {
    ReadoutParts parts;
    const std::size_t signLength = !fixed.empty() && fixed.front() == '-' ? 1 : 0;
    parts.sign = fixed.substr(0, signLength);
    parts.rest = fixed.substr(signLength);
    if (!parts.rest.empty() && parts.rest.front() >= '0' && parts.rest.front() <= '9') {
        const std::size_t whole = std::min(parts.rest.find('.'), parts.rest.size());
        const auto wanted = static_cast<std::size_t>(std::max(format.wholeDigits, 0));
        parts.zeros = wanted > whole ? wanted - whole : 0;
    }
    const auto width = static_cast<std::size_t>(std::max(format.width, 0));
    const std::size_t length = parts.size();
    parts.spaces = width > length ? width - length : 0;
    return parts;
}

// The fixed text of `value`: written into `buffer` for a float (no string is
// built: a read-out runs every step), else formatted into `owned`.
std::string_view fixedText(double value, int decimals, char (&buffer)[kMaxFloatFixedText], std::string& owned,
                           bool& isFromFloat) {
    isFromFloat = isFloat(value) && decimals >= 0 && decimals <= kMaxWriterDecimals;
    if (isFromFloat)
        return {buffer, static_cast<std::size_t>(writeFixed(buffer, static_cast<float>(value), decimals) - buffer)};
    owned = formatFixed(value, decimals);
    return owned;
}

}  // namespace

void showReadout(std::string& text, double value, const ReadoutFormat& format) {
    char buffer[kMaxFloatFixedText];
    std::string owned;
    bool isFromFloat = false;
    const ReadoutParts parts = partsOf(fixedText(value, format.decimals, buffer, owned, isFromFloat), format);
    if (!parts.isIn(text)) parts.writeTo(text);
}

void ShownNumber::show(std::string& text, const void* label, double value, const ReadoutFormat& format) {
    const bool isSameSetting = label == m_label && format == m_format;
    if (isSameSetting && (isSameBits(value, m_value) || (isFloat(value) && m_range.holds(static_cast<float>(value)))))
        return;
    char buffer[kMaxFloatFixedText];
    std::string owned;
    bool isFromFloat = false;
    const std::string_view fixed = fixedText(value, format.decimals, buffer, owned, isFromFloat);
    const ReadoutParts parts = partsOf(fixed, format);
    const bool isShown = parts.isIn(text);
    const bool isRepeat = isSameSetting && isShown;
    m_label = label;
    m_format = format;
    m_value = value;
    // The range only once the text repeats: a value that changes its text
    // every time pays nothing for it. It is the range of the fixed text, and
    // zeros and spaces follow from that text alone.
    if (isRepeat && isFromFloat) {
        m_range.cover(fixed, format.decimals);
        return;
    }
    m_range.clear();
    if (!isShown) parts.writeTo(text);
}

void ShownNumber::show(Text* label, double value, const ReadoutFormat& format) {
    if (label) show(label->text, label, value, format);
}
