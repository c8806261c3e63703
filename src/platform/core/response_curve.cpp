#include "platform/core/response_curve.h"

#include <algorithm>
#include <cmath>

ResponseCurve::ResponseCurve(std::vector<CurveKey> keys) : m_keys(std::move(keys)) {
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

ResponseCurve ResponseCurve::linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return ResponseCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

ResponseCurve ResponseCurve::constant(float value) { return ResponseCurve({{0, value, 0, 0}}); }

float ResponseCurve::evaluate(float time) const {
    if (m_keys.empty()) return 0;
    // Written so that NaN lands on the first key instead of reading past the ends.
    if (!(time > m_keys.front().time)) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;

    // The first key after `time`; it has a left neighbour because time is past the first key.
    const auto right = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                        [](float t, const CurveKey& key) { return t < key.time; });
    const CurveKey& k0 = *(right - 1);
    const CurveKey& k1 = *right;
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    const float gap = k1.time - k0.time;   // > 0: k0.time <= time < k1.time
    const float s = (time - k0.time) / gap;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * gap * k0.outTangent + h01 * k1.value + h11 * gap * k1.inTangent;
}

CurveRef SharedCurve::load() const {
    std::lock_guard lock(m_mutex);
    return m_curve;
}

void SharedCurve::store(CurveRef curve) {
    static const CurveRef s_empty = std::make_shared<const ResponseCurve>();
    CurveRef replaced = curve ? std::move(curve) : s_empty;
    {
        std::lock_guard lock(m_mutex);
        m_curve.swap(replaced);
    }
    // The old curve (if this was its last owner) is freed here, outside the
    // lock, so a worker's load never waits for a destructor.
}
