#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/response_curve.h"

namespace {

// Bisection that asks the curve at every midpoint: what a kept inversion
// must give bit for bit.
float bisected(const ResponseCurve& curve, float value) {
    if (curve.evaluate(0) >= value) return 0;
    if (curve.evaluate(1) <= value) return 1;
    float lo = 0, hi = 1;
    for (int i = 0; i < 20; ++i) {
        const float mid = 0.5f * (lo + hi);
        (curve.evaluate(mid) < value ? lo : hi) = mid;
    }
    return 0.5f * (lo + hi);
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The whole range in steps of 0.001, then finely around `focus`, where the
// last halvings meet the case's awkward keys, then the curve's own values at
// kept midpoints (block edges among them) and the floats either side, where
// `<` and `<=` part.
std::vector<float> valuesAround(const ResponseCurve& curve, float focus) {
    std::vector<float> values;
    for (int k = -20; k <= 1020; ++k) values.push_back(static_cast<float>(k) / 1000.0f);
    for (int k = -200; k <= 200; ++k) values.push_back(focus + static_cast<float>(k) * 1e-6f);
    for (int i = 0; i <= 65536; i += 97) {
        for (int at : {i, i - i % 256, i - i % 256 + 1}) {
            const float kept = curve.evaluate(static_cast<float>(at) * 0x1p-16f);
            values.insert(values.end(), {kept, std::nextafter(kept, -INFINITY), std::nextafter(kept, INFINITY)});
        }
    }
    return values;
}

// Keys every 2^-19 from 0.5: the last halvings cross from segment to segment.
std::vector<CurveKey> denseKeys() {
    std::vector<CurveKey> keys{{0, 0, 1, 1}, {1, 1, 1, 1}};
    for (int j = 0; j < 16; ++j) {
        const float t = 0.5f + static_cast<float>(j) * 0x1p-19f;
        keys.push_back({t, t + (j % 2 ? 1e-6f : 0.0f), 0.7f, 1.3f});
    }
    return keys;
}

struct InversionCase {
    const char* name;
    ResponseCurve curve;
    float focus;
};

void PrintTo(const InversionCase& c, std::ostream* os) { *os << c.name; }

const InversionCase kCases[] = {
    // The race scene's throttle and rate curves.
    {"ShippedThrottle", ResponseCurve({{0, 0.2273f, 0, 0.4091f}, {0.5f, 0.4545f, 0.45f, 0.45f}, {1, 1, 1.6f, 0}}), 0.4545f},
    {"ShippedRate", ResponseCurve({{0, 0, 0, 0.4f}, {1, 1, 1.8f, 0}}), 0.1f},
    {"Linear", ResponseCurve::linear(0, 0, 1, 1), 0.5f},
    {"Expo", ResponseCurve({{0, 0, 0, 0.2f}, {0.6f, 0.25f, 0.9f, 0.9f}, {1, 1, 2.5f, 0}}), 0.25f},
    {"Stepped", ResponseCurve({{0, 0.1f, 0, INFINITY}, {0.5f, 0.7f, INFINITY, 0}, {1, 0.9f, 0, 0}}), 0.7f},
    // Not increasing: the path the bisection takes must still be the same.
    {"Wavy", ResponseCurve({{0, 0, 0, 4}, {0.3f, 0.6f, 0, 0}, {0.55f, 0.3f, 0, 0}, {1, 1, 3, 0}}), 0.45f},
    // A step up exactly on a midpoint of the last halvings (two keys at that
    // time): the segment before it must not be read at its own end.
    {"StepOnALastMidpoint",
     ResponseCurve({{0, 0, 1.1f, 1.1f},
                    {0.5f, 0.55f, 1.1f, INFINITY},
                    {0.5f + 3 * 0x1p-18f, 0.6f, 1, 1},
                    {0.5f + 3 * 0x1p-18f, 0.6f, 2, 2},
                    {1, 1, 1, 1}}),
     0.58f},
    {"DenseKeys", ResponseCurve(denseKeys()), 0.500015f},
    {"NaNTangents", ResponseCurve({{0, 0, NAN, NAN}, {0.4f, 0.5f, NAN, 1}, {1, 1, 1, 1}}), 0.5f},
    // A plateau: long runs of equal kept values, and values equal to them.
    {"FlatMiddle", ResponseCurve({{0, 0, 2, 2}, {0.3f, 0.5f, 0, 0}, {0.7f, 0.5f, 0, 0}, {1, 1, 2, 2}}), 0.5f},
    // Steep ends overshoot 0..1 and come back: not increasing near either end.
    {"SteepEnds", ResponseCurve({{0, 0, 40, 40}, {0.02f, 0.3f, 0, 0}, {0.98f, 0.7f, 0, 0}, {1, 1, 60, 60}}), 0.3f},
    // Keys outside 0..1: the inverted part is the middle of one long segment.
    {"KeysBeyondTheRange", ResponseCurve({{-2, -1, 0.2f, 0.2f}, {3, 2, 1.5f, 0}}), 0.2f},
    // Keys inside 0..1 only: held values at both ends.
    {"KeysWithinTheRange", ResponseCurve({{0.2f, 0.1f, 0, 3}, {0.6f, 0.9f, 0, 0}}), 0.1f},
    // Decreasing throughout: every walk goes to the same side.
    {"Decreasing", ResponseCurve({{0, 1, -1, -1}, {1, 0, -1, -1}}), 0.5f},
    {"OneKey", ResponseCurve({{0.3f, 0.4f, 0, 0}}), 0.4f},
    {"NoKeys", ResponseCurve(), 0.0f},
};

class CurveInverse : public ::testing::TestWithParam<InversionCase> {};

TEST_P(CurveInverse, GivesExactlyTheBisectionOfTheCurve) {
    const ResponseCurve& curve = GetParam().curve;
    const std::vector<float> values = valuesAround(GetParam().curve, GetParam().focus);
    // Twice: the second pass reads what the first kept.
    for (int pass = 0; pass < 2; ++pass)
        for (float value : values) {
            const float expected = bisected(curve, value);
            const float got = curve.inverse(value);
            ASSERT_TRUE(sameBits(got, expected)) << "value " << value << ": " << got << " vs " << expected;
        }
}

// Workers may invert a curve the main thread inverts: threads filling one
// fresh table at once must each get the bisection's bits.
TEST_P(CurveInverse, ThreadsInvertingOneFreshCurveAllGetTheBisection) {
    const auto curve = std::make_shared<const ResponseCurve>(GetParam().curve);
    const std::vector<float> values = valuesAround(GetParam().curve, GetParam().focus);
    std::vector<float> expected;
    for (float value : values) expected.push_back(bisected(*curve, value));
    int mismatches[3] = {};
    std::vector<std::thread> threads;
    for (int& count : mismatches)
        threads.emplace_back([&curve, &values, &expected, &count] {
            for (std::size_t i = 0; i < values.size(); ++i) count += !sameBits(curve->inverse(values[i]), expected[i]);
        });
    for (std::thread& t : threads) t.join();
    for (int count : mismatches) EXPECT_EQ(count, 0);
}

INSTANTIATE_TEST_SUITE_P(Curves, CurveInverse, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The kept values belong to the keys they were read from: a copy, a move
// and an assignment never invert from another curve's table.
TEST(CurveInverse, CopiesMovesAndAssignmentsKeepTheirOwnKeptValues) {
    ResponseCurve linear = ResponseCurve::linear(0, 0, 1, 1);
    const ResponseCurve steep = ResponseCurve::linear(0, 0, 1, 4);
    EXPECT_NEAR(linear.inverse(0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(steep.inverse(0.5f), 0.125f, 1e-5f);

    ResponseCurve copy = linear;
    EXPECT_NEAR(copy.inverse(0.25f), 0.25f, 1e-5f);
    copy = steep;
    EXPECT_NEAR(copy.inverse(0.5f), 0.125f, 1e-5f);

    ResponseCurve moved = std::move(linear);
    EXPECT_NEAR(moved.inverse(0.5f), 0.5f, 1e-5f);
    moved = ResponseCurve::linear(0, 0, 1, 2);
    EXPECT_NEAR(moved.inverse(0.5f), 0.25f, 1e-5f);
    // What is left of a moved curve is the empty curve, inverted as such.
    EXPECT_EQ(linear.inverse(0.5f), 1.0f);
}

}  // namespace
