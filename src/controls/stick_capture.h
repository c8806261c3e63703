#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "platform/input/joystick_binding.h"

// Finds the raw axis the player moves while the settings page waits: the one
// that has moved furthest from where it was when the capture began, once that
// distance passes kCaptureThreshold. Fed once per frame with the device's raw
// axes; an axis the device did not have at the start never counts.
class AxisCapture {
public:
    static constexpr float kCaptureThreshold = 0.5f;

    struct Found {
        int rawAxis = 0;
        // The axis went down (negative) from where it rested.
        bool isNegative = false;
    };

    explicit AxisCapture(std::vector<float> restingAxes) : m_resting(std::move(restingAxes)) {}
    std::optional<Found> feed(const std::vector<float>& axes) const;

private:
    std::vector<float> m_resting;
};

// The travel of each raw axis while the player sweeps every stick to its ends
// and lets go: the minimum and maximum seen, and where the axis rests at the
// end. An axis left at one end (a throttle stick that does not spring back)
// gets the middle of its travel as its centre.
class CalibrationCapture {
public:
    // Less travel than this between minimum and maximum is no calibration.
    static constexpr float kMinimumTravel = 0.2f;

    void feed(const std::vector<float>& axes);
    // The calibration of `rawAxis`, centred where the last feed found it;
    // empty when the axis did not travel far enough or was never fed.
    std::optional<AxisCalibration> result(int rawAxis) const;

private:
    std::vector<float> m_minimum;
    std::vector<float> m_maximum;
    std::vector<float> m_last;
};
