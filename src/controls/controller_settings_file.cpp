/*
 * Translates between flat settings entries, keyed controller.DEVICE.AXIS.FIELD, and one mapping
 * per device, with the stick layout under a key of its own. Reading scans the store once, reports
 * each unusable entry and keeps the rest, then checks the calibrations in a second pass because
 * their three values arrive as separate entries. Writing stores what differs from the defaults and
 * deletes keys that match them, so a missing key means the default in both directions.
 */
#include "controls/controller_settings_file.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

#include "platform/core/log.h"
#include "platform/core/settings_store.h"

namespace {

constexpr const char* kLayoutKey = "controllerLayout";
constexpr const char* kPrefix = "controller.";
constexpr int kMaxRawAxis = 255;

std::string keyOf(const std::string& device, FlightAxis axis, const char* field) {
    return kPrefix + device + "." + std::string(flightAxisName(axis)) + "." + field;
}

// Whole numbers count as numbers here, so a min stored as the int -1 is accepted. The reverse does
// not hold: axis and invert ask for an int, and a float 1.0 is refused there.
std::optional<float> asNumber(const SettingValue& value) {
    if (const float* f = std::get_if<float>(&value)) return *f;
    if (const int* i = std::get_if<int>(&value)) return static_cast<float>(*i);
    return std::nullopt;
}

// Reads one entry into `mapping`; the reason when it cannot be used.
std::optional<std::string> readField(AxisMapping& mapping, const std::string& field, const SettingValue& value) {
    const std::optional<float> number = asNumber(value);
    const int* whole = std::get_if<int>(&value);
    if (field == "axis") {
        if (!whole || *whole < -1 || *whole > kMaxRawAxis) return "needs a whole number from -1 to 255";
        mapping.rawAxis = *whole;
    } else if (field == "invert") {
        if (!whole || (*whole != 0 && *whole != 1)) return "needs 0 or 1";
        mapping.invert = *whole == 1;
    } else if (field == "deadZone") {
        // The negated range test also refuses NaN, which a plain "below 0 or above the limit"
        // would let through.
        if (!number || !(*number >= 0 && *number <= kMaxDeadZone)) return "needs a number from 0 to 0.9";
        mapping.deadZone = *number;
    } else if (field == "min" || field == "centre" || field == "max") {
        if (!number || !(*number >= -1 && *number <= 1)) return "needs a number from -1 to 1";
        // Only the range of the single value is checked here. Its order against the other two has
        // to wait, since they may not have been read yet.
        float& target = field == "min" ? mapping.calibration.minimum
                      : field == "centre" ? mapping.calibration.centre
                                          : mapping.calibration.maximum;
        target = *number;
    } else {
        return "names no field (axis, invert, deadZone, min, centre, max)";
    }
    return std::nullopt;
}

// Finds the device's entry or appends a default one. The reference is good only until the next
// append, which may move the vector's elements, so callers fetch it anew for each key.
NamedMapping& mappingFor(std::vector<NamedMapping>& mappings, const std::string& device) {
    auto it = std::find_if(mappings.begin(), mappings.end(), [&](const NamedMapping& m) { return m.device == device; });
    if (it != mappings.end()) return *it;
    return mappings.emplace_back(NamedMapping{device, {}});
}

}  // namespace

// Returns a copy; a device without an entry gets the default mapping, in which no axis is
// assigned.
ControllerMapping ControllerSettings::mappingOf(const std::string& device) const {
    for (const NamedMapping& m : mappings)
        if (m.device == device) return m.mapping;
    return {};
}

