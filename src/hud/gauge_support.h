#pragma once
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

class Component;
class GameObject;
class Text;

// What the gauge widgets share: their read-out text, the guard against a
// range that gives no finite gain, and the check of their chains.

// Shows `value` on `label` as "000" (whole, at least three digits); skipped
// without a label.
void showGaugeNumber(Text* label, float value);

// Keeps `v` within lo..hi; a NaN stays NaN (the caller decides about it)
// and a range given upside down gives hi rather than undefined behaviour.
inline float clampGauge(float v, float lo, float hi) {
    const float atLeast = v < lo ? lo : v;
    return atLeast > hi ? hi : atLeast;
}

// Warns once per widget when its range divides by zero (or the step of a
// scale is not positive): every position it would write is infinite or NaN.
// The widget then leaves its element where it is until the range is fixed.
class GaugeRangeGuard {
public:
    // True when `span` gives a finite gain. Otherwise warns, the first time
    // only, naming the widget's object and `what` ("maxValue equals minValue").
    // Inline: every gauge asks on every value it is given.
    bool accepts(const Component& owner, float span, const char* what) {
        return (span != 0 && std::isfinite(span)) || refuse(owner, what);
    }

private:
    bool refuse(const Component& owner, const char* what);
    bool m_hasWarned = false;
};

// Follows a chain of widgets from `start` through `next` (null ends it).
// Returns the objects of the loop, in chain order starting at the first one
// met twice, when the chain comes back on itself; empty for a chain that ends.
template <class Widget, class Next>
std::vector<const Widget*> findChainLoop(const Widget* start, Next next) {
    std::vector<const Widget*> seen;
    for (const Widget* at = start; at; at = next(*at)) {
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (seen[i] == at) return {seen.begin() + static_cast<std::ptrdiff_t>(i), seen.end()};
        seen.push_back(at);
    }
    return {};
}

// "A -> B -> C -> A": the object paths of a loop, back to its start.
std::string describeChainLoop(const std::vector<const GameObject*>& loop);
