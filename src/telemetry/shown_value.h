#pragma once
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/number_format.h"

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
