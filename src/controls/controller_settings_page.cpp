/*
 * Connects the controls of a settings page to the controller settings service. The handlers write
 * no widget: they move deviceIndex or call the service, and update() then redraws the whole page
 * each frame from the service and the input's joystick list. A change to one flight axis takes a
 * copy of the shown device's whole mapping, alters one entry and hands the copy back. Assigning
 * and calibrating are only started here; their progress is read back through the service's capture
 * state and status text.
 */
#include "controls/controller_settings_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "controls/controller_settings_service.h"
#include "platform/core/engine.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

const ComponentType& ControllerSettingsPage::type() {
    using T = ControllerSettingsPage;
    // Built once, on the first call; later calls return the same object.
    static const ComponentType t = ComponentType::define<T, Component>("ControllerSettingsPage")
                                       .field("deviceText", &T::deviceText)
                                       .field("statusText", &T::statusText)
                                       .field("calibrateText", &T::calibrateText)
                                       .field("axisTexts", &T::axisTexts)
                                       .field("axisBars", &T::axisBars)
                                       .field("invertTexts", &T::invertTexts)
                                       .field("deadZoneSliders", &T::deadZoneSliders)
                                       .field("deadZoneTexts", &T::deadZoneTexts)
                                       .field("layoutButtons", &T::layoutButtons)
                                       .field("chosenColor", &T::chosenColor)
                                       .field("normalColor", &T::normalColor)
                                       .field("barHalfWidth", &T::barHalfWidth)
                                       .state("deviceIndex", &T::deviceIndex)
                                       .method("NextDevice", &T::NextDevice)
                                       .method("PreviousDevice", &T::PreviousDevice)
                                       .method("Assign", &T::Assign)
                                       .method("Invert", &T::Invert)
                                       .method("Calibrate", &T::Calibrate)
                                       .method("CancelCapture", &T::CancelCapture)
                                       .method("Layout", &T::Layout)
                                       .method("DeadZoneThrottle", &T::DeadZoneThrottle)
                                       .method("DeadZoneYaw", &T::DeadZoneYaw)
                                       .method("DeadZonePitch", &T::DeadZonePitch)
                                       .method("DeadZoneRoll", &T::DeadZoneRoll);
    return t;
}

namespace {

// Null both for an index past the end of a short list and for an entry that refers to nothing, so
// callers need a single check.
template <class T>
T* at(const std::vector<Ref<T>>& list, std::size_t index) {
    return index < list.size() ? list[index].get() : nullptr;
}

// Assigns only on a difference, since update() calls this every frame with mostly unchanged text.
void setText(const Ref<Text>& ref, const std::string& text) {
    if (Text* t = ref.get(); t && t->text != text) t->text = text;
}

void setText(Text* t, const std::string& text) {
    if (t && t->text != text) t->text = text;
}

// Rounds to the nearest whole percent, halves away from zero: 0.125 gives 12.5 and so "13%".
std::string percent(float value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d%%", static_cast<int>(std::lround(value * 100)));
    return buffer;
}

}  // namespace

ControllerSettingsService* ControllerSettingsPage::service() const {
    return engine().service<ControllerSettingsService>();
}

// Clamps for itself because a handler can run before update() has corrected deviceIndex: with
// three joysticks an index of 3 still names the last one. The empty list has to be ruled out
// first, as the upper bound would be −1, below the lower one.
std::string ControllerSettingsPage::deviceName() const {
    const Input* in = engine().service<Input>();
    if (!in || in->joysticks().empty()) return {};
    const auto& joysticks = in->joysticks();
    return joysticks[static_cast<std::size_t>(std::clamp(deviceIndex, 0, static_cast<int>(joysticks.size()) - 1))].name;
}

// No upper limit here: the next update() brings the index back to the last joystick, so stepping
// stops at the end instead of wrapping round.
void ControllerSettingsPage::NextDevice() { ++deviceIndex; }

void ControllerSettingsPage::PreviousDevice() { deviceIndex = std::max(deviceIndex - 1, 0); }

// Begins waiting for a stick; the mapping changes later, when the service's pollInput sees one
// move. An unknown axis name is logged, while a missing service or joystick is passed over
// silently.
void ControllerSettingsPage::Assign(std::string axis) {
    ControllerSettingsService* s = service();
    const auto flight = parseFlightAxis(axis);
    if (!s || !flight) {
        if (!flight) log().warning("ControllerSettingsPage: \"" + axis + "\" is no flight axis", gameObject());
        return;
    }
    if (const std::string device = deviceName(); !device.empty()) s->startAssign(device, *flight);
}

// Flips the flag even on a flight axis with no stick yet, but a later assignment sets it anew from
// the direction the stick moved.
void ControllerSettingsPage::Invert(std::string axis) {
    ControllerSettingsService* s = service();
    const auto flight = parseFlightAxis(axis);
    const std::string device = deviceName();
    if (!s || !flight || device.empty()) return;
    ControllerMapping mapping = s->mapping(device);
    mapping[*flight].invert = !mapping[*flight].invert;
    s->setMapping(device, mapping);
}

void ControllerSettingsPage::Calibrate() {
    ControllerSettingsService* s = service();
    if (!s) return;
    // While a calibration runs the button finishes it, for the device it was started on even if
    // the page has since stepped to another. The result can be ignored because the service puts
    // the outcome in its status text.
    if (s->capture() == ControllerSettingsService::CaptureKind::Calibrate) {
        (void)s->finishCalibration();
        return;
    }
    if (const std::string device = deviceName(); !device.empty()) s->startCalibration(device);
}

