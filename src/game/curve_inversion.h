#pragma once
#include <vector>

#include "platform/core/response_curve.h"

// The stick value in 0..1 at which an increasing curve gives a value, found
// by bisection (20 halvings from 0..1; the ends when the curve never gets
// there). The curve is asked at the same midpoints for every value, and a
// curve is immutable, so the values at the upper levels of the bisection are
// kept per curve and read instead of evaluated: results are exactly those of
// evaluating every midpoint. Another curve (a profile switch) starts afresh.
//
// One per curve slot that is inverted; main thread only.
class CurveInversion {
public:
    // 0 for a null curve.
    float invert(const CurveRef& curve, float value);

private:
    void rebind(const CurveRef& curve);

    // Held so that a new curve never reuses the address of the one cached.
    CurveRef m_curve;
    float m_atStart = 0;
    float m_atEnd = 0;
    // The curve at the bisection's midpoints, heap-ordered (the first at 1,
    // the two after a midpoint at 2i and 2i + 1); NaN where not yet asked.
    std::vector<float> m_atMidpoints;
};
