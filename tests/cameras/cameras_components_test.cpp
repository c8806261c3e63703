/*
 * Loads a scene written as JSON text and checks that the values it gives arrive in the camera
 * components' fields. The catalog pairs the text with the functions that register the platform,
 * flight and camera component types. The engine takes the catalog over and loads the scene by
 * name; the test then looks the objects up and reads their fields back.
 */
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "cameras/cameras_components.h"
#include "cameras/drone_camera.h"
#include "cameras/showoff_camera.h"
#include "flight/flight_components.h"
#include "platform/platform_components.h"
#include "platform/scenes/component_registry.h"
#include "platform/scenes/scene_loader.h"
#include "support/headless_world.h"
#include "support/scene_text.h"

namespace {

class TextCatalog : public SceneText {
public:
    explicit TextCatalog(std::string text)
        : SceneText(std::move(text), {registerPlatformComponents, registerFlightComponents,
                                      registerCamerasComponents}) {}
};

using CameraSceneFields = HeadlessWorld;

TEST_F(CameraSceneFields, SceneDataSetsTheCamerasFields) {
    engine().setSceneCatalog(std::make_unique<TextCatalog>(R"({"objects": [
      {"name": "Target"},
      {"name": "Intro", "components": [{"type": "ShowoffCamera", "_transformToShow": "Target",
        "_positionInfront": [2, 1, 5], "_movementSpeed": 0.5}]},
      {"name": "Camera", "tag": "MainCamera", "components": [{"type": "DroneCamera", "FPS": true,
        "positionInsideDrone": [0, 0.1, 0.2], "rotationInsideDrone": [5, 0, 0], "ourDrone": "Target",
        "positionBehindDrone": [0, 3, -6], "cameraFollowPositionTime": 0.2,
        "zScrollAmountSensitivity": 2, "yScrollAmountSensitivity": -1, "zScrollValue": 0.5, "yScrollValue": -0.25,
        "switchViewKey": "F1", "switchViewButton": "joystick button 5"}]}
    ]})"));
    const Status status = engine().loadSceneNow("cameras");
    // Stops here with the loader's message on failure, because the lookups below dereference the
    // found objects unchecked.
    ASSERT_TRUE(status) << status.error();

    auto* intro = scene().find("Intro")->getComponent<ShowoffCamera>();
    ASSERT_NE(intro, nullptr);
    // The scene gives the target by its object name; the loaded field must point at that same
    // object.
    EXPECT_EQ(intro->_transformToShow.get(), scene().find("Target"));
    EXPECT_EQ(intro->_positionInfront, (Vector3{2, 1, 5}));
    EXPECT_EQ(intro->_movementSpeed, 0.5f);

    // The lookup by base type has to find the derived component; the cast then gives access to the
    // switch key and button.
    auto* follow = scene().find("Camera")->getComponent<CameraScript>();
    auto* droneCamera = dynamic_cast<DroneCamera*>(follow);
    ASSERT_NE(droneCamera, nullptr);
    EXPECT_EQ(droneCamera->switchViewKey, KeyCode::F1);
    // The text "joystick button 5" has to read as the key code that joystickButton(5) builds.
    EXPECT_EQ(droneCamera->switchViewButton, joystickButton(5));
    EXPECT_TRUE(follow->FPS);
    EXPECT_EQ(follow->positionInsideDrone, (Vector3{0, 0.1f, 0.2f}));
    EXPECT_EQ(follow->rotationInsideDrone, (Vector3{5, 0, 0}));
    EXPECT_EQ(follow->ourDrone.get(), scene().find("Target"));
    EXPECT_EQ(follow->positionBehindDrone, (Vector3{0, 3, -6}));
    EXPECT_EQ(follow->cameraFollowPositionTime, 0.2f);
    EXPECT_EQ(follow->zScrollAmountSensitivity, 2.0f);
    EXPECT_EQ(follow->yScrollAmountSensitivity, -1.0f);
    EXPECT_EQ(follow->zScrollValue, 0.5f);
    EXPECT_EQ(follow->yScrollValue, -0.25f);
}

}  // namespace
