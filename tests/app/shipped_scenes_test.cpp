#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/game_components.h"
#include "flight/drone_movement_script.h"
#include "flight/joystick_driving_axis.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/scenes/scene_file_catalog.h"
#include "platform/ui/text.h"
#include "support/headless_world.h"

namespace {

const std::filesystem::path kScenes = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                                      "assets" / "scenes";

std::string axisName(JoystickDrivingAxis axis) {
    for (const auto& [name, value] : joystickDrivingAxisNames())
        if (value == axis) return name;
    return "?";
}

struct FlightSceneCase {
    const char* name;
};

class ShippedFlightScene : public HeadlessWorld, public ::testing::WithParamInterface<FlightSceneCase> {
protected:
    void SetUp() override {
        auto catalog = SceneFileCatalog::open(kScenes, gameComponentRegistry());
        ASSERT_TRUE(catalog) << catalog.error();
        engine().setSceneCatalog(std::move(catalog).value());
        const Status status = engine().loadSceneNow(GetParam().name);
        ASSERT_TRUE(status) << status.error();
    }
};

// The stick panel's legend must say what each stick flies, as the drone's
// stick bindings decide it (and as the help panel says): a legend of the
// other layout sends the player to the wrong stick.
TEST_P(ShippedFlightScene, StickLegendNamesWhatEachStickDrives) {
    stepFrames(2);
    const auto* drone = scene().find("Quadcopter")->getComponent<DroneMovementScript>();
    ASSERT_NE(drone, nullptr);
    const std::string expected = axisName(drone->left_analog_x_movement) + " | " +
                                 axisName(drone->left_analog_y_movement) + "        " +
                                 axisName(drone->right_analog_x_movement) + " | " +
                                 axisName(drone->right_analog_y_movement);
    int shown = 0;
    for (const char* legend : {"HUD/SticksPanel/Joystick_Axis_Info_left", "HUD/SticksPanel/Joystick_Axis_Info_right"}) {
        GameObject* o = scene().findByPath(legend);
        ASSERT_NE(o, nullptr) << legend;
        if (!o->activeInHierarchy()) continue;
        ++shown;
        EXPECT_EQ(o->getComponent<Text>()->text, expected) << legend;
    }
    EXPECT_EQ(shown, 1);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShippedFlightScene,
                         ::testing::Values(FlightSceneCase{"race"}, FlightSceneCase{"freeflight"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
