/*
 * Checks the translation between key names and key codes in both directions. A table of texts
 * covers the spellings the parser accepts and those it refuses, and a loop over the key codes
 * makes sure that each name given out can be read back.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/input/key_code.h"

namespace {

struct NameCase {
    const char* text;
    // Empty means that the text names no key. That differs from KeyCode::None, which is a proper
    // answer for "none" and for an empty text.
    std::optional<KeyCode> key;
};

class KeyCodeParse : public ::testing::TestWithParam<NameCase> {};

}  // namespace

TEST_P(KeyCodeParse, ReadsBothNamingStylesInAnyCase) {
    EXPECT_EQ(parseKeyCode(GetParam().text), GetParam().key) << GetParam().text;
}

// Letter case and extra spaces do not matter. The refused rows sit outside the known ranges:
// controller buttons end at 19, numbered controllers at 4 and function keys at F12. The rows that
// add 13 or 2 to a first button rely on button codes being consecutive.
INSTANTIATE_TEST_SUITE_P(
    KeyCode, KeyCodeParse,
    ::testing::Values(
        NameCase{"A", KeyCode::A}, NameCase{"a", KeyCode::A}, NameCase{"z", KeyCode::Z},
        NameCase{"Alpha1", KeyCode::Alpha1}, NameCase{"1", KeyCode::Alpha1}, NameCase{"0", KeyCode::Alpha0},
        NameCase{"[0]", KeyCode::Keypad0}, NameCase{"Keypad9", KeyCode::Keypad9},
        NameCase{"f1", KeyCode::F1}, NameCase{"F12", KeyCode::F12},
        NameCase{"Return", KeyCode::Return}, NameCase{"return", KeyCode::Return}, NameCase{"enter", KeyCode::Return},
        NameCase{"space", KeyCode::Space}, NameCase{"Tab", KeyCode::Tab}, NameCase{"backspace", KeyCode::Backspace},
        NameCase{"delete", KeyCode::Delete}, NameCase{"escape", KeyCode::Escape},
        NameCase{"PageUp", KeyCode::PageUp}, NameCase{"page up", KeyCode::PageUp},
        NameCase{"Page  Down", KeyCode::PageDown},
        NameCase{"up", KeyCode::UpArrow}, NameCase{"UpArrow", KeyCode::UpArrow}, NameCase{"left", KeyCode::LeftArrow},
        NameCase{"left shift", KeyCode::LeftShift}, NameCase{"right ctrl", KeyCode::RightControl},
        NameCase{"mouse 0", KeyCode::Mouse0}, NameCase{"Mouse2", KeyCode::Mouse2},
        NameCase{"joystick button 0", KeyCode::JoystickButton0},
        NameCase{"JoystickButton13", KeyCode(static_cast<int>(KeyCode::JoystickButton0) + 13)},
        NameCase{"joystick 1 button 2", KeyCode(static_cast<int>(KeyCode::Joystick1Button0) + 2)},
        NameCase{"Joystick4Button19", KeyCode::Joystick4Button19},
        NameCase{"none", KeyCode::None}, NameCase{"None", KeyCode::None}, NameCase{"", KeyCode::None},
        NameCase{" w ", KeyCode::W},
        NameCase{"joystick button 20", std::nullopt}, NameCase{"joystick 5 button 0", std::nullopt},
        NameCase{"mouse 7", std::nullopt}, NameCase{"f13", std::nullopt}, NameCase{"Alpha", std::nullopt},
        NameCase{"ab", std::nullopt}));

TEST(KeyCode, EveryNameReadsBackAsItsKey) {
    // Counts through the codes as plain numbers, so they must run from 0 without gaps. Two keys
    // sharing one name would fail here, since a name reads back as a single key.
    for (int i = 0; i < kKeyCodeCount; ++i) {
        auto key = static_cast<KeyCode>(i);
        std::string name(keyCodeName(key));
        EXPECT_EQ(parseKeyCode(name), key) << name;
    }
    EXPECT_EQ(keyCodeName(KeyCode::Alpha1), "Alpha1");
    EXPECT_EQ(keyCodeName(joystickButton(1, 2)), "Joystick1Button2");
    EXPECT_EQ(keyCodeName(KeyCode::UpArrow), "UpArrow");
}
