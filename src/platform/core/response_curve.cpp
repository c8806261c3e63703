#include "platform/core/response_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

ResponseCurve::ResponseCurve(std::vector<CurveKey> keys) : m_keys(std::move(keys)) {
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

ResponseCurve ResponseCurve::linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return ResponseCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

ResponseCurve ResponseCurve::constant(float value) { return ResponseCurve({{0, value, 0, 0}}); }

namespace {

// An infinite tangent on either side of a segment holds its left value.
bool isHeld(const CurveKey& k0, const CurveKey& k1) {
    return !std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent);
}

// The cubic Hermite spline from k0 to k1 at `time`, k0.time <= time < k1.time,
// for a segment that is not held. Inline so that the inversion's last levels
// evaluate in place.
inline float hermite(const CurveKey& k0, const CurveKey& k1, float time) {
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

float between(const CurveKey& k0, const CurveKey& k1, float time) {
    return isHeld(k0, k1) ? k0.value : hermite(k0, k1, time);
}

constexpr int kHalvings = 20;
// The upper 16 levels' midpoints are the multiples of 2^-16: the first 8
// levels' 255 are kept from the first inversion on, and the 255 between two
// of them (a block, which the next 8 levels walk) at the first inversion
// that reaches the block.
constexpr int kCoarseLevels = 8;
constexpr int kKeptLevels = 16;
constexpr std::size_t kBlocks = std::size_t{1} << kCoarseLevels;
constexpr std::size_t kBlockSize = std::size_t{1} << (kKeptLevels - kCoarseLevels);
constexpr std::size_t kKeptMidpoints = std::size_t{1} << kKeptLevels;
constexpr float kBlockWidth = 1.0f / static_cast<float>(kBlocks);
constexpr float kLeafWidth = 1.0f / static_cast<float>(kKeptMidpoints);

}  // namespace

// The curve at the multiples of 2^-16 in time order: coarse[j] at j / 256,
// fine[i] at i / 65536 (the multiples of 256 in fine stay unused). A block
// of fine is read only once its flag says it is filled; two threads filling
// one block store the same bits, so the values are atomics only to keep
// those stores well defined.
struct ResponseCurve::InverseTable {
    float atStart = 0;
    float atEnd = 0;
    float coarse[kBlocks] = {};
    std::atomic<bool> isBlockFilled[kBlocks] = {};
    // The key that starts the one segment a filled block lies on, ends
    // included; -1 when keys lie inside it or it lies outside them.
    std::atomic<std::int32_t> blockSegment[kBlocks] = {};
    std::atomic<float> fine[kKeptMidpoints];
};

ResponseCurve::ResponseCurve(ResponseCurve&& other) noexcept
    : m_keys(std::move(other.m_keys)), m_inverseTable(other.m_inverseTable.exchange(nullptr)) {
    other.m_keys.clear();
}

ResponseCurve& ResponseCurve::operator=(const ResponseCurve& other) {
    if (this == &other) return *this;
    m_keys = other.m_keys;
    delete m_inverseTable.exchange(nullptr);
    return *this;
}

ResponseCurve& ResponseCurve::operator=(ResponseCurve&& other) noexcept {
    if (this == &other) return *this;
    m_keys = std::move(other.m_keys);
    other.m_keys.clear();
    delete m_inverseTable.exchange(other.m_inverseTable.exchange(nullptr));
    return *this;
}

ResponseCurve::~ResponseCurve() { delete m_inverseTable.load(); }

const CurveKey* ResponseCurve::segmentAt(float time) const {
    // Written so that NaN lands on the first key instead of reading past the ends.
    if (m_keys.empty() || !(time > m_keys.front().time) || time >= m_keys.back().time) return nullptr;
    // The first key after `time`; it has a left neighbour because time is past the first key.
    const auto right = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                        [](float t, const CurveKey& key) { return t < key.time; });
    return &*(right - 1);
}

float ResponseCurve::evaluate(float time) const {
    if (const CurveKey* k0 = segmentAt(time)) return between(k0[0], k0[1], time);
    if (m_keys.empty()) return 0;
    return !(time > m_keys.front().time) ? m_keys.front().value : m_keys.back().value;
}

