/*
 * Builds the list of axis settings, either from JSON text or from a built-in table. Loading reads
 * the file and hands its text to the parser, which checks the outer shape and then reads the list
 * entry by entry. The first problem stops everything and comes back as a failure whose message
 * names the source, the entry and the field, so a caller gets complete settings or none. Errors
 * inside an entry travel as plain strings, where an empty string means success.
 */
#include "platform/input/input_settings.h"

#include <nlohmann/json.hpp>

#include "platform/core/file_system.h"
#include "platform/input/json_error.h"

using nlohmann::json;

namespace {

// Reads one entry; returns the first problem as "field \"x\": ..." or empty.
class EntryReader {
public:
    // Keeps a reference only, so the JSON entry must outlive the reader.
    explicit EntryReader(const json& entry) : m_entry(entry) {}

    // Walks the fields that are present, so an absent one leaves the value already in `out`. On an
    // error `out` may be half filled and should be discarded, as parseInputSettings does.
    std::string read(AxisSettings& out) {
        for (auto it = m_entry.begin(); it != m_entry.end(); ++it) {
            const std::string& field = it.key();
            const json& v = it.value();
            std::string error;
            if (field == "name") error = text(v, out.name);
            else if (field == "positiveButton") error = key(v, out.positiveButton);
            else if (field == "negativeButton") error = key(v, out.negativeButton);
            else if (field == "altPositiveButton") error = key(v, out.altPositiveButton);
            else if (field == "altNegativeButton") error = key(v, out.altNegativeButton);
            else if (field == "gravity") error = number(v, out.gravity, 0);
            else if (field == "deadZone") error = number(v, out.deadZone, 0, 0.999f);
            else if (field == "sensitivity") error = number(v, out.sensitivity, 0);
            else if (field == "snap") error = flag(v, out.snap);
            else if (field == "invert") error = flag(v, out.invert);
            else if (field == "type") error = type(v, out.type);
            else if (field == "axis") error = integer(v, out.axis, 0, kControllerAxisCount - 1);
            else if (field == "joystickNum") error = integer(v, out.joystickNum, 0, kJoystickSlotCount);
            else error = "is not a field of an axis";
            // An unknown field is an error too, so a misspelled name is reported instead of
            // silently leaving a default.
            if (!error.empty()) return "field \"" + field + "\" " + error;
        }
        if (!m_entry.contains("name")) return "field \"name\" is missing";
        if (out.name.empty()) return "field \"name\" is empty";
        // This needs both type and axis, so it waits until every field is read; the check in the
        // loop allows the wider controller range whatever the type.
        if (out.type == AxisType::MouseMovement && out.axis >= kMouseAxisCount)
            return "field \"axis\" must be 0, 1 or 2 for mouse movement";
        return {};
    }

private:
    static std::string needs(std::string_view what, const json& v) {
        return "needs " + std::string(what) + ", got " + std::string(jsonTypeName(v));
    }
    static std::string text(const json& v, std::string& out) {
        if (!v.is_string()) return needs("text", v);
        out = v.get<std::string>();
        return {};
    }
    // Writes `out` only when parseKeyCode knows the name; an unknown one is quoted in the error.
    static std::string key(const json& v, KeyCode& out) {
        if (!v.is_string()) return needs("a key name", v);
        auto parsed = parseKeyCode(v.get<std::string>());
        if (!parsed) return "names no key: \"" + v.get<std::string>() + "\"";
        out = *parsed;
        return {};
    }
    // Both bounds are inclusive, and whole numbers are accepted as well as fractions.
    static std::string number(const json& v, float& out, float low, float high = 1e9f) {
        if (!v.is_number()) return needs("a number", v);
        float f = v.get<float>();
        // Written as a negated "inside" test so that NaN, which fails every comparison, is
        // rejected too.
        if (!(f >= low && f <= high))
            return "must lie between " + std::to_string(low) + " and " + std::to_string(high);
        out = f;
        return {};
    }
    // Both bounds are inclusive. A value written as 2.0 is refused, since the JSON library stores
    // it as a floating-point number.
    static std::string integer(const json& v, int& out, int low, int high) {
        if (!v.is_number_integer()) return needs("a whole number", v);
        auto i = v.get<long long>();
        // The range is checked in long long before narrowing, so a number too big for int can't
        // wrap into the valid range.
        if (i < low || i > high)
            return "must lie between " + std::to_string(low) + " and " + std::to_string(high);
        out = static_cast<int>(i);
        return {};
    }
    static std::string flag(const json& v, bool& out) {
        if (!v.is_boolean()) return needs("a bool", v);
        out = v.get<bool>();
        return {};
    }
    static std::string type(const json& v, AxisType& out) {
        if (!v.is_string()) return needs("an axis type", v);
        // Compares with axisTypeName, so the spelling in files and the printed names stay the
        // same. A new type must be added to this list, to that switch and to the message below.
        for (AxisType t : {AxisType::KeyOrMouseButton, AxisType::MouseMovement, AxisType::JoystickAxis})
            if (v.get<std::string>() == axisTypeName(t)) {
                out = t;
                return {};
            }
        return "must be KeyOrMouseButton, MouseMovement or JoystickAxis";
    }

    const json& m_entry;
};

}  // namespace

