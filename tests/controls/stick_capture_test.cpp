#include <gtest/gtest.h>

#include "controls/stick_capture.h"

// Transmitters rest some axes away from 0 (a throttle at −1): what counts is
// the movement from where each axis rested, the largest one past the threshold.
TEST(AxisCapture, FindsTheAxisMovedFurthestFromItsRest) {
    const AxisCapture capture({-1.0f, 0.0f, 0.1f, 0.0f});
    EXPECT_FALSE(capture.feed({-1.0f, 0.3f, 0.1f, 0.0f}));
    // Axis 0 reads −0.4, far from 0 but only 0.6 from its rest; axis 2 moved 0.8.
    auto found = capture.feed({-0.4f, 0.3f, 0.9f, 0.0f});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rawAxis, 2);
    EXPECT_FALSE(found->isNegative);
    found = capture.feed({-1.0f, -0.7f, 0.1f, 0.0f, 1.0f});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rawAxis, 1);
    EXPECT_TRUE(found->isNegative);
}

TEST(CalibrationCapture, CentresSpringSticksAtRestAndThrottlesMidway) {
    CalibrationCapture capture;
    capture.feed({0.05f, -1.0f, 0.0f});
    capture.feed({0.9f, 0.8f, 0.1f});
    capture.feed({-0.7f, -0.2f, 0.0f});
    capture.feed({0.04f, -0.95f, 0.05f});
    const auto spring = capture.result(0);
    ASSERT_TRUE(spring);
    EXPECT_EQ(*spring, (AxisCalibration{-0.7f, 0.04f, 0.9f}));
    // Left near its bottom end: a throttle, centred in the middle of its travel.
    const auto throttle = capture.result(1);
    ASSERT_TRUE(throttle);
    EXPECT_FLOAT_EQ(throttle->centre, -0.1f);
    EXPECT_FALSE(capture.result(2));   // hardly moved
    EXPECT_FALSE(capture.result(3));   // not there
    EXPECT_FALSE(capture.result(-1));
}
