/*
 * Builds a small drone scene from JSON text in memory, loads it through the engine and checks what
 * arrives in the drone's fields. droneScene puts the text together, TextCatalog supplies the
 * component types it names, and load hands both to the engine and returns the outcome. One test
 * reads the fields back and then applies profiles by hand. The other puts in one bad value at a
 * time and expects the load to fail with an error that names the field.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cameras/camera_script.h"
#include "flight/custom_input_demo.h"
#include "flight/drone_movement.h"
#include "flight/flight_components.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/platform_components.h"
#include "platform/scenes/component_registry.h"
#include "platform/scenes/scene_loader.h"
#include "support/headless_world.h"
#include "support/scene_text.h"

namespace {

// Builds the scene from a text, the way scene files are loaded.
class TextCatalog : public SceneText {
public:
    // CameraScript is added separately because the scene's Camera object names it; a component
    // type used in the text needs to be registered by one of these three entries.
    explicit TextCatalog(std::string text)
        : SceneText(std::move(text), {registerPlatformComponents, registerFlightComponents,
                                      [](ComponentRegistry& r) { r.add<CameraScript>(); }}) {}
};

// The differing maxSpeed values show which profile was applied. The list needs its three entries:
// a list of two is one of the refused cases below.
const char* const kThreeProfiles = R"([
            {"maxSpeed": 80, "speedValueCurve": [[0, 0.1], [1, 1]], "maxThrottleForce": 6},
            {"maxSpeed": 60},
            {"maxSpeed": 40, "angleLocked": true, "angleLimit": 25}
          ])";

// extraDroneFields is pasted right after the profiles list, inside the DroneMovement object, so it
// must be empty or start with a comma, as in `, "backward": "NoSuchKey"`. profiles must be a
// complete JSON value.
std::string droneScene(const std::string& extraDroneFields, const std::string& profiles = kThreeProfiles) {
    return R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [{"type": "CameraScript"}]},
      {"name": "Drone", "tag": "Player", "position": [0, 5, 0],
       "components": [
         {"type": "Rigidbody"},
         {"type": "DroneMovement",
          "proppelers": ["Drone/FL", "Drone/FR", "Drone/RR", "Drone/RL"],
          "droneObject": ".",
          "mainCamera": "Camera",
          "maxThrottleForce": 4.905,
          "inputThrottleCurve": [[0, 0], [1, 1]],
          "right_analog_y_movement": "pitch",
          "forward": "UpArrow",
          "downButton": "joystick button 5",
          "centerOfMassGizmoColor": [1, 0, 0, 1],
          "profiles": )" +
           profiles + extraDroneFields + R"(}],
       "children": [
         {"name": "FL", "position": [-0.5, 0, 0.5]}, {"name": "FR", "position": [0.5, 0, 0.5]},
         {"name": "RR", "position": [0.5, 0, -0.5]}, {"name": "RL", "position": [-0.5, 0, -0.5]}]}
    ]})";
}

class DroneSceneFields : public HeadlessWorld {
protected:
    void SetUp() override { engine().addService(std::make_unique<PhysicsWorld>()); }
    Status load(const std::string& text) {
        // Each call installs a new catalog, which lets one test load several texts in turn.
        engine().setSceneCatalog(std::make_unique<TextCatalog>(text));
        return engine().loadSceneNow("quad_fields");
    }
};

TEST_F(DroneSceneFields, SceneDataSetsReferencesEnumsKeysAndProfiles) {
    const Status status = load(droneScene(""));
    ASSERT_TRUE(status) << status.error();
    auto* drone = scene().find("Drone")->getComponent<DroneMovement>();
    ASSERT_NE(drone, nullptr);

    // The size check is fatal because the loop below indexes four entries.
    ASSERT_EQ(drone->proppelers.size(), 4u);
    const char* names[] = {"FL", "FR", "RR", "RL"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(drone->proppelers[i]->name(), names[i]);
    // The scene gives "." here, which has to resolve to the object that carries the component.
    EXPECT_EQ(drone->droneObject.get(), drone->gameObject());
    // The scene names only the object; the reference has to end up at the CameraScript on it.
    EXPECT_EQ(drone->mainCamera.get(), scene().find("Camera")->getComponent<CameraScript>());
    EXPECT_EQ(drone->OurDrone(), drone->gameObject()->getComponent<Rigidbody>());
    EXPECT_EQ(drone->right_analog_y_movement, JoystickDrivingAxis::pitch);
    EXPECT_EQ(drone->left_analog_y_movement, JoystickDrivingAxis::pitch) << "default kept";
    EXPECT_EQ(drone->forward, KeyCode::UpArrow);
    EXPECT_EQ(drone->downButton, joystickButton(5));
    EXPECT_EQ(drone->centerOfMassGizmoColor, Color::red());
    ASSERT_TRUE(drone->inputThrottleCurve);
    EXPECT_FLOAT_EQ(drone->inputThrottleCurve->evaluate(0.5f), 0.5f);
    EXPECT_EQ(drone->profiles[1].maxSpeed, 60.0f);
    EXPECT_EQ(drone->dronePitchAmplifier, 1.0f) << "no profile is applied on waking";

    drone->_profileIndex = 0;
    drone->UpdateValuesFromEditor();
    EXPECT_EQ(drone->maxSpeed, 80.0f);
    // The profile's 6 replaces the 4.905 that the scene set on the drone itself.
    EXPECT_EQ(drone->maxThrottleForce, 6.0f);
    ASSERT_TRUE(drone->dragValueCurve);
    // The profile's speedValueCurve ends up in the drone's dragValueCurve; its first key, [0,
    // 0.1], gives the 0.1.
    EXPECT_FLOAT_EQ(drone->dragValueCurve->evaluate(0), 0.1f);
    drone->_profileIndex = 2;
    // The same update is reached by its name this time, and profile 2 brings the lock and the
    // limit of 25.
    EXPECT_TRUE(drone->callMethod("UpdateValuesFromEditor", {}));
    EXPECT_TRUE(drone->angleLocked);
    EXPECT_EQ(drone->angleLimit, 25.0f);
}

TEST_F(DroneSceneFields, BadValuesAreRefusedNamingTheField) {
    struct Case {
        const char* field;
        const char* value;
    } cases[] = {{"left_analog_x_movement", "\"sideways\""}, {"backward", "\"NoSuchKey\""}, {"profiles", "[{}, {}]"}};
    for (const Case& c : cases) {
        const bool isProfiles = std::string(c.field) == "profiles";
        // The scene text already has a profiles key, so that case replaces the list, while the
        // others append a field to a text that otherwise loads.
        const std::string text = isProfiles ? droneScene("", c.value)
                                            : droneScene(std::string(", \"") + c.field + "\": " + c.value);
        const Status status = load(text);
        ASSERT_FALSE(status) << c.field;
        // Only the field's name is looked for, so the rest of the message can be reworded freely.
        EXPECT_NE(status.error().find(c.field), std::string::npos) << status.error();
    }
}

}  // namespace