Result<InputSettings> parseInputSettings(std::string_view text, const std::string& sourceName) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& e) {
        return Result<InputSettings>::failure(jsonSyntaxError(sourceName, text, e));
    } catch (const json::out_of_range& e) {
        // A number too large for a double, such as 1e999, is valid syntax but raises this separate
        // exception.
        return Result<InputSettings>::failure(jsonNumberError(sourceName, e));
    }
    // The order matters: contains comes before the lookup, because operator[] on a non-const
    // object would insert a missing "axes" as null. Other top-level fields are ignored.
    if (!document.is_object() || !document.contains("axes") || !document["axes"].is_array())
        return Result<InputSettings>::failure(sourceName + ": needs an object with a list \"axes\"");

    InputSettings settings;
    const json& axes = document["axes"];
    // An empty list is valid and gives settings without axes.
    for (std::size_t i = 0; i < axes.size(); ++i) {
        // Entries are counted from 0. With a name added, a message begins like: input.json: axis 2
        // ("Vertical"): field "snap" needs a bool.
        std::string place = sourceName + ": axis " + std::to_string(i);
        if (!axes[i].is_object())
            return Result<InputSettings>::failure(place + " needs an object, got " +
                                                  std::string(jsonTypeName(axes[i])));
        // The name is quoted only if it is text, since get would throw on another type; the reader
        // then reports the wrong type itself.
        if (axes[i].contains("name") && axes[i]["name"].is_string())
            place += " (\"" + axes[i]["name"].get<std::string>() + "\")";
        AxisSettings axis;
        std::string error = EntryReader(axes[i]).read(axis);
        if (!error.empty()) return Result<InputSettings>::failure(place + ": " + error);
        // Entries keep the file's order and a repeated name is accepted, as several entries can
        // feed one axis.
        settings.axes.push_back(std::move(axis));
    }
    return settings;
}

// A read failure is passed on unchanged; otherwise the path serves as the source name in parser
// messages.
Result<InputSettings> loadInputSettings(const std::filesystem::path& path) {
    auto text = readTextFile(path, FileSizeLimit::kInputSettings);
    if (!text) return Result<InputSettings>::failure(text.error());
    return parseInputSettings(text.value(), path.string());
}

std::string_view axisTypeName(AxisType type) {
    switch (type) {
        case AxisType::KeyOrMouseButton: return "KeyOrMouseButton";
        case AxisType::MouseMovement: return "MouseMovement";
        case AxisType::JoystickAxis: return "JoystickAxis";
    }
    // Reached only by a value outside the enumerators.
    return "KeyOrMouseButton";
}

namespace {

// Gravity, dead zone and sensitivity stay at the AxisSettings defaults; an alternative key left
// out is None.
AxisSettings keys(std::string name, KeyCode positive, KeyCode negative, KeyCode altPositive = KeyCode::None,
                  KeyCode altNegative = KeyCode::None) {
    AxisSettings a;
    a.name = std::move(name);
    a.positiveButton = positive;
    a.negativeButton = negative;
    a.altPositiveButton = altPositive;
    a.altNegativeButton = altNegative;
    a.snap = true;
    return a;
}

// Sets gravity to 0 and a dead zone of 0.19; `invert` flips the sign for axes whose device
// direction is opposite to the wanted one.
AxisSettings stick(std::string name, int axis, bool invert = false) {
    AxisSettings a;
    a.name = std::move(name);
    a.type = AxisType::JoystickAxis;
    a.axis = axis;
    a.invert = invert;
    a.gravity = 0;
    a.deadZone = 0.19f;
    a.sensitivity = 1;
    return a;
}

// Input reads mouse axes as movement × sensitivity, so at 0.1 a movement of 30 pixels gives 3.
AxisSettings mouse(std::string name, int axis) {
    AxisSettings a;
    a.name = std::move(name);
    a.type = AxisType::MouseMovement;
    a.axis = axis;
    a.gravity = 0;
    a.deadZone = 0;
    a.sensitivity = 0.1f;
    return a;
}

}  // namespace

InputSettings defaultInputSettings() {
    using K = KeyCode;
    // Left stick y axes read "pushed away = +1", right stick y axes keep the
    // controller's "pushed away = −1": the flight code relies on both (the
    // right stick's throttle rises for negative values).
    return InputSettings{{
        keys("Horizontal", K::RightArrow, K::LeftArrow, K::D, K::A),
        stick("Horizontal", 0),
        keys("Vertical", K::UpArrow, K::DownArrow, K::W, K::S),
        stick("Vertical", 1, true),
        keys("Horizontal_Right", K::L, K::J),
        stick("Horizontal_Right", 2),
        keys("Horizontal_UpDown", K::K, K::I),
        stick("Horizontal_UpDown", 3),
        mouse("Mouse X", 0),
        mouse("Mouse Y", 1),
        mouse("Mouse ScrollWheel", 2),
        keys("Left_X", K::D, K::A),
        stick("Left_X", 0),
        keys("Left_Y", K::W, K::S),
        stick("Left_Y", 1, true),
        keys("Right_X", K::L, K::J),
        stick("Right_X", 2),
        keys("Right_Y", K::K, K::I),
        stick("Right_Y", 3),
    }};
}