float ResponseCurve::evaluateNear(const CurveKey*& k0, float time) const {
    // Strictly inside k0's segment evaluate would pick k0 as well.
    if (!(k0 && k0->time < time && time < k0[1].time)) k0 = segmentAt(time);
    return k0 ? between(k0[0], k0[1], time) : evaluate(time);
}

ResponseCurve::InverseTable& ResponseCurve::makeInverseTable() const {
    auto made = std::make_unique<InverseTable>();
    made->atStart = evaluate(0);
    made->atEnd = evaluate(1);
    const CurveKey* k0 = nullptr;
    for (std::size_t j = 1; j < kBlocks; ++j) made->coarse[j] = evaluateNear(k0, static_cast<float>(j) * kBlockWidth);
    InverseTable* expected = nullptr;
    // Two threads may both make one; the first to publish wins and the other's is dropped.
    if (m_inverseTable.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel))
        return *made.release();
    return *expected;
}

void ResponseCurve::fillBlock(InverseTable& table, std::size_t block) const {
    const CurveKey* k0 = nullptr;
    for (std::size_t i = block * kBlockSize + 1; i < (block + 1) * kBlockSize; ++i)
        table.fine[i].store(evaluateNear(k0, static_cast<float>(i) * kLeafWidth), std::memory_order_relaxed);
    const float start = static_cast<float>(block) * kBlockWidth;
    const float end = start + kBlockWidth;
    k0 = segmentAt(start + 0.5f * kBlockWidth);
    const bool isOnOne = k0 && k0->time <= start && end <= k0[1].time;
    table.blockSegment[block].store(isOnOne ? static_cast<std::int32_t>(k0 - m_keys.data()) : -1,
                                    std::memory_order_relaxed);
    table.isBlockFilled[block].store(true, std::memory_order_release);
}

float ResponseCurve::inverse(float value) const {
    InverseTable* kept = m_inverseTable.load(std::memory_order_acquire);
    InverseTable& table = kept ? *kept : makeInverseTable();
    if (table.atStart >= value) return 0;
    if (table.atEnd <= value) return 1;
    // Bisection over the kept midpoints by index: lo + half is the midpoint
    // of lo and lo + 2 half, and the times i / 2^16 are the very floats that
    // halving 0..1 step by step gives.
    std::size_t block = 0;
    for (std::size_t half = kBlocks / 2; half > 0; half /= 2)
        if (table.coarse[block + half] < value) block += half;
    if (!table.isBlockFilled[block].load(std::memory_order_acquire)) fillBlock(table, block);
    const std::atomic<float>* fine = table.fine + block * kBlockSize;
    std::size_t leaf = 0;
    for (std::size_t half = kBlockSize / 2; half > 0; half /= 2)
        if (fine[leaf + half].load(std::memory_order_relaxed) < value) leaf += half;
    float lo = static_cast<float>(block * kBlockSize + leaf) * kLeafWidth;
    float hi = lo + kLeafWidth;
    // The last levels' midpoints lie strictly between lo and hi. When those
    // lie on one segment, as they nearly always do, evaluate would pick it
    // for every one of them.
    const std::int32_t onBlock = table.blockSegment[block].load(std::memory_order_relaxed);
    const CurveKey* k0 = onBlock >= 0 ? &m_keys[static_cast<std::size_t>(onBlock)] : segmentAt(0.5f * (lo + hi));
    if (k0 && k0->time <= lo && hi <= k0[1].time) {
        const bool isHeldHere = isHeld(k0[0], k0[1]);
        for (int i = kKeptLevels; i < kHalvings; ++i) {
            const float mid = 0.5f * (lo + hi);
            ((isHeldHere ? k0->value : hermite(k0[0], k0[1], mid)) < value ? lo : hi) = mid;
        }
    } else {
        for (int i = kKeptLevels; i < kHalvings; ++i) {
            const float mid = 0.5f * (lo + hi);
            (evaluateNear(k0, mid) < value ? lo : hi) = mid;
        }
    }
    return 0.5f * (lo + hi);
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
