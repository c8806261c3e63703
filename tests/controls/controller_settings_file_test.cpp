/*
 * Checks how controller mappings and the stick layout are kept as flat keys in a settings store,
 * by writing them, reading them back and feeding in damaged JSON. A key has the form
 * controller.device.axis.setting, and values equal to the defaults have no key. The tests look at
 * the parsed result, the keys left in the store, the warnings logged and the files on disk.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "controls/controller_settings_file.h"
#include "platform/core/settings_store.h"
#include "support/headless_world.h"

namespace {

class ControllerSettingsFile : public HeadlessWorld {
protected:
    // Puts raw text on disk and loads it through a real store. The directory is made first because
    // ofstream does not create one, and the temporary stream closes at the end of its statement,
    // so the text is complete before the store opens it. The store stays in the fixture for tests
    // that go on to query or save it.
    ControllerSettings readFile(const std::string& text) {
        std::filesystem::create_directories(dataDir());
        std::ofstream(dataDir() / "stored.json", std::ios::binary) << text;
        store = std::make_unique<SettingsStore>(dataDir() / "stored.json", engine().log());
        return readControllerSettings(*store, engine().log());
    }
    std::unique_ptr<SettingsStore> store;
};

}  // namespace

TEST_F(ControllerSettingsFile, MappingAndLayoutSurviveAWriteAndARead) {
    ControllerMapping mapping;
    mapping[FlightAxis::throttle] = {2, true, 0.12f, {-0.9f, -0.1f, 0.8f}};
    mapping[FlightAxis::roll] = {0, false, 0.3f, {}};
    {
        // The writer lives in its own scope and must save, so that the reader below gets its
        // values from the file alone.
        SettingsStore writer(dataDir() / "stored.json", engine().log());
        // A device name with dots, as SDL names some transmitters.
        writeControllerMapping(writer, "OpenTX v2.3 Radio.Joystick", mapping);
        writeStickLayout(writer, StickLayout::Mode1);
        ASSERT_TRUE(writer.save());
    }
    SettingsStore reader(dataDir() / "stored.json", engine().log());
    const ControllerSettings read = readControllerSettings(reader, engine().log());
    EXPECT_EQ(read.layout, StickLayout::Mode1);
    ASSERT_EQ(read.mappings.size(), 1u);
    // The name contains dots itself, so a key can't be split at its first dots: axis and setting
    // are the last two parts, and the device is what lies between them and the prefix.
    EXPECT_EQ(read.mappings[0].device, "OpenTX v2.3 Radio.Joystick");
    EXPECT_EQ(read.mappings[0].mapping, mapping);
    EXPECT_TRUE(logged().texts(LogLevel::Warning).empty());
    // Defaults leave no entries: an axis without settings writes nothing.
    EXPECT_FALSE(reader.hasKey("controller.OpenTX v2.3 Radio.Joystick.yaw.axis"));
    // Roll has an axis and a dead zone stored, but its calibration is the default one and is left
    // out.
    EXPECT_FALSE(reader.hasKey("controller.OpenTX v2.3 Radio.Joystick.roll.min"));
}

TEST_F(ControllerSettingsFile, BackToTheSceneLayoutDeletesTheEntry) {
    SettingsStore writer(dataDir() / "stored.json", engine().log());
    writeStickLayout(writer, StickLayout::Mode2);
    EXPECT_EQ(writer.getString("controllerLayout"), "Mode 2");
    writeStickLayout(writer, StickLayout::Scene);
    EXPECT_FALSE(writer.hasKey("controllerLayout"));
}

// Each unusable entry is dropped on its own, with a warning naming it; the
// valid entries beside it, and other settings, are kept.
TEST_F(ControllerSettingsFile, DamagedEntriesAreIgnoredOneByOne) {
    // Four entries are usable: TRAVOLK, throttle.axis, yaw.invert and roll.axis. The other eleven
    // fail by value, type or name. Roll's calibration is judged as a whole: a centre of 0 lies
    // below the minimum of 0.5, so min, centre and max are dropped together, each with its own
    // warning.
    const ControllerSettings read = readFile(R"({
        "TRAVOLK": 25.5,
        "controllerLayout": "Mode 3",
        "controller.Radio.throttle.axis": 3,
        "controller.Radio.throttle.deadZone": 2.5,
        "controller.Radio.yaw.axis": 1.5,
        "controller.Radio.yaw.invert": 1,
        "controller.Radio.pitch.axis": 300,
        "controller.Radio.pitch.invert": "yes",
        "controller.Radio.roll.axis": 0,
        "controller.Radio.roll.min": 0.5,
        "controller.Radio.roll.centre": 0,
        "controller.Radio.roll.max": 0.9,
        "controller.Radio.elevator.axis": 2,
        "controller.Radio.throttle.colour": 1,
        "controller.nodots": 1
    })");
    EXPECT_EQ(read.layout, StickLayout::Scene);
    const ControllerMapping m = read.mappingOf("Radio");
    EXPECT_EQ(m[FlightAxis::throttle].rawAxis, 3);
    EXPECT_FLOAT_EQ(m[FlightAxis::throttle].deadZone, AxisMapping{}.deadZone);
    // -1 is the value of an axis with no raw axis assigned. The bad number costs yaw its axis but
    // not its invert flag.
    EXPECT_EQ(m[FlightAxis::yaw].rawAxis, -1);
    EXPECT_TRUE(m[FlightAxis::yaw].invert);
    EXPECT_EQ(m[FlightAxis::pitch].rawAxis, -1);
    EXPECT_FALSE(m[FlightAxis::pitch].invert);
    EXPECT_EQ(m[FlightAxis::roll].rawAxis, 0);
    EXPECT_EQ(m[FlightAxis::roll].calibration, AxisCalibration{});
    EXPECT_FLOAT_EQ(store->getFloat("TRAVOLK"), 25.5f);
    for (const char* key : {"controllerLayout", "controller.Radio.throttle.deadZone", "controller.Radio.yaw.axis",
                            "controller.Radio.pitch.axis", "controller.Radio.pitch.invert", "controller.Radio.roll.min",
                            "controller.Radio.roll.centre", "controller.Radio.roll.max",
                            "controller.Radio.elevator.axis", "controller.Radio.throttle.colour", "controller.nodots"}) {
        const auto warnings = logged().texts(LogLevel::Warning);
        // The quotes belong to the search, so a longer key that merely contains this one does not
        // count.
        const bool isNamed = std::any_of(warnings.begin(), warnings.end(), [&](const std::string& w) {
            return w.find("\"" + std::string(key) + "\"") != std::string::npos;
        });
        EXPECT_TRUE(isNamed) << key << "\n" << ::testing::PrintToString(warnings);
    }
    EXPECT_EQ(logged().texts(LogLevel::Warning).size(), 11u);
    EXPECT_TRUE(logged().contains(LogLevel::Warning, "Settings file '" + (dataDir() / "stored.json").string() +
                                                         "': the controller setting \"controller.Radio.yaw.axis\" "
                                                         "needs a whole number from -1 to 255; it is ignored"));
}

TEST_F(ControllerSettingsFile, AReplacedDamagedEntryKeepsTheFileAside) {
    (void)readFile(R"({"controller.Radio.yaw.axis": "two"})");
    // The default mapping replaces the unreadable yaw entry, so saving would lose what the user
    // had there; the old file is therefore kept under a second name.
    writeControllerMapping(*store, "Radio", ControllerMapping{});
    ASSERT_TRUE(store->save());
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "stored.json.corrupt"));
}
