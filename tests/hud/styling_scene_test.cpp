/*
 * Loads a small scene from text and checks that the styling widgets work as scene data uses them:
 * fields set under their JSON names, and operations called by name from button clicks, messages
 * and scripted input. SetUp registers the input service, loads the scene and keeps pointers to the
 * input and the Gear object for the tests. play() adds a script as an input device, whose calls
 * then run as frames are stepped.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "hud/scale_transform.h"
#include "hud/styling_components.h"
#include "hud/toogle_img.h"
#include "hud/update_fill.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/platform_components.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "support/headless_world.h"
#include "support/scene_text.h"

namespace {

// Scene authors write these field names; buttons and scripts reach the
// operations by name, with the argument kinds scene data has.
const char* const kScene = R"({"objects": [
  {"name": "Panel", "components": [{"type": "RectTransform"}], "children": [
    {"name": "Gear", "components": [
      {"type": "Image", "sprite": "circle"},
      {"type": "ToogleImg", "image": ".", "sprites": ["circle", "ring", "triangle"]},
      {"type": "Button", "onClick": [
        {"target": ".", "component": "ToogleImg", "method": "setSprite", "argument": "Int", "intArgument": 7},
        {"target": ".", "component": "ToogleImg", "method": "setSpriteNext"},
        {"target": "Panel/Map", "component": "ScaleTransform", "method": "setScale", "argument": "Float",
         "floatArgument": 0.6}]}]},
    {"name": "Map", "components": [
      {"type": "RectTransform"},
      {"type": "ScaleTransform", "rectTransform": ".", "scaleMax": 2}]},
    {"name": "Bar", "components": [{"type": "Image", "fillAmount": 0.1}]},
    {"name": "Throttle", "components": [{"type": "Slider", "value": 0.4}]},
    {"name": "Mirror", "components": [
      {"type": "UpdateFill", "onEnable": true, "update": false, "fromSlider": "Panel/Throttle",
       "toFills": ["Panel/Bar"]}]},
    {"name": "Caption", "components": [
      {"type": "Text", "text": "old"},
      {"type": "UpdateString", "update": false, "useCustomString": true, "customString": "GEAR"}]}]}
]})";

class StylingScene : public HeadlessWorld {
protected:
    void SetUp() override {
        // The engine owns the service; the fixture keeps only the plain pointer, for play() to add
        // devices to.
        input = engine().addService(std::make_unique<Input>(engine().log()));
        // Both registrations are needed: the scene mixes platform types such as Image and Button
        // with styling ones such as ToogleImg and UpdateFill.
        engine().setSceneCatalog(std::make_unique<SceneText>(
            kScene, std::initializer_list<SceneText::Registration>{registerPlatformComponents,
                                                                   registerStylingComponents}));
        const Status status = engine().loadSceneNow("styling");
        ASSERT_TRUE(status) << status.error();
        gear = scene().findByPath("Panel/Gear");
        ASSERT_NE(gear, nullptr);
    }
    // The ASSERT returns from play() only, so after a script that fails to parse the calling test
    // goes on without the device, with the failure recorded.
    void play(const std::string& json) {
        auto script = ScriptedInput::fromJson(json, "script.json");
        ASSERT_TRUE(script.ok()) << script.error();
        input->addDevice(std::move(script).value());
    }
    // Looks the component up on each call, so a test reads the sprite as it is now and not as it
    // was at load.
    const std::string& sprite() { return gear->getComponent<UiImage>()->sprite; }

    Input* input = nullptr;
    GameObject* gear = nullptr;
};

TEST_F(StylingScene, FieldsLoadUnderTheirSceneNames) {
    // The bar is written as 0.1 in the scene and the slider as 0.4. With "update" false, the copy
    // made on enable is what brings the bar to 0.4.
    EXPECT_FLOAT_EQ(scene().findByPath("Panel/Bar")->getComponent<UiImage>()->fillAmount(), 0.4f)
        << "onEnable copied once";
    EXPECT_FALSE(scene().findByPath("Panel/Mirror")->getComponent<UpdateFill>()->copyEveryFrame);
    // Sent by name, which also checks that updateString is registered under that name and can be
    // called without an argument.
    scene().findByPath("Panel/Caption")->sendMessage("updateString");
    EXPECT_EQ(scene().findByPath("Panel/Caption")->getComponent<Text>()->text, "GEAR") << "own label by default";
}

TEST_F(StylingScene, ButtonCallsPassIntAndFloatArguments) {
    Button* button = gear->getComponent<Button>();
    // Runs the three onClick calls in scene order, and the order counts: setSprite stores 7 as it
    // is, and setSpriteNext then steps on and wraps, which leaves index 2. The other way round,
    // the stored index would end as 7.
    button->onClick.invoke(*button);
    EXPECT_EQ(sprite(), "triangle") << "7 stored, then 8 modulo 3";
    EXPECT_EQ(gear->getComponent<ToogleImg>()->indexSprite, 2);
    // The click asks for 0.6, which the default step of 0.25 snaps down to 0.5.
    EXPECT_EQ(scene().findByPath("Panel/Map")->getComponent<RectTransform>()->localScale(),
              (Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(logged().texts(LogLevel::Warning).empty());
}

TEST_F(StylingScene, ScriptCallsPickTheSetSpriteOverloadByArgument) {
    // One call per frame, each followed by a single step, so every check sees the effect of just
    // one call: a number picks a list entry, a text names a sprite directly, and a list of numbers
    // fits neither form.
    play(R"({"events": [{"frame": 0, "call": {"object": "Panel/Gear", "method": "setSprite", "arg": 1}},
                        {"frame": 1, "call": {"object": "Panel/Gear", "method": "setSprite", "arg": "arrow"}},
                        {"frame": 2, "call": {"object": "Panel/Gear", "method": "setSprite"}},
                        {"frame": 3, "call": {"object": "Panel/Gear", "method": "setSprite", "arg": [1, 2]}}]})");
    stepFrames(1);
    EXPECT_EQ(sprite(), "ring");
    stepFrames(1);
    // "arrow" is not among the three listed sprites: the text form shows it without touching the
    // stored index, which is still 1 for the next call.
    EXPECT_EQ(sprite(), "arrow");
    stepFrames(1);
    EXPECT_EQ(sprite(), "ring") << "no argument re-applies the stored entry";
    stepFrames(1);
    EXPECT_TRUE(logged().contains(LogLevel::Error,
                                  "ToogleImg.setSprite needs a number argument or a text argument"));
}

}  // namespace
