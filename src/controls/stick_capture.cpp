/*
 * Finds out from raw axis readings which stick was moved and how far each one travels. The first
 * class compares every reading with fixed resting positions and remembers nothing between calls;
 * the second gathers extremes over many frames.
 */
#include "controls/stick_capture.h"

#include <algorithm>
#include <cmath>

std::optional<AxisCapture::Found> AxisCapture::feed(const std::vector<float>& axes) const {
    std::optional<Found> found;
    // Starts at the threshold and rises with each find, so the axis moved furthest wins and a tie
    // goes to the lower index.
    float furthest = kCaptureThreshold;
    const std::size_t count = std::min(axes.size(), m_resting.size());
    for (std::size_t a = 0; a < count; ++a) {
        const float moved = axes[a] - m_resting[a];
        if (std::fabs(moved) <= furthest) continue;
        furthest = std::fabs(moved);
        found = Found{static_cast<int>(a), moved < 0};
    }
    return found;
}

void CalibrationCapture::feed(const std::vector<float>& axes) {
    if (m_minimum.size() < axes.size()) {
        // Starts with the range reversed, so the first reading sets both ends.
        m_minimum.resize(axes.size(), 1.0f);
        m_maximum.resize(axes.size(), -1.0f);
    }
    for (std::size_t a = 0; a < axes.size(); ++a) {
        m_minimum[a] = std::min(m_minimum[a], axes[a]);
        m_maximum[a] = std::max(m_maximum[a], axes[a]);
    }
    m_last = axes;
}

std::optional<AxisCalibration> CalibrationCapture::result(int rawAxis) const {
    if (rawAxis < 0 || static_cast<std::size_t>(rawAxis) >= m_last.size()) return std::nullopt;
    const auto a = static_cast<std::size_t>(rawAxis);
    const float low = m_minimum[a], high = m_maximum[a];
    const float travel = high - low;
    if (travel < kMinimumTravel) return std::nullopt;
    // With travel −1 to 1 the margin is 0.4: a last reading of 0.1 is kept as the centre, while
    // −0.9 is replaced by 0.
    float centre = m_last[a];
    // Within a fifth of the travel of an end: a stick that stays where it is
    // left, not one that springs back to its centre.
    if (centre - low < travel * 0.2f || high - centre < travel * 0.2f) centre = (low + high) / 2;
    return AxisCalibration{low, centre, high};
}
