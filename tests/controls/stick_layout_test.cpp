/*
 * Checks for three stick layouts that withStickLayout gives throttle, yaw, pitch and roll the
 * expected controller axes and leaves the other default input settings as they were. A table of
 * expected axis numbers feeds one parameterised test, which looks entries up by name and type and
 * then compares the changed settings with the defaults entry by entry, so both lists must keep the
 * same order.
 */
#include <string>

#include <gtest/gtest.h>

#include "controls/stick_layout.h"

namespace {

struct LayoutCase {
    const char* name;
    StickLayout layout;
    // Game-controller axis of throttle, yaw, pitch, roll.
    int throttle, yaw, pitch, roll;
};

// 0 left x, 1 left y, 2 right x, 3 right y.
const LayoutCase kLayouts[] = {
    {"Scene", StickLayout::Scene, 3, 2, 1, 0},
    {"Mode1", StickLayout::Mode1, 3, 0, 1, 2},
    {"Mode2", StickLayout::Mode2, 1, 0, 3, 2},
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

int axisOf(const InputSettings& settings, const std::string& name, AxisType type) {
    for (const AxisSettings& a : settings.axes)
        if (a.name == name && a.type == type) return a.axis;
    // No layout here uses -99, so a missing entry fails the comparison instead of passing for axis
    // 0.
    return -99;
}

}  // namespace

TEST_P(Layout, MovesOnlyTheFlightAxesControllerEntries) {
    const LayoutCase& c = GetParam();
    const InputSettings base = defaultInputSettings();
    const InputSettings laid = withStickLayout(base, c.layout);
    EXPECT_EQ(axisOf(laid, "Horizontal_UpDown", AxisType::JoystickAxis), c.throttle);
    EXPECT_EQ(axisOf(laid, "Horizontal_Right", AxisType::JoystickAxis), c.yaw);
    EXPECT_EQ(axisOf(laid, "Vertical", AxisType::JoystickAxis), c.pitch);
    EXPECT_EQ(axisOf(laid, "Horizontal", AxisType::JoystickAxis), c.roll);
    EXPECT_EQ(controllerAxisOf(c.layout, FlightAxis::throttle), c.throttle);
    // Keys, mouse and the assisted drone's stick axes stay as they were.
    ASSERT_EQ(laid.axes.size(), base.axes.size());
    for (std::size_t i = 0; i < base.axes.size(); ++i) {
        const bool isFlightStick = base.axes[i].type == AxisType::JoystickAxis &&
                                   (base.axes[i].name == "Horizontal_UpDown" || base.axes[i].name == "Horizontal_Right" ||
                                    base.axes[i].name == "Vertical" || base.axes[i].name == "Horizontal");
        // A flight stick's axis number may differ from the default, so its invert flag is compared
        // instead of the whole entry.
        if (!isFlightStick) EXPECT_EQ(laid.axes[i], base.axes[i]) << base.axes[i].name;
        else EXPECT_EQ(laid.axes[i].invert, base.axes[i].invert) << base.axes[i].name;
    }
    EXPECT_EQ(parseStickLayout(stickLayoutName(c.layout)), c.layout);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Layout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });
