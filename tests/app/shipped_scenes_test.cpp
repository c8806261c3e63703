#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flight/drone_movement_script.h"
#include "flight/joystick_driving_axis.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/renderable.h"
#include "platform/scenes/scene_file_catalog.h"
#include "platform/ui/text.h"
#include "registry/game_registry.h"
#include "support/headless_world.h"
#include "track/track_manager.h"

namespace {

const std::filesystem::path kScenes = std::filesystem::path(DRONESIM_TESTS_DIR).parent_path() /
                                      "assets" / "scenes";

std::string axisName(JoystickDrivingAxis axis) {
    for (const auto& [name, value] : joystickDrivingAxisNames())
        if (value == axis) return name;
    return "?";
}

// The scene files of assets/scenes, loaded as the game loads them.
class ShippedScene : public HeadlessWorld {
protected:
    void load(const std::string& name) {
        auto catalog = SceneFileCatalog::open(kScenes, gameComponentRegistry());
        ASSERT_TRUE(catalog) << catalog.error();
        engine().setSceneCatalog(std::move(catalog).value());
        const Status status = engine().loadSceneNow(name);
        ASSERT_TRUE(status) << status.error();
    }
};

struct FlightSceneCase {
    const char* name;
};

class ShippedFlightScene : public ShippedScene, public ::testing::WithParamInterface<FlightSceneCase> {
protected:
    void SetUp() override {
        ShippedScene::SetUp();
        load(GetParam().name);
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

// Whether `point` is inside the view of `camera` (vertical field of view,
// the game window's 16:9), in front of it.
bool isInView(const GameObject& camera, Vector3 point) {
    const Transform& t = camera.transform();
    const Vector3 v = point - t.position();
    const float depth = Vector3::dot(v, t.forward());
    if (!(depth > 0)) return false;
    const float halfHeight = std::tan(camera.getComponent<Camera>()->fieldOfView * 0.5f * 3.14159265f / 180.0f);
    return std::abs(Vector3::dot(v, t.up())) / depth < halfHeight &&
           std::abs(Vector3::dot(v, t.right())) / depth < halfHeight * 16.0f / 9.0f;
}

// The race opens with the showcase camera, under the message "Fly through
// the green gates!": its last pictures must show the first gate, painted in
// the active colour, before the follow camera takes over.
TEST_F(ShippedScene, RaceIntroEndsWithTheFirstGreenGateInView) {
    load("race");

    Ref<GameObject> intro = scene().find("Showcase Camera");
    ASSERT_TRUE(intro);
    const GameObject* gate = scene().findByPath("TrackManager/Gate0");
    ASSERT_NE(gate, nullptr);
    const Vector3 gatePosition = gate->transform().position();
    std::vector<bool> isGateInView;   // per frame while the intro shows
    for (int frame = 0; frame < 60 * 10 && intro; ++frame) {
        stepFrames(1);
        if (intro) isGateInView.push_back(isInView(*intro, gatePosition));
    }
    ASSERT_FALSE(intro) << "the intro never ended";
    ASSERT_GE(isGateInView.size(), 30u);
    for (std::size_t i = isGateInView.size() - 30; i < isGateInView.size(); ++i)
        EXPECT_TRUE(isGateInView[i]) << "frame " << i << " of " << isGateInView.size();

    const auto* track = scene().find("TrackManager")->getComponent<TrackManager>();
    const Material* pipes = gate->findChild("NeonPipes")->getComponent<Renderable>()->material();
    EXPECT_EQ(pipes->getColor("_Color"), track->activeWaypointColor);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShippedFlightScene,
                         ::testing::Values(FlightSceneCase{"race"}, FlightSceneCase{"freeflight"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
