/*
 * Finds the input of a rising curve by bisection, remembering the curve's value at the upper
 * midpoints. Passing a different curve to invert makes rebind refill that memory with NaN before
 * the search starts.
 */
#include "game/curve_inversion.h"

#include <cmath>
#include <limits>

namespace {

// Each halving cuts the interval in two, so 20 leave a width of 2^-20, and the returned middle is
// within about half a millionth of the crossing.
constexpr int kHalvings = 20;
// Levels kept: 2^16 floats (256 KiB) a curve, which leaves 4 of the 20
// evaluations per inversion.
constexpr std::size_t kKeptMidpoints = std::size_t{1} << 16;

}  // namespace

void CurveInversion::rebind(const CurveRef& curve) {
    m_curve = curve;
    m_atStart = curve->evaluate(0);
    m_atEnd = curve->evaluate(1);
    m_atMidpoints.assign(kKeptMidpoints, std::numeric_limits<float>::quiet_NaN());
}

float CurveInversion::invert(const CurveRef& curve, float value) {
    if (!curve) return 0;
    if (curve.get() != m_curve.get()) rebind(curve);
    if (m_atStart >= value) return 0;
    if (m_atEnd <= value) return 1;
    float lo = 0, hi = 1;
    std::size_t node = 1;
    for (int i = 0; i < kHalvings; ++i) {
        const float mid = 0.5f * (lo + hi);
        float atMid;
        if (node < kKeptMidpoints) {
            float& kept = m_atMidpoints[node];
            // A curve that gives NaN is simply asked again.
            if (std::isnan(kept)) kept = curve->evaluate(mid);
            atMid = kept;
        } else {
            atMid = curve->evaluate(mid);
        }
        const bool isBelow = atMid < value;
        (isBelow ? lo : hi) = mid;
        // Must follow the same choice as lo and hi, or a kept value would belong to another
        // midpoint: from node 1 (0.5), below leads to node 3 (0.75), otherwise to node 2 (0.25).
        node = 2 * node + (isBelow ? 1 : 0);
    }
    return 0.5f * (lo + hi);
}
