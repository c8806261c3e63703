#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/color.h"

class ControllerSettingsService;
class RectTransform;
class Slider;
class Text;
class UiImage;

// The controller page of the settings screen: one connected joystick at a
// time (the previous / next buttons step through every joystick the input
// sees, game controllers included) with, per flight axis in FlightAxis order
// (throttle, yaw, pitch, roll), its raw axis, a live bar of the value the
// flight model gets, Assign, Invert and a dead-zone slider; Calibrate for the
// device, and the stick layout. Every change goes through the
// ControllerSettingsService, which stores and applies it at once; without
// that service (a scene run without it) the page shows and does nothing.
//
// The per-axis lists hold four entries; a shorter list leaves the rest out.
class ControllerSettingsPage : public Component {
public:
    DRONESIM_COMPONENT(ControllerSettingsPage)

    // ---- scene fields; absent parts are skipped
    Ref<Text> deviceText;
    Ref<Text> statusText;
    Ref<Text> calibrateText;
    std::vector<Ref<Text>> axisTexts;
    std::vector<Ref<RectTransform>> axisBars;
    std::vector<Ref<Text>> invertTexts;
    std::vector<Ref<Slider>> deadZoneSliders;
    std::vector<Ref<Text>> deadZoneTexts;
    // The buttons of the layouts Scene, Mode 1, Mode 2: the chosen one takes
    // chosenColor, the others normalColor.
    std::vector<Ref<UiImage>> layoutButtons;
    Color chosenColor{0.2f, 0.55f, 0.9f, 0.95f};
    Color normalColor{0.16f, 0.22f, 0.32f, 0.92f};
    // Pixels of a full bar on one side of its centre.
    float barHalfWidth = 150;

    // ---- state
    int deviceIndex = 0;

    // ---- operations for the page's controls
    void NextDevice();
    void PreviousDevice();
    // By flight axis name ("throttle", "yaw", "pitch", "roll").
    void Assign(std::string axis);
    void Invert(std::string axis);
    // Starts a calibration, or finishes the one running.
    void Calibrate();
    void CancelCapture();
    // 0 the scene's layout, 1 Mode 1, 2 Mode 2.
    void Layout(int mode);
    void DeadZoneThrottle(float value);
    void DeadZoneYaw(float value);
    void DeadZonePitch(float value);
    void DeadZoneRoll(float value);

    // The settings screen also opens from the pause panel.
    bool runsWhilePaused() const override { return true; }
    void update() override;

private:
    ControllerSettingsService* service() const;
    // The name of the joystick shown; empty when none is connected.
    std::string deviceName() const;
    void setDeadZone(int axis, float value);
};
