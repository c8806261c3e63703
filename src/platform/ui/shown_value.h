#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/number_format.h"

class Text;

// What a read-out last showed on which label, so its text is formatted and
// set only when the value changes (a panel redrawn every frame with the same
// numbers otherwise builds the same strings every frame). Values compare by
// their bytes: -0 and 0 format differently, and a NaN shown once is not
// formatted again.
template <class Value>
class ShownValue {
    static_assert(std::is_trivially_copyable_v<Value>);

public:
    // Whether `value` on `label` differs from what was shown last; if so it
    // counts as shown from now on.
    bool changes(const void* label, const Value& value) {
        if (m_isShown && label == m_label && std::memcmp(&value, &m_value, sizeof(Value)) == 0) return false;
        m_isShown = true;
        m_label = label;
        std::memcpy(&m_value, &value, sizeof(Value));
        return true;
    }

private:
    const void* m_label = nullptr;
    Value m_value{};
    bool m_isShown = false;
};

// Sets `text` to `value` with `decimals` decimals (formatNumber's "F<n>"
// text), written in place and only where it differs: most new values of a
// read-out round to the text it already shows.
inline void showFixed(std::string& text, float value, int decimals) {
    char buffer[kMaxFloatFixedText];
    const std::string_view shown(buffer, static_cast<std::size_t>(writeFixed(buffer, value, decimals) - buffer));
    if (text != shown) text.assign(shown);
}

// The floats that certainly give one writeFixed text: a read-out that
// drifts within a rounding step decides "same text" by two comparisons
// instead of formatting. writeFixed rounds the float's shortest round-trip
// digits half away from zero, so the text N (its digits read as a whole
// number) covers the values whose digits lie strictly within half a last
// decimal of N; those digits lie within half a float step of the float
// itself. The range keeps three float steps clear of each half, so a
// float inside it has digits inside, whatever they are; values near a
// half, or texts too long to read back exactly, are formatted as before.
// A read-out covers a text only once it repeats: a value that changes its
// text every time pays nothing for the range.
class FixedTextRange {
public:
    void clear() {
        m_low = 1;
        m_high = 0;
    }
    // Takes the text writeFixed wrote for `decimals` decimals.
    void cover(std::string_view text, int decimals) {
        clear();   // empty until the text reads back
        bool isNegative = false;
        std::uint64_t digits = 0;
        int count = 0;
        for (char c : text) {
            if (c == '-') {
                isNegative = true;
            } else if (c >= '0' && c <= '9') {
                if (++count > 15) return;   // beyond what a double holds exactly, halves included
                digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            } else if (c != '.') {
                return;   // "NaN", "Infinity"
            }
        }
        if (count == 0) return;
        double scale = 1;
        for (int i = 0; i < decimals; ++i) scale *= 10;
        const double n = static_cast<double>(digits);
        // Zero is written without a sign, so its text covers both sides.
        double low = (n - 0.5) / scale;
        double high = (n + 0.5) / scale;
        if (isNegative) {
            const double flipped = -low;
            low = -high;
            high = flipped;
        }
        // A float step inside is at most 2^-23 of the larger end; four of
        // them, less the half step the float conversion may give back,
        // leave more than the three steps.
        const double clearance = std::max(std::fabs(low), std::fabs(high)) * 0x1p-21;
        m_low = static_cast<float>(low + clearance);
        m_high = static_cast<float>(high - clearance);
    }
    // Whether `value` gives the covered text (false for NaN).
    bool holds(float value) const { return value >= m_low && value <= m_high; }

private:
    float m_low = 1;
    float m_high = 0;
};

// How a read-out writes its number: rounded to `decimals` decimals as
// formatFixed rounds, the whole part filled with zeros in front to
// `wholeDigits` digits, then padded with spaces on the left to `width`
// characters (0: not padded). These are padLeft(formatPattern(value, P),
// width) for the patterns P "0", "00", "000" (the whole digits) and "0.0"
// (one decimal), to the byte, built without the pattern's strings.
struct ReadoutFormat {
    int decimals = 0;
    int wholeDigits = 1;
    int width = 0;

    friend bool operator==(const ReadoutFormat&, const ReadoutFormat&) = default;
};

// Sets `text` to `value` in `format`, written in place and only where it
// differs. NaN and the infinities are written as formatFixed writes them,
// without zeros in front.
void showReadout(std::string& text, double value, const ReadoutFormat& format);

// A one-number read-out on a label: formats and sets the text only when the
// value could give another text than the one shown last on that label in
// that format, that is when it is not the value shown last and (for a value
// that is a float) lies outside the range of floats that give the shown text
// (FixedTextRange). Whoever else writes the label's text must show through
// this too, or the next value may be skipped although the text is another.
class ShownNumber {
public:
    void show(std::string& text, const void* label, double value, const ReadoutFormat& format);
    // The same on the label's own text; nothing without a label.
    void show(Text* label, double value, const ReadoutFormat& format);

private:
    const void* m_label = nullptr;
    ReadoutFormat m_format{-1, 0, 0};
    double m_value = 0;
    FixedTextRange m_range;
};
