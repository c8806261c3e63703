#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

// One key of a response curve. Tangents are slopes (value per unit of time).
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A float-to-float curve from scene data (throttle response, rate curves).
// Between two keys it is the cubic Hermite spline through their values with
// the left key's outTangent and the right key's inTangent; before the first
// key and after the last it holds their values. An infinite tangent on either
// side makes that segment hold its left value (a stepped key). One key gives
// a constant, none gives 0.
//
// Immutable once built, so any thread may evaluate it; threads share it
// through a CurveRef, which keeps it alive while anyone still evaluates it.
class ResponseCurve {
public:
    // Keys in any order; they are sorted by time (equal times keep their order).
    explicit ResponseCurve(std::vector<CurveKey> keys = {});

    // The straight line through (t0, v0) and (t1, v1) between them, held outside.
    static ResponseCurve linear(float t0, float v0, float t1, float v1);
    static ResponseCurve constant(float value);

    float evaluate(float time) const;
    const std::vector<CurveKey>& keys() const { return m_keys; }

    // The time in 0..1 at which an increasing curve gives `value`, found by
    // bisection (20 halvings from 0..1): 0 when the curve gives `value` or
    // more at 0, 1 when it stays below it at 1. A curve that is not
    // increasing still gets exactly what the bisection gives.
    //
    // The bisection asks the curve at the same midpoints for every value, so
    // the curve keeps what it gave at the upper 16 levels (256 KiB, made at
    // the first inversion, filled in blocks of 255 neighbours as the walk
    // first reaches them) and reads them instead of evaluating: results are
    // bit for bit those of evaluating every midpoint. Any thread may invert:
    // the kept values are filled without locks (two threads filling one
    // block write the same bits).
    float inverse(float value) const;

    // A copy inverts from a table of its own; a move takes the table along.
    ResponseCurve(const ResponseCurve& other) : m_keys(other.m_keys) {}
    ResponseCurve(ResponseCurve&& other) noexcept;
    ResponseCurve& operator=(const ResponseCurve& other);
    ResponseCurve& operator=(ResponseCurve&& other) noexcept;
    ~ResponseCurve();

private:
    struct InverseTable;
    // The key at which evaluate(time) starts its segment (the next key ends
    // it); null for a time at or outside the end keys.
    const CurveKey* segmentAt(float time) const;
    // Makes the table at the first inversion and returns the one published.
    InverseTable& makeInverseTable() const;
    void fillBlock(InverseTable& table, std::size_t block) const;
    // evaluate(time), reusing *k0's segment while time lies strictly inside
    // it (k0 may be null, and is updated to the segment used).
    float evaluateNear(const CurveKey*& k0, float time) const;

    std::vector<CurveKey> m_keys;
    mutable std::atomic<InverseTable*> m_inverseTable{nullptr};
};

using CurveRef = std::shared_ptr<const ResponseCurve>;

// A curve slot the main thread may swap while workers evaluate it. A worker
// that has loaded the old curve keeps it alive until it lets go of its
// CurveRef; loads and stores never race. Workers should load once per pass
// and evaluate through the CurveRef they hold.
//
// A mutex rather than std::atomic<std::shared_ptr>: GCC 12's version
// releases its internal lock in load() with relaxed order, which
// ThreadSanitizer (rightly, by the memory model) reports as a race.
class SharedCurve {
public:
    // Starts with `curve`, or with the empty curve (always 0) when null.
    explicit SharedCurve(CurveRef curve = nullptr) { store(std::move(curve)); }

    // Never null.
    CurveRef load() const;
    // A null curve stores the empty curve, so load() stays safe to use.
    void store(CurveRef curve);

private:
    mutable std::mutex m_mutex;
    CurveRef m_curve;
};