void ControllerSettingsPage::CancelCapture() {
    if (ControllerSettingsService* s = service()) s->cancelCapture();
}

void ControllerSettingsPage::Layout(int mode) {
    ControllerSettingsService* s = service();
    if (!s) return;
    if (mode < 0 || mode > 2) {
        log().warning("ControllerSettingsPage: no stick layout " + std::to_string(mode) + " (0, 1, 2)", gameObject());
        return;
    }
    // The numbers must agree with the enum's own values, since update() compares the layout cast
    // to int with the button's index.
    s->setLayout(mode == 1 ? StickLayout::Mode1 : mode == 2 ? StickLayout::Mode2 : StickLayout::Scene);
}

void ControllerSettingsPage::setDeadZone(int axis, float value) {
    ControllerSettingsService* s = service();
    const std::string device = deviceName();
    // NaN has to be turned away here, because std::clamp would let it through into the mapping.
    if (!s || device.empty() || !std::isfinite(value)) return;
    ControllerMapping mapping = s->mapping(device);
    AxisMapping& m = mapping.axes[static_cast<std::size_t>(axis)];
    const float clamped = std::clamp(value, 0.0f, kMaxDeadZone);
    // An unchanged value stops here, so it neither applies the bindings again nor puts off a save
    // that is already due.
    if (m.deadZone == clamped) return;
    m.deadZone = clamped;
    // Saved a few frames later, as a dragged slider calls this again and again.
    s->setMapping(device, mapping, true);
}

// The numbers index mapping.axes, so they must keep the order of FlightAxis; setDeadZone does not
// check them.
void ControllerSettingsPage::DeadZoneThrottle(float value) { setDeadZone(0, value); }
void ControllerSettingsPage::DeadZoneYaw(float value) { setDeadZone(1, value); }
void ControllerSettingsPage::DeadZonePitch(float value) { setDeadZone(2, value); }
void ControllerSettingsPage::DeadZoneRoll(float value) { setDeadZone(3, value); }

void ControllerSettingsPage::update() {
    ControllerSettingsService* s = service();
    const Input* in = engine().service<Input>();
    if (!s || !in) return;
    const auto& joysticks = in->joysticks();
    // The corrected index is written back, so extra presses of Next are forgotten and an unplugged
    // last joystick gives way to the one before it: index 2 with two left becomes 1, shown as "2 /
    // 2".
    deviceIndex = joysticks.empty() ? 0 : std::clamp(deviceIndex, 0, static_cast<int>(joysticks.size()) - 1);
    // Points into the input's own list, so it is kept for this call only.
    const RawJoystick* device = joysticks.empty() ? nullptr : &joysticks[static_cast<std::size_t>(deviceIndex)];
    setText(deviceText, device ? std::to_string(deviceIndex + 1) + " / " + std::to_string(joysticks.size()) + "   " +
                                     device->name
                               : std::string("No joystick connected"));
    setText(statusText, s->status());
    setText(calibrateText, s->capture() == ControllerSettingsService::CaptureKind::Calibrate ? "Done" : "Calibrate");

    // With no joystick the rows are drawn from a default mapping rather than keeping the values of
    // the last device.
    const ControllerMapping mapping = device ? s->mapping(device->name) : ControllerMapping{};
    for (std::size_t i = 0; i < kFlightAxes.size(); ++i) {
        const AxisMapping& m = mapping.axes[i];
        // Device and axis must both match, or the prompt would also show on other rows, or on
        // another joystick the player has stepped to during the capture.
        const bool isWaiting = s->capture() == ControllerSettingsService::CaptureKind::Assign &&
                               device && s->captureDevice() == device->name &&
                               static_cast<std::size_t>(s->captureAxis()) == i;
        setText(at(axisTexts, i), isWaiting ? std::string("move it")
                                  : m.rawAxis < 0 ? std::string("-")
                                                  : "axis " + std::to_string(m.rawAxis));
        setText(at(invertTexts, i), m.invert ? "Inverted" : "Invert");
        setText(at(deadZoneTexts, i), percent(m.deadZone));
        // Follows the stored value, so the slider moves when another device is shown. Setting it
        // without notifying keeps this refresh from coming back through the dead-zone handlers as
        // if the player had dragged it.
        if (Slider* slider = at(deadZoneSliders, i); slider && slider->value() != m.deadZone)
            slider->setValueWithoutNotify(m.deadZone);
        if (RectTransform* bar = at(axisBars, i)) {
            float value = 0;
            // A stored axis number can be higher than the connected device has axes; the bar then
            // stays empty.
            if (device && m.rawAxis >= 0 && static_cast<std::size_t>(m.rawAxis) < device->axes.size()) {
                // Runs the raw reading through the row's own inversion, dead zone and calibration,
                // so a change to one of them shows in the bar at once.
                JoystickAxisBinding binding{device->name, m.rawAxis, "", 1, m.invert, m.deadZone, m.calibration};
                value = boundAxisValue(binding, device->axes[static_cast<std::size_t>(m.rawAxis)]);
            }
            // The pivot sits on the edge that stays at the centre: the right edge for negative
            // values, so the bar grows to the left. With barHalfWidth 150, a value of −0.5 gives a
            // width of 75 on the left side.
            bar->setPivot({value < 0 ? 1.0f : 0.0f, 0.5f});
            bar->setSizeDelta({std::fabs(value) * barHalfWidth, bar->sizeDelta().y});
        }
    }
    const int chosen = static_cast<int>(s->layout());
    for (std::size_t i = 0; i < layoutButtons.size(); ++i)
        if (UiImage* button = layoutButtons[i].get()) button->color = static_cast<int>(i) == chosen ? chosenColor : normalColor;
}
