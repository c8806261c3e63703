/*
 * Checks how raw joystick axes reach named input axes through bindings set by hand. The arithmetic
 * of one binding is tested alone with a table of calibrations, dead zones and scales. The other
 * tests play a JSON script of joysticks and timed events into the input service, step the engine
 * past the events and read the joystick list or the axis "Vertical". Scripts that cannot be
 * accepted form a second table, checked for the place named in the error.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/joystick_binding.h"
#include "platform/input/scripted_input.h"
#include "support/headless_world.h"

namespace {

struct BoundCase {
    const char* name;
    JoystickAxisBinding binding;
    float raw;
    float expected;
};

// The parameters run in another order than the members they fill, where scale comes before invert
// and the dead zone. Their defaults change nothing, so a row names just what it tests.
JoystickAxisBinding bound(AxisCalibration calibration, float deadZone = 0, bool invert = false, float scale = 1) {
    return {"Radio", 0, "Vertical", scale, invert, deadZone, calibration};
}

const BoundCase kBoundCases[] = {
    {"CentreReadsZero", bound({-0.8f, 0.2f, 0.9f}), 0.2f, 0},
    {"MaximumReadsOne", bound({-0.8f, 0.2f, 0.9f}), 0.9f, 1},
    {"MinimumReadsMinusOne", bound({-0.8f, 0.2f, 0.9f}), -0.8f, -1},
    // Each side of the centre scales by its own travel.
    {"LopsidedUpperHalf", bound({-0.8f, 0.2f, 0.9f}), 0.55f, 0.5f},
    {"LopsidedLowerHalf", bound({-0.8f, 0.2f, 0.9f}), -0.3f, -0.5f},
    {"PastTheMaximumClamps", bound({-0.5f, 0, 0.5f}), 0.9f, 1},
    {"InsideTheDeadZoneReadsZero", bound({}, 0.1f), 0.09f, 0},
    {"PastTheDeadZoneGrowsFromZero", bound({}, 0.1f), 0.55f, 0.5f},
    {"InvertFlipsTheCalibratedValue", bound({-0.5f, 0, 0.5f}, 0, true), 0.25f, -0.5f},
    {"ScaleComesLast", bound({}, 0.1f, true, -1), 0.55f, 0.5f},
    // Out of order (a damaged file): read as the default, not divided by zero.
    {"InvalidCalibrationReadsAsDefault", bound({0.5f, 0.5f, 0.5f}), 0.25f, 0.25f},
};

class BoundAxis : public ::testing::TestWithParam<BoundCase> {};

// Builds an engine with the input service, a script of joysticks and one
// settings entry for the named axis "Vertical".
class JoystickInputWorld : public HeadlessWorld {
protected:
    // Returns void because ASSERT_TRUE can be used just in such functions. Script and bindings
    // come from the test; settings are needed only where the entry made here does not fit.
    void start(const std::string& script, InputSettings settings = {}) {
        if (settings.axes.empty()) {
            AxisSettings vertical;
            vertical.name = "Vertical";
            vertical.type = AxisType::JoystickAxis;
            vertical.axis = 1;
            // No dead zone and a sensitivity of 1 let a controller axis through unchanged, so the
            // tests can compare with the numbers in their scripts.
            vertical.deadZone = 0;
            vertical.sensitivity = 1;
            settings.axes.push_back(vertical);
        }
        input = engine().addService(std::make_unique<Input>(engine().log(), settings));
        auto loaded = ScriptedInput::fromJson(script, "script.json");
        ASSERT_TRUE(loaded) << loaded.error();
        input->addDevice(std::move(loaded).value());
    }
    Input* input = nullptr;
};

}  // namespace

TEST_P(BoundAxis, ReadsTheCalibratedValue) {
    const BoundCase& c = GetParam();
    EXPECT_NEAR(boundAxisValue(c.binding, c.raw), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoundAxis, ::testing::ValuesIn(kBoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoystickInputWorld, PlainJoysticksAreListedAndComeAndGo) {
    start(R"({"joysticks": [{"name": "Radio", "guid": "0300abcd", "axes": 3}], "events": [
        {"frame": 1, "joystick_axis": {"joystick": "Radio", "axis": 2, "value": -0.75}},
        {"frame": 2, "joystick_connect": {"name": "Stick", "axes": 2}},
        {"frame": 3, "joystick_disconnect": "Radio"}]})");
    // Script frames count from 0: two steps play frames 0 and 1, so the axis has moved but "Stick"
    // is not yet connected.
    stepFrames(2);
    ASSERT_EQ(input->joysticks().size(), 1u);
    EXPECT_EQ(input->joysticks()[0].name, "Radio");
    EXPECT_EQ(input->joysticks()[0].guid, "0300abcd");
    EXPECT_EQ(input->joysticks()[0].controllerSlot, -1);
    EXPECT_EQ(input->joysticks()[0].axes, (std::vector<float>{0, 0, -0.75f}));
    // A plain joystick is no game controller: it fills no slot.
    EXPECT_TRUE(input->joystickNames().empty());
    stepFrames(1);
    ASSERT_EQ(input->joysticks().size(), 2u);
    EXPECT_EQ(input->joysticks()[1].name, "Stick");
    // When "Radio" goes, the list closes up and "Stick" moves to index 0, so an index does not
    // identify a joystick for good.
    stepFrames(1);
    ASSERT_EQ(input->joysticks().size(), 1u);
    EXPECT_EQ(input->joysticks()[0].name, "Stick");
}

TEST_F(JoystickInputWorld, BindingFeedsTheNamedAxisFromTheRawAxis) {
    start(R"({"joysticks": [{"name": "Radio", "axes": 4}, {"name": "Other", "axes": 4}], "events": [
        {"frame": 0, "joystick_axis": {"joystick": "Radio", "axis": 3, "value": 0.5}},
        {"frame": 0, "joystick_axis": {"joystick": "Other", "axis": 1, "value": 0.9}}]})");
    // A binding finds its joystick by name and its axis by index: 0.5 on axis 3 of "Radio" times a
    // scale of −1 gives −0.5. "Other" moves axis 1, the one the settings name, but it is a plain
    // joystick and has no effect.
    input->setJoystickBindings({{"Radio", 3, "Vertical", -1, false, 0, {}}, {"Radio", 0, "Undefined", 1, false, 0, {}}});
    stepFrames(1);
    EXPECT_FLOAT_EQ(input->getAxis("Vertical"), -0.5f);
    EXPECT_FLOAT_EQ(input->getAxisRaw("Vertical"), -0.5f);
    // An axis the settings do not define stays undefined.
    EXPECT_FLOAT_EQ(input->getAxis("Undefined"), 0);
    // The new list replaces the old one, so an empty list removes the bindings.
    input->setJoystickBindings({});
    stepFrames(1);
    EXPECT_FLOAT_EQ(input->getAxis("Vertical"), 0);
}

// A bound raw axis that moves while every other input stands still (the
// keys, the game-controller axes, the frame time) is read afresh each frame,
// not kept from the frame before.
TEST_F(JoystickInputWorld, ABoundAxisFollowsItsRawAxisWhileAllElseStandsStill) {
    start(R"({"joysticks": [{"name": "Radio", "axes": 4}], "events": [
        {"frame": 0, "joystick_axis": {"joystick": "Radio", "axis": 2, "value": 0.9}},
        {"frame": 2, "joystick_axis": {"joystick": "Radio", "axis": 2, "value": 0.1}}]})");
    input->setJoystickBindings({{"Radio", 2, "Vertical", 1, false, 0, {}}});
    // Frame 1 repeats frame 0, which gives a kept value the chance to go stale before frame 2
    // moves the raw axis to 0.1.
    stepFrames(2);
    EXPECT_FLOAT_EQ(input->getAxis("Vertical"), 0.9f);
    stepFrames(1);
    EXPECT_FLOAT_EQ(input->getAxis("Vertical"), 0.1f);
}

// A game controller bound by hand no longer also drives what its game-
// controller axes fed: its left stick y would fly pitch beside the throttle.
TEST_F(JoystickInputWorld, BindingMutesTheGameControllerAxesOfThatDevice) {
    start(R"({"controllers": ["Scripted Controller"],
              "joysticks": [{"name": "Pad", "axes": 6, "controller": true}], "events": [
        {"frame": 0, "joystick_axis": {"joystick": "Pad", "axis": 1, "value": 0.8}}]})");
    stepFrames(1);
    ASSERT_EQ(input->joysticks().size(), 1u);
    // The scripted controller takes slot 0, so the pad gets slot 1.
    EXPECT_EQ(input->joysticks()[0].controllerSlot, 1);
    EXPECT_EQ(input->joystickNames(), (std::vector<std::string>{"Scripted Controller", "Pad"}));
    EXPECT_FLOAT_EQ(input->getAxis("Vertical"), 0.8f);
    // Axis 5 of the pad rests at 0 while its axis 1 is still at 0.8. A reading of 0 below
    // therefore means that the old path is silent, not merely outweighed.
    input->setJoystickBindings({{"Pad", 5, "Vertical", 1, false, 0, {}}});
    stepFrames(1);
    EXPECT_FLOAT_EQ(input->getAxis("Vertical"), 0);
}

struct BadScriptCase {
    const char* name;
    const char* script;
    const char* message;
};

// The limits belong together: a joystick has at most 64 axes, so 65 is the first count refused and
// 63 the highest axis index. Values must lie from −1 to 1.
const BadScriptCase kBadScripts[] = {
    {"JoysticksNotAList", R"({"events": [], "joysticks": {}})", "field \"joysticks\" needs a list"},
    {"JoystickWithoutName", R"({"events": [], "joysticks": [{"axes": 2}]})", "joystick 0: field \"joysticks.name\" is missing"},
    {"TooManyAxes", R"({"events": [], "joysticks": [{"name": "R", "axes": 65}]})", "\"joysticks.axes\" needs a whole number from 0 to 64"},
    {"UnknownJoystickField", R"({"events": [], "joysticks": [{"name": "R", "axes": 2, "hats": 1}]})", "\"joysticks.hats\" is not known"},
    {"AxisValueOutOfRange", R"({"events": [{"frame": 0, "joystick_axis": {"joystick": "R", "axis": 0, "value": 1.5}}]})",
     "event 0: field \"joystick_axis.value\" needs a number from -1 to 1"},
    {"NegativeAxis", R"({"events": [{"frame": 0, "joystick_axis": {"joystick": "R", "axis": -1, "value": 0}}]})",
     "\"joystick_axis.axis\" needs a whole number from 0 to 63"},
    {"DisconnectWithoutName", R"({"events": [{"frame": 0, "joystick_disconnect": 3}]})",
     "\"joystick_disconnect\" needs a joystick name"},
};

class BadJoystickScript : public ::testing::TestWithParam<BadScriptCase> {};

TEST_P(BadJoystickScript, IsRefusedNamingThePlace) {
    auto loaded = ScriptedInput::fromJson(GetParam().script, "script.json");
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().find(GetParam().message), std::string::npos) << loaded.error();
    // rfind with position 0 can match at the very start alone, so this checks that the error
    // begins with the script's name.
    EXPECT_EQ(loaded.error().rfind("script.json: ", 0), 0u) << loaded.error();
}

INSTANTIATE_TEST_SUITE_P(Cases, BadJoystickScript, ::testing::ValuesIn(kBadScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoystickInputWorld, MovingAnAbsentJoystickIsAWarning) {
    // The script is well formed and loads. Whether a joystick is connected is known just when the
    // event is played, so the complaint is a logged warning and not a load error.
    start(R"({"events": [{"frame": 0, "joystick_axis": {"joystick": "Gone", "axis": 0, "value": 0.5}}]})");
    stepFrames(1);
    EXPECT_TRUE(logged().contains(LogLevel::Warning, "script.json: event 0: no joystick \"Gone\" with an axis 0 is connected"))
        << ::testing::PrintToString(logged().texts(LogLevel::Warning));
}
