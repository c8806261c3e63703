/*
 * Drives the controller settings page as its buttons and sliders would and checks what it shows
 * and stores. Scripted joysticks feed Input, the service applies the stored mapping to them, and
 * the page displays the result on the next frame. Page calls go the other way, through the service
 * into the engine's settings, so the tests step a frame between a call and a look at the texts or
 * bars.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "controls/controller_settings_page.h"
#include "controls/controller_settings_service.h"
#include "platform/core/game_object.h"
#include "platform/core/settings_store.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "support/headless_world.h"

namespace {

// The page over two scripted joysticks, with its texts, the yaw bar and the
// layout buttons; the other per-axis lists left short, as a scene may.
class ControllerPage : public HeadlessWorld {
protected:
    void SetUp() override {
        input = engine().addService(std::make_unique<Input>(engine().log(), defaultInputSettings()));
        auto script = ScriptedInput::fromJson(R"({"joysticks": [{"name": "Radio", "axes": 4}, {"name": "Stick", "axes": 2}],
            "events": [{"frame": 0, "joystick_axis": {"joystick": "Radio", "axis": 3, "value": -0.525}}]})",
                                              "script.json");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with the
        // pointers below still null.
        ASSERT_TRUE(script) << script.error();
        input->addDevice(std::move(script).value());
        service = engine().addService(std::make_unique<ControllerSettingsService>(engine(), *input));
        ControllerMapping mapping;
        mapping[FlightAxis::yaw].rawAxis = 3;
        // Stored before the page exists, so yaw is already assigned in its first frame. Stick gets
        // no mapping and serves as the unassigned device.
        service->setMapping("Radio", mapping);

        page = create("Page")->addComponent<ControllerSettingsPage>([&](ControllerSettingsPage& p) {
            p.deviceText = text("Device");
            p.axisTexts = {text("Throttle axis"), text("Yaw axis")};
            p.invertTexts = {text("Throttle invert"), text("Yaw invert")};
            GameObject* bar = create("Yaw bar");
            yawBar = bar->addComponent<RectTransform>([](RectTransform& r) { r.setSizeDelta({0, 30}); });
            // Entries follow the axis order, throttle then yaw. The null stands for a bar the
            // scene doesn't have, which the page must skip.
            p.axisBars = {nullptr, yawBar};
            for (int i = 0; i < 3; ++i) layoutButtons.push_back(create("Layout")->addComponent<UiImage>());
            p.layoutButtons = {layoutButtons[0], layoutButtons[1], layoutButtons[2]};
            p.barHalfWidth = 100;
        });
    }
    Text* text(const std::string& name) { return create(name)->addComponent<Text>(); }
    std::string shown(const Ref<Text>& ref) const { return ref.get()->text; }

    Input* input = nullptr;
    ControllerSettingsService* service = nullptr;
    ControllerSettingsPage* page = nullptr;
    RectTransform* yawBar = nullptr;
    std::vector<UiImage*> layoutButtons;
};

}  // namespace

TEST_F(ControllerPage, ShowsTheDeviceItsAxesAndTheLiveValue) {
    stepFrames(2);
    EXPECT_EQ(shown(page->deviceText), "1 / 2   Radio");
    EXPECT_EQ(shown(page->axisTexts[0]), "-");
    EXPECT_EQ(shown(page->axisTexts[1]), "axis 3");
    // −0.525 past the dead zone 0.05 is −0.5: half a bar, to the left of its centre.
    EXPECT_NEAR(yawBar->sizeDelta().x, 50, 1e-3f);
    // With the pivot on its right edge the bar grows to the left; a positive value puts the pivot
    // at 0.
    EXPECT_FLOAT_EQ(yawBar->pivot().x, 1);
    EXPECT_EQ(layoutButtons[0]->color, page->chosenColor);
    EXPECT_EQ(layoutButtons[2]->color, page->normalColor);

    page->NextDevice();
    page->NextDevice();   // past the last stays on it
    stepFrames(1);
    EXPECT_EQ(shown(page->deviceText), "2 / 2   Stick");
    EXPECT_EQ(shown(page->axisTexts[1]), "-");
}

TEST_F(ControllerPage, ControlsChangeTheStoredSettings) {
    stepFrames(1);
    // Radio is the device selected at the start, so these changes land under controller.Radio.
    page->Invert("yaw");
    page->DeadZoneRoll(0.3f);
    page->DeadZonePitch(7.0f);   // beyond the slider: held at the most there is
    page->Layout(2);
    stepFrames(1);
    EXPECT_EQ(shown(page->invertTexts[1]), "Inverted");
    const SettingsStore& stored = engine().settings();
    EXPECT_EQ(stored.getInt("controller.Radio.yaw.invert"), 1);
    EXPECT_FLOAT_EQ(stored.getFloat("controller.Radio.roll.deadZone"), 0.3f);
    EXPECT_FLOAT_EQ(stored.getFloat("controller.Radio.pitch.deadZone"), kMaxDeadZone);
    EXPECT_EQ(stored.getString("controllerLayout"), "Mode 2");
    EXPECT_EQ(layoutButtons[2]->color, page->chosenColor);
    // Inverting turns -0.5 into 0.5: the bar keeps its length of 0.5 × 100 = 50 and only changes
    // sides. The dead zones changed above belong to roll and pitch and leave yaw alone.
    EXPECT_NEAR(yawBar->sizeDelta().x, 50, 1e-3f);
    EXPECT_FLOAT_EQ(yawBar->pivot().x, 0);

    // Neither an unknown axis name nor a layout index past the three buttons may change anything:
    // no capture starts, the layout stays at Mode 2, and each call logs one warning.
    page->Assign("elevator");
    page->Layout(5);
    EXPECT_EQ(service->capture(), ControllerSettingsService::CaptureKind::None);
    EXPECT_EQ(stored.getString("controllerLayout"), "Mode 2");
    EXPECT_EQ(logged().texts(LogLevel::Warning).size(), 2u);

    // Calibration stays active until it is ended, here by cancelling, which returns the service to
    // None.
    page->Calibrate();
    EXPECT_EQ(service->capture(), ControllerSettingsService::CaptureKind::Calibrate);
    page->CancelCapture();
    EXPECT_EQ(service->capture(), ControllerSettingsService::CaptureKind::None);
}
