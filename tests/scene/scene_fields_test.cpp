/*
 * Loads a small scene written as JSON and checks that its field names and values end up in the
 * scripting components. The text goes through a catalog that knows both the platform and the scene
 * component types, and the engine loads it within the call. The test first compares plain fields,
 * then sends one message to the door to prove that references between objects were resolved.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform_components.h"
#include "platform/scenes/component_registry.h"
#include "platform/scenes/scene_loader.h"
#include "platform/ui/text.h"
#include "scene/action_events.h"
#include "scene/display_msg.h"
#include "scene/key_listener.h"
#include "scene/move_object.h"
#include "scene/scene_components.h"
#include "scene/snd_player.h"
#include "scene_world.h"
#include "support/scene_text.h"

namespace {

class TextCatalog : public SceneText {
public:
    // Both registration functions are needed, since the scene mixes platform types such as
    // AudioSource and Text with scripting types such as SndPlayer and MoveObject.
    explicit TextCatalog(std::string text)
        : SceneText(std::move(text), {registerPlatformComponents, registerSceneComponents}) {}
};

// Every field name below is the one scene authors write.
const char* const kScene = R"({"objects": [
  {"name": "Sounds", "components": [
    {"type": "AudioSource", "playOnAwake": false},
    {"type": "SndPlayer", "volume": 0.5, "sounds": ["ui_hover", "ui_click", "no_such_clip", "gate_chime"]}]},
  {"name": "Label", "components": [{"type": "Text"}]},
  {"name": "Panel", "components": [{"type": "DisplayMsg", "msgTxt": "Label"}]},
  {"name": "Lamp", "active": false},
  {"name": "Door", "components": [
    {"type": "ActionEvents", "modeReceiver": "TriggerA", "runOnce": true,
     "actions": {"enableObjs": ["Lamp"], "sendMsg": true, "stringMsg": "displayMsg", "argument": "Open",
                 "sendMsgTargets": ["Panel"]}},
    {"type": "KeyListener", "keyPressed": ["Space", "joystick button 0"], "mousePressed": "RightMouse"},
    {"type": "MoveObject", "moveObj": "Lamp", "positionOffSet": [0, 1, 0], "translateGap": -1}]}
]})";

class SceneFields : public SceneWorld {};

TEST_F(SceneFields, SceneFilesSetTheScriptingComponents) {
    engine().setSceneCatalog(std::make_unique<TextCatalog>(kScene));
    // The scene is ready when this returns, so no frame has to be stepped. The ASSERT below stops
    // on a failed load and prints the loader's error.
    const Status status = engine().loadSceneNow("scripting");
    ASSERT_TRUE(status) << status.error();

    SndPlayer* player = SndPlayer::current.get();
    ASSERT_NE(player, nullptr);
    // All four entries keep their place even though one clip is unknown. Dropping the bad one
    // would move "gate_chime" from slot 3 to slot 2 and change what an index plays.
    ASSERT_EQ(player->sounds.size(), 4u);
    EXPECT_EQ(player->sounds[1]->name(), "ui_click");
    EXPECT_EQ(player->sounds[2], nullptr) << "an unknown clip leaves its slot silent";
    EXPECT_TRUE(logged().contains(LogLevel::Warning, "SndPlayer: no audio clip named 'no_such_clip'"));

    GameObject* door = scene().find("Door");
    ASSERT_NE(door, nullptr);
    const KeyListener* keys = door->getComponent<KeyListener>();
    // Keys are written as text, and both the plain name "Space" and the spelling "joystick button
    // 0" must turn into key codes.
    EXPECT_EQ(keys->keyPressed, (std::vector<KeyCode>{KeyCode::Space, KeyCode::JoystickButton0}));
    EXPECT_EQ(keys->mousePressed, KeyListener::MouseButton::RightMouse);
    EXPECT_EQ(door->getComponent<MoveObject>()->positionOffSet, (Vector3{0, 1, 0}));

    // The record's references and message reach their objects.
    door->sendMessage("TriggerA");
    // The lamp starts inactive in the scene text, so being active now shows that the message name
    // matched modeReceiver and that "Lamp" in enableObjs was resolved.
    EXPECT_TRUE(scene().findByPath("Lamp")->activeSelf());
    // The text passes through two references: the action sends "displayMsg" with "Open" to the
    // panel, and the panel writes it to the label named in msgTxt.
    EXPECT_EQ(DisplayMsg::current->msgTxt->text, "Open");
    // With runOnce set, the component switches itself off after its first run.
    EXPECT_FALSE(door->getComponent<ActionEvents>()->enabled());
}

}  // namespace
