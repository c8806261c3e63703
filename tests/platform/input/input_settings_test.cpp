/*
 * Checks reading input axis settings from JSON text or from a file, and the error text that comes
 * back when the reading fails. The tests load the shipped input.json and compare it with the
 * defaults built into the program, check which axes those defaults define, and parse small inline
 * texts. A table of broken texts feeds one parameterised test. Each test asserts ok() before it
 * reads value() or error() of a result.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/input/input_settings.h"
#include "platform/scenes/asset_folder.h"

namespace {

// Through the asset lookup: __FILE__ is relative to the build folder when a
// compiler cache rewrites paths, so it cannot lead to the source tree.
std::filesystem::path shippedSettings() { return findAssetsFolder("") / "input.json"; }

// The message is searched for inside the full error, so a row may give just the telling part and
// leave the rest of the wording free.
struct ErrorCase {
    const char* name;
    const char* text;
    const char* message;
};

class InputSettingsErrors : public ::testing::TestWithParam<ErrorCase> {};

}  // namespace

TEST(InputSettings, ShippedFileEqualsTheBuiltInDefaults) {
    auto loaded = loadInputSettings(shippedSettings());
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    // The shipped file and the built-in defaults have to change together, or this comparison
    // fails.
    EXPECT_EQ(loaded.value(), defaultInputSettings());
}

TEST(InputSettings, DefaultsDefineEveryAxisTheGameReads) {
    InputSettings settings = defaultInputSettings();
    for (const char* name : {"Horizontal", "Vertical", "Horizontal_Right", "Horizontal_UpDown", "Mouse X", "Mouse Y",
                             "Mouse ScrollWheel", "Left_X", "Left_Y", "Right_X", "Right_Y"}) {
        bool isDefined = false;
        for (const auto& axis : settings.axes) isDefined = isDefined || axis.name == name;
        // EXPECT_TRUE lets the loop go on after a gap, so one run names each missing axis.
        EXPECT_TRUE(isDefined) << name;
    }
}

TEST(InputSettings, OmittedFieldsKeepTheirDefaults) {
    auto loaded = parseInputSettings(R"({"axes": [{"name": "Fire", "positiveButton": "joystick button 0"}]})", "t");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    // The expectation starts from a default-constructed axis and sets just the two fields given in
    // the text.
    AxisSettings expected;
    expected.name = "Fire";
    expected.positiveButton = KeyCode::JoystickButton0;
    EXPECT_EQ(loaded.value().axes.at(0), expected);
}

TEST(InputSettings, MissingFileNamesThePath) {
    auto loaded = loadInputSettings("/nonexistent/input.json");
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find("/nonexistent/input.json"), std::string::npos) << loaded.error();
}

TEST_P(InputSettingsErrors, AreRefusedWithThePlace) {
    auto loaded = parseInputSettings(GetParam().text, "input.json");
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find(GetParam().message), std::string::npos) << loaded.error();
}

INSTANTIATE_TEST_SUITE_P(
    InputSettings, InputSettingsErrors,
    ::testing::Values(
        ErrorCase{"SyntaxErrorWithLineAndColumn", "{\"axes\": [\n  {\"name\": \"A\",, }\n]}",
                  "input.json:2:16: JSON syntax error"},
        ErrorCase{"UnexpectedEnd", "{\"axes\": [", "input.json:1:11: JSON syntax error"},
        ErrorCase{"NumberTooLargeForADouble", R"({"axes": [{"name": "A", "gravity": 1e400}]})",
                  "input.json: JSON number out of range"},
        ErrorCase{"NoAxesList", R"({"axis": []})", "input.json: needs an object with a list \"axes\""},
        ErrorCase{"UnknownKeyName", R"({"axes": [{"name": "A"}, {"name": "B", "positiveButton": "joystik 1"}]})",
                  "input.json: axis 1 (\"B\"): field \"positiveButton\" names no key: \"joystik 1\""},
        ErrorCase{"WrongType", R"({"axes": [{"name": "A", "gravity": "fast"}]})",
                  "axis 0 (\"A\"): field \"gravity\" needs a number, got text"},
        ErrorCase{"UnknownField", R"({"axes": [{"name": "A", "gravty": 3}]})",
                  "axis 0 (\"A\"): field \"gravty\" is not a field of an axis"},
        ErrorCase{"MissingName", R"({"axes": [{"gravity": 3}]})", "axis 0: field \"name\" is missing"},
        ErrorCase{"UnknownType", R"({"axes": [{"name": "A", "type": "Stick"}]})", "field \"type\" must be"},
        ErrorCase{"MouseAxisOutOfRange", R"({"axes": [{"name": "A", "type": "MouseMovement", "axis": 3}]})",
                  "field \"axis\" must be 0, 1 or 2 for mouse movement"},
        ErrorCase{"NegativeSensitivity", R"({"axes": [{"name": "A", "sensitivity": -1}]})",
                  "field \"sensitivity\" must lie between"}),
    [](const auto& info) { return std::string(info.param.name); });