ControllerSettings readControllerSettings(SettingsStore& store, Log& log) {
    ControllerSettings settings;
    // Reports a key and marks it in the store, but does not leave the loop: each caller must skip
    // the value itself.
    auto refuse = [&](const std::string& key, const std::string& why) {
        log.warning("Settings file '" + store.file().string() + "': the controller setting \"" + key + "\" " + why +
                    "; it is ignored");
        store.markUnusable(key);
    };
    // The keys of each calibration, to refuse all three when out of order.
    struct CalibrationKeys {
        std::string device;
        FlightAxis axis;
        std::vector<std::string> keys;
    };
    std::vector<CalibrationKeys> calibrationKeys;

    for (const auto& [key, value] : store.entries()) {
        if (key == kLayoutKey) {
            const std::string* text = std::get_if<std::string>(&value);
            const auto layout = text ? parseStickLayout(*text) : std::nullopt;
            // Scene is refused as a stored value because it is expressed by the key being absent,
            // which is how writeStickLayout records it.
            if (layout && *layout != StickLayout::Scene)
                settings.layout = *layout;
            else
                refuse(key, "is not \"Mode 1\" or \"Mode 2\"");
            continue;
        }
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Other settings share the store and are passed over without a warning.
        if (key.rfind(kPrefix, 0) != 0) continue;
        // Device names may hold dots: the axis and the field are the last two parts.
        const std::size_t fieldDot = key.rfind('.');
        // For "controller.A.B.yaw.axis" the last dot precedes "axis" and the one before it
        // precedes "yaw", which leaves "A.B" as the device.
        const std::size_t axisDot = fieldDot == std::string::npos || fieldDot == 0 ? std::string::npos
                                                                                   : key.rfind('.', fieldDot - 1);
        const std::size_t prefixSize = std::string_view(kPrefix).size();
        // At least one character must stand between the prefix and the axis dot. In
        // "controller.yaw.axis" the axis dot is the prefix's own, at index 10 and below the
        // required 12, so the key is refused for want of a device.
        if (axisDot == std::string::npos || axisDot < prefixSize + 1) {
            refuse(key, "names no device, flight axis and field");
            continue;
        }
        const std::string device = key.substr(prefixSize, axisDot - prefixSize);
        const auto axis = parseFlightAxis(std::string_view(key).substr(axisDot + 1, fieldDot - axisDot - 1));
        const std::string field = key.substr(fieldDot + 1);
        if (!axis) {
            refuse(key, "names no flight axis (throttle, yaw, pitch, roll)");
            continue;
        }
        // The device's entry is created before the value is checked, so a device whose values are
        // all refused still appears in the mappings, with defaults.
        AxisMapping& mapping = mappingFor(settings.mappings, device).mapping[*axis];
        if (auto problem = readField(mapping, field, value)) {
            refuse(key, *problem);
            continue;
        }
        // Only keys whose value passed its range check are noted, so none of them has been refused
        // already when the second pass runs.
        if (field == "min" || field == "centre" || field == "max") {
            auto it = std::find_if(calibrationKeys.begin(), calibrationKeys.end(),
                                   [&](const CalibrationKeys& c) { return c.device == device && c.axis == *axis; });
            if (it == calibrationKeys.end()) it = calibrationKeys.insert(calibrationKeys.end(), {device, *axis, {}});
            it->keys.push_back(key);
        }
    }
    for (const CalibrationKeys& c : calibrationKeys) {
        AxisMapping& mapping = mappingFor(settings.mappings, c.device).mapping[c.axis];
        if (mapping.calibration.isValid()) continue;
        for (const std::string& key : c.keys) refuse(key, "leaves the calibration out of order (min < centre < max)");
        // The calibration falls back as a whole: with min 0.5 and centre 0.1 both keys are refused
        // and all three values return to their defaults, rather than leaving a mix of stored and
        // default ones.
        mapping.calibration = {};
    }
    return settings;
}

void writeControllerMapping(SettingsStore& store, const std::string& device, const ControllerMapping& mapping) {
    const AxisMapping defaults;
    for (FlightAxis axis : kFlightAxes) {
        const AxisMapping& m = mapping[axis];
        // Writes or removes one field. Removing the key of a default value matters as much as
        // writing: an older stored value would otherwise come back at the next read.
        auto put = [&](const char* field, bool isDefault, auto setValue) {
            const std::string key = keyOf(device, axis, field);
            if (isDefault) {
                if (store.hasKey(key)) store.deleteKey(key);
            } else {
                setValue(key);
            }
        };
        put("axis", m.rawAxis == defaults.rawAxis, [&](const std::string& k) { store.setInt(k, m.rawAxis); });
        put("invert", m.invert == defaults.invert, [&](const std::string& k) { store.setInt(k, m.invert ? 1 : 0); });
        put("deadZone", m.deadZone == defaults.deadZone, [&](const std::string& k) { store.setFloat(k, m.deadZone); });
        // The three calibration values are stored or removed together, since the reader judges
        // them as a set: if only min was changed, centre and max are written too.
        const bool isCalibrated = m.calibration != defaults.calibration;
        put("min", !isCalibrated, [&](const std::string& k) { store.setFloat(k, m.calibration.minimum); });
        put("centre", !isCalibrated, [&](const std::string& k) { store.setFloat(k, m.calibration.centre); });
        put("max", !isCalibrated, [&](const std::string& k) { store.setFloat(k, m.calibration.maximum); });
    }
}

void writeStickLayout(SettingsStore& store, StickLayout layout) {
    // Scene has no stored form; deleting the key is what selects it, and writing its name would
    // make the reader refuse the entry.
    if (layout == StickLayout::Scene) {
        if (store.hasKey(kLayoutKey)) store.deleteKey(kLayoutKey);
        return;
    }
    store.setString(kLayoutKey, std::string(stickLayoutName(layout)));
}
