/*
 * Translates between KeyCode values and their texts, and computes button codes from button
 * numbers. One table, built on first use and only read afterwards, serves both directions:
 * parseKeyCode looks up normalized text in it, keyCodeName indexes it by the numeric value of the
 * key. The arithmetic relies on the order of the enumerators in KeyCode, so the two must change
 * together.
 */
#include "platform/input/key_code.h"

#include <array>
#include <cctype>
#include <string>
#include <unordered_map>

namespace {

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

// Needs the enumerators of a family to follow each other without gaps. There is no range check, so
// callers keep n within the family.
KeyCode offset(KeyCode first, int n) { return static_cast<KeyCode>(static_cast<int>(first) + n); }

struct Names {
    // Indexed by the numeric value of the key. A new enumerator without an add below would read
    // back as empty text, which parseKeyCode takes for None.
    std::array<std::string, kKeyCount> enumStyle;
    // lower case, single spaces
    std::unordered_map<std::string, KeyCode> byText;

    void add(KeyCode key, std::string name) {
        std::string lower;
        for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // emplace leaves an existing entry alone, so a text given twice stays with its first key.
        byText.emplace(std::move(lower), key);
        auto& slot = enumStyle[static_cast<int>(key)];
        // Later names only add ways to parse: "enter" finds Return, which still reads back as
        // "Return".
        if (slot.empty()) slot = std::move(name);
    }

    Names() {
        // The first name given to a key is its enum-style name.
        add(KeyCode::None, "None");
        for (int i = 0; i < 26; ++i) add(offset(KeyCode::A, i), std::string(1, static_cast<char>('A' + i)));
        for (int i = 0; i < 10; ++i) {
            std::string digit(1, static_cast<char>('0' + i));
            add(offset(KeyCode::Alpha0, i), "Alpha" + digit);
            // The bare digit belongs to the main row; the keypad needs brackets or the word.
            add(offset(KeyCode::Alpha0, i), digit);
            add(offset(KeyCode::Keypad0, i), "Keypad" + digit);
            add(offset(KeyCode::Keypad0, i), "[" + digit + "]");
            add(offset(KeyCode::Keypad0, i), "keypad " + digit);
        }
        for (int i = 0; i < 12; ++i) add(offset(KeyCode::F1, i), std::string("F").append(std::to_string(i + 1)));
        add(KeyCode::Return, "Return");
        add(KeyCode::Return, "enter");
        add(KeyCode::Space, "Space");
        add(KeyCode::Tab, "Tab");
        add(KeyCode::Backspace, "Backspace");
        add(KeyCode::Delete, "Delete");
        add(KeyCode::Escape, "Escape");
        add(KeyCode::UpArrow, "UpArrow");
        add(KeyCode::UpArrow, "up");
        add(KeyCode::DownArrow, "DownArrow");
        add(KeyCode::DownArrow, "down");
        add(KeyCode::LeftArrow, "LeftArrow");
        add(KeyCode::LeftArrow, "left");
        add(KeyCode::RightArrow, "RightArrow");
        add(KeyCode::RightArrow, "right");
        add(KeyCode::PageUp, "PageUp");
        add(KeyCode::PageUp, "page up");
        add(KeyCode::PageDown, "PageDown");
        add(KeyCode::PageDown, "page down");
        add(KeyCode::Home, "Home");
        add(KeyCode::End, "End");
        add(KeyCode::Insert, "Insert");
        add(KeyCode::LeftShift, "LeftShift");
        add(KeyCode::LeftShift, "left shift");
        add(KeyCode::RightShift, "RightShift");
        add(KeyCode::RightShift, "right shift");
        add(KeyCode::LeftControl, "LeftControl");
        add(KeyCode::LeftControl, "left ctrl");
        add(KeyCode::RightControl, "RightControl");
        add(KeyCode::RightControl, "right ctrl");
        add(KeyCode::LeftAlt, "LeftAlt");
        add(KeyCode::LeftAlt, "left alt");
        add(KeyCode::RightAlt, "RightAlt");
        add(KeyCode::RightAlt, "right alt");
        for (int i = 0; i < kMouseButtonCount; ++i) {
            add(offset(KeyCode::Mouse0, i), "Mouse" + std::to_string(i));
            add(offset(KeyCode::Mouse0, i), "mouse " + std::to_string(i));
        }
        for (int i = 0; i < kJoystickButtonCount; ++i) {
            std::string n = std::to_string(i);
            add(joystickButton(i), "JoystickButton" + n);
            add(joystickButton(i), "joystick button " + n);
            for (int slot = 1; slot <= kJoystickSlotCount; ++slot) {
                std::string s = std::to_string(slot);
                add(joystickButton(slot, i), "Joystick" + s + "Button" + n);
                add(joystickButton(slot, i), "joystick " + s + " button " + n);
            }
        }
    }
};

const Names& names() {
    // Lives until the program ends, so the views keyCodeName returns into it stay valid.
    static const Names n;
    return n;
}

// Lower case, trimmed, inner runs of blanks collapsed to one space.
std::string normalized(std::string_view text) {
    std::string out;
    // A blank is only noted here and written before the next visible character, which drops
    // trailing blanks; the test for an empty `out` drops leading ones. "  Page   Up " becomes
    // "page up".
    bool isPendingSpace = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            isPendingSpace = !out.empty();
            continue;
        }
        if (isPendingSpace) out += ' ';
        isPendingSpace = false;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

std::optional<KeyCode> parseKeyCode(std::string_view text) {
    std::string key = normalized(text);
    // Blank text is a valid way to say None, while an unknown name gives an empty optional.
    if (key.empty()) return KeyCode::None;
    const auto& table = names().byText;
    auto it = table.find(key);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::string_view keyCodeName(KeyCode key) {
    int i = static_cast<int>(key);
    if (i < 0 || i >= kKeyCount) return "None";
    return names().enumStyle[i];
}

KeyCode joystickButton(int button) {
    if (button < 0 || button >= kJoystickButtonCount) return KeyCode::None;
    return offset(KeyCode::JoystickButton0, button);
}

KeyCode joystickButton(int slot, int button) {
    if (slot < 1 || slot > kJoystickSlotCount || button < 0 || button >= kJoystickButtonCount)
        return KeyCode::None;
    // Slot 2, button 3 gives (2 − 1) * 20 + 3 = 23 past Joystick1Button0, which is
    // Joystick2Button3.
    return offset(KeyCode::Joystick1Button0, (slot - 1) * kJoystickButtonCount + button);
}

KeyCode mouseButton(int button) {
    if (button < 0 || button >= kMouseButtonCount) return KeyCode::None;
    return offset(KeyCode::Mouse0, button);
}

std::string controllerButtonLabel(int button) {
    static constexpr const char* kLabels[] = {"A", "B", "X", "Y", "LB", "RB", "Back", "Start", "left stick press",
                                              "right stick press", "Guide", "Share", "D-pad up", "D-pad down",
                                              "D-pad left", "D-pad right"};
    // The position in the list is the button number: 15 is "D-pad right", 16 becomes "button 16".
    if (button >= 0 && button < static_cast<int>(std::size(kLabels))) return kLabels[button];
    return "button " + std::to_string(button);
}
