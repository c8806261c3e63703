#pragma once
#include <string>
#include <vector>

#include "controls/controller_mapping.h"
#include "controls/stick_layout.h"

class Log;
class SettingsStore;

// The controller settings as entries of the stored settings (settings.json):
//   "controllerLayout": "Mode 1" | "Mode 2"   (missing = the scene's layout)
//   "controller.<device>.<axis>.<field>"      one value of one flight axis
// with <device> the joystick's name as SDL gives it (two transmitters of one
// model share their mapping, as their GUIDs match too), <axis> "throttle",
// "yaw", "pitch" or "roll" and <field>:
//   "axis" int (−1 = none, else 0..255), "invert" int 0/1, "deadZone" float
//   0..0.9, "min" / "centre" / "max" floats −1..1 with min < centre < max.
// Each entry is read on its own: one that is unusable (another type, out of
// range, an unknown axis or field, a calibration out of order) is skipped
// with one warning naming its key, marked unusable in the store so the file
// is copied aside before it is replaced, and the rest is kept.
struct ControllerSettings {
    StickLayout layout = StickLayout::Scene;
    // Devices in key order.
    std::vector<NamedMapping> mappings;

    // The device's mapping, or the default one (nothing assigned).
    ControllerMapping mappingOf(const std::string& device) const;
};

ControllerSettings readControllerSettings(SettingsStore& store, Log& log);

// Replaces every stored entry of `device` by `mapping` (entries at their
// defaults are left out, so a mapping with nothing set leaves no trace).
void writeControllerMapping(SettingsStore& store, const std::string& device, const ControllerMapping& mapping);
// The Scene layout deletes the entry.
void writeStickLayout(SettingsStore& store, StickLayout layout);
