#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class PlayerSettings;
class Slider;
class Text;

// A slider of a settings page bound to one stored setting: it shows the
// setting's value whenever the page is shown (and when something else
// changes it, such as "Reset profile" or the mouse wheel), and stores and
// applies what the player sets. The scene's PlayerSettings is found at start.
class SettingSlider : public Component {
public:
    DRONESIM_COMPONENT(SettingSlider)

    // A key of the setting table.
    std::string key;
    // The slider (on this object when not set) and the label of its value.
    Ref<Slider> slider;
    Ref<Text> valueText;
    // Number pattern of the value (see platform/core/number_format.h) and
    // what follows it ("°", " m").
    std::string valuePattern = "0";
    std::string unit;
    // Shown instead of the number for a value of 0 ("no cap"); empty shows 0.
    std::string zeroText;

    void start() override;
    void onEnable() override;
    // The settings screen also opens from the pause panel.
    bool runsWhilePaused() const override { return true; }
    void update() override;
    void onDestroy() override;

private:
    void show();

    Ref<PlayerSettings> m_settings;
    float m_shown = -1;
    // The slider listener's id; -1 before start.
    int m_listener = -1;
};

// A switch of a settings page (a button) bound to one stored 0/1 setting:
// Toggle flips it; the label shows onText or offText.
class SettingToggle : public Component {
public:
    DRONESIM_COMPONENT(SettingToggle)

    std::string key;
    Ref<Text> valueText;
    std::string onText = "On";
    std::string offText = "Off";

    void Toggle();

    void start() override;
    // The settings screen also opens from the pause panel.
    bool runsWhilePaused() const override { return true; }
    void update() override;

private:
    Ref<PlayerSettings> m_settings;
};
