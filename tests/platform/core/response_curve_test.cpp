/*
 * Checks curve evaluation against values worked out by hand, and the shared slot through which
 * threads read a curve while another thread replaces it. Keys are given as time, value, in tangent
 * and out tangent. Times outside the keys take the value of the nearest one, and a curve without
 * keys gives 0.
 */
#include "platform/core/response_curve.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include <gtest/gtest.h>

namespace {

struct CurvePoint {
    float time;
    float value;
};

TEST(ResponseCurve, EvaluatesAtBetweenAndOutsideItsKeys) {
    // Given out of order on purpose: the curve sorts them.
    const ResponseCurve curve({{2, 1, -1, 0}, {0, 0, 0, 2}, {3, 5, 0, 0}});
    const CurvePoint points[] = {
        {0, 0}, {2, 1}, {3, 5},   // at the keys
        // s = 0.5 over a gap of 2: 0.125*2*2 (out tangent 2) + 0.5*1 - 0.125*2*(-1) (in tangent -1)
        {1, 1.25f},
        {2.5f, 3},                // flat tangents: the midpoint of 1 and 5
        {-1, 0}, {10, 5},         // held outside
    };
    for (const auto& [time, value] : points) EXPECT_FLOAT_EQ(curve.evaluate(time), value) << "t=" << time;
    EXPECT_EQ(curve.keys().front().time, 0);
}

TEST(ResponseCurve, FewKeysAndStraightLines) {
    EXPECT_EQ(ResponseCurve().evaluate(3), 0);
    const ResponseCurve flat = ResponseCurve::constant(4);
    for (float t : {-100.0f, 0.0f, 100.0f}) EXPECT_EQ(flat.evaluate(t), 4);

    // From value 10 at time 0 to 30 at time 4 the slope is 5, so time 1 gives 15 and time 3 gives
    // 25.
    const ResponseCurve line = ResponseCurve::linear(0, 10, 4, 30);
    for (const auto& [time, value] : {CurvePoint{1, 15}, CurvePoint{3, 25}, CurvePoint{-1, 10}, CurvePoint{5, 30}})
        EXPECT_FLOAT_EQ(line.evaluate(time), value) << "t=" << time;
}

TEST(ResponseCurve, InfiniteTangentHoldsTheLeftValue) {
    const float step = std::numeric_limits<float>::infinity();
    const ResponseCurve curve({{0, 1, 0, step}, {1, 2, 0, 0}});
    EXPECT_EQ(curve.evaluate(0.9f), 1);
    EXPECT_EQ(curve.evaluate(1), 2);
}

TEST(SharedCurve, WorkersKeepTheCurveTheyLoadedWhileTheMainThreadSwaps) {
    SharedCurve shared(std::make_shared<const ResponseCurve>(ResponseCurve::constant(1)));
    const CurveRef held = shared.load();
    shared.store(std::make_shared<const ResponseCurve>(ResponseCurve::constant(2)));
    EXPECT_EQ(held->evaluate(0), 1);
    EXPECT_EQ(shared.load()->evaluate(0), 2);
    shared.store(nullptr);
    EXPECT_EQ(shared.load()->evaluate(0), 0) << "a cleared slot still evaluates";
    // Puts a curve of value 1 back before the readers start; the 0 of the cleared slot would count
    // as a stray value.
    shared.store(held);

    // Run under ThreadSanitizer this shows loads and stores do not race.
    std::atomic<bool> isDone{false};
    std::atomic<int> strayValues{0};
    auto read = [&] {
        while (!isDone.load()) {
            const float value = shared.load()->evaluate(0.5f);
            if (value != 1 && value != 2) strayValues.fetch_add(1);
        }
    };
    std::thread first(read), second(read);
    // The stored curves alternate between 1 and 2, so a reader that sees anything else has met a
    // broken curve.
    for (int i = 0; i < 2000; ++i)
        shared.store(std::make_shared<const ResponseCurve>(ResponseCurve::constant(float(1 + i % 2))));
    isDone = true;
    // Both readers must end before the count is read, and before the locals they hold by reference
    // go away.
    first.join();
    second.join();
    EXPECT_EQ(strayValues.load(), 0);
}

}  // namespace
