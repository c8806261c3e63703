/*
 * Loads a small scene from JSON text and checks that the recorder and the playback come out wired
 * and running. Loading turns object paths in the text into component pointers and fills the list
 * of samples, and two stepped frames then play those samples. The physics service is added before
 * the scene is loaded, and the later checks rely on the state left by the earlier ones.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "flight/drone_movement.h"
#include "flight/flight_components.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/platform_components.h"
#include "platform/scenes/component_registry.h"
#include "platform/scenes/scene_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "recorder/flight_recorder.h"
#include "recorder/playback.h"
#include "recorder/recorder_components.h"
#include "support/headless_world.h"
#include "support/scene_text.h"

namespace {

class TextCatalog : public SceneText {
public:
    // The scene text mixes UI, flight and recorder components, so the catalog is given the
    // registration functions of all three groups.
    explicit TextCatalog(std::string text)
        : SceneText(std::move(text), {registerPlatformComponents, registerFlightComponents,
                                      registerRecorderComponents}) {}
};

// References are written as object paths from the scene root, and the type of the receiving field
// decides which component is taken: "Recorder/Panel/Name" ends up as a TextField pointer.
// LeftHanded is text in a sample, not a JSON boolean. The second sample gives only a position, to
// show what omitted fields become.
const char* const kScene = R"({"objects": [
  {"name": "Recorder", "components": [
     {"type": "FlightRecorder", "PlaybackScript": "Drone",
      "_loadFlightStructure": {"_saveFileContent": "Recorder/Panel", "_fileNameInput": "Recorder/Panel/Name",
                               "_saveFileNameButton": "Recorder/Panel/Save", "_saveFileNotice": "Recorder/Panel/Notice"}}],
   "children": [{"name": "Panel", "components": [{"type": "RectTransform"}],
                 "children": [{"name": "Name", "components": [{"type": "TextField"}]},
                              {"name": "Save", "components": [{"type": "Button"}]},
                              {"name": "Notice", "components": [{"type": "Text"}]}]}]},
  {"name": "Drone", "position": [0, 5, 0], "components": [
     {"type": "Rigidbody"},
     {"type": "DroneMovement"},
     {"type": "Playback", "Playbacking": true,
      "dataFromSaveFile": [
        {"Roll": 0.5, "Position": [1, 2, 3], "Rotation": [0, 90, 0], "LeftHanded": "True"},
        {"Position": [4, 5, 6]}]}]}
]})";

class RecorderSceneFields : public HeadlessWorld {
protected:
    // The scene holds a Rigidbody, so the physics world has to be in place before the test loads
    // it.
    void SetUp() override { engine().addService(std::make_unique<PhysicsWorld>()); }
};

}  // namespace

TEST_F(RecorderSceneFields, SceneDataWiresThePanelAndPlaysAPlaybacksSamples) {
    engine().setSceneCatalog(std::make_unique<TextCatalog>(kScene));
    const Status status = engine().loadSceneNow("recorder_fields");
    // Stops the test here on a failed load, because the following lines dereference the objects
    // they find.
    ASSERT_TRUE(status) << status.error();

    auto* recorder = scene().find("Recorder")->getComponent<FlightRecorder>();
    auto* playback = scene().find("Drone")->getComponent<Playback>();
    ASSERT_NE(recorder, nullptr);
    ASSERT_NE(playback, nullptr);
    // The test never sets Instance itself; creating the recorder through the loader has to be
    // enough.
    EXPECT_EQ(FlightRecorder::Instance.get(), recorder);
    EXPECT_EQ(recorder->PlaybackScript.get(), playback);   // a Playback is a FlightRecorderPlayback
    const LoadFlightStructure& panel = recorder->_loadFlightStructure;
    EXPECT_EQ(panel._saveFileContent.get(), scene().find("Recorder/Panel")->getComponent<RectTransform>());
    EXPECT_EQ(panel._fileNameInput.get(), scene().find("Recorder/Panel/Name")->getComponent<TextField>());
    EXPECT_EQ(panel._saveFileNameButton.get(), scene().find("Recorder/Panel/Save")->getComponent<Button>());
    EXPECT_EQ(panel._saveFileNotice.get(), scene().find("Recorder/Panel/Notice")->getComponent<Text>());
    // An assertion rather than an expectation, since the next check indexes element 1.
    ASSERT_EQ(playback->dataFromSaveFile.size(), 2u);
    EXPECT_EQ(playback->dataFromSaveFile[1].LeftHanded, "False");   // omitted fields keep the defaults

    // Two frames are enough for the two samples and the closing message. The component still shows
    // LeftHanded true and Roll 0.5 from the first sample afterwards, although the second sample
    // holds "False".
    stepFrames(2);
    EXPECT_TRUE(logged().contains(LogLevel::Info, "I am done!"));
    EXPECT_TRUE(playback->LeftHanded);
    EXPECT_EQ(playback->Roll, 0.5f);
    auto* body = scene().find("Drone")->getComponent<Rigidbody>();
    // A kinematic body is not moved by forces or gravity, so physics does not pull the drone away
    // from the played positions.
    EXPECT_TRUE(body->isKinematic);

    // UI controls reach the operations by name.
    ASSERT_TRUE(recorder->callMethod("StartRecording", {}));
    EXPECT_TRUE(recorder->Recording());
    ASSERT_TRUE(recorder->callMethod("StopRecording", {}));
    // Playbacking was switched on by the scene data, and unloading must leave it off.
    ASSERT_TRUE(playback->callMethod("UnloadFlight", {}));
    EXPECT_FALSE(playback->Playbacking);
}
