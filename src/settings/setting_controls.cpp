/*
 * Binds sliders and switches to entries of PlayerSettings by key. Each control looks the settings
 * object up in start(); input goes out through set() and the display is read back through value(),
 * so a control shows what the settings hold rather than what was asked for. The slider control
 * listens for value changes and also polls in update() for changes made elsewhere, while the
 * switch only polls and is flipped through its registered Toggle method.
 */
#include "settings/setting_controls.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/number_format.h"
#include "platform/core/scene.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "settings/player_settings.h"
#include "settings/setting_table.h"

const ComponentType& SettingSlider::type() {
    using T = SettingSlider;
    static const ComponentType t = ComponentType::define<T, Component>("SettingSlider")
                                       .field("key", &T::key)
                                       .field("slider", &T::slider)
                                       .field("valueText", &T::valueText)
                                       .field("valuePattern", &T::valuePattern)
                                       .field("unit", &T::unit)
                                       .field("zeroText", &T::zeroText);
    return t;
}

const ComponentType& SettingToggle::type() {
    using T = SettingToggle;
    static const ComponentType t = ComponentType::define<T, Component>("SettingToggle")
                                       .field("key", &T::key)
                                       .field("valueText", &T::valueText)
                                       .field("onText", &T::onText)
                                       .field("offText", &T::offText)
                                       .method("Toggle", &T::Toggle);
    return t;
}

namespace {

// Problems are logged, not fatal: an unknown key still returns the settings object, and a missing
// PlayerSettings returns an empty reference, which the controls test before each use.
Ref<PlayerSettings> findSettings(Component& control, const std::string& key) {
    if (!findSetting(key))
        control.log().warning("No setting '" + key + "' for the control on " + control.gameObject()->path(),
                              control.gameObject());
    PlayerSettings* settings = control.scene().findObjectOfType<PlayerSettings>(true);
    if (!settings)
        control.log().warning("The settings control on " + control.gameObject()->path() +
                                  " finds no PlayerSettings in the scene; it does nothing.",
                              control.gameObject());
    return Ref<PlayerSettings>(settings);
}

}  // namespace

// ------------------------------------------------------------------ slider

void SettingSlider::start() {
    if (!slider) slider = gameObject()->getComponent<Slider>();
    m_settings = findSettings(*this, key);
    if (Slider* s = slider.get()) {
        // The range is set before the listener is attached, so adjusting the limits cannot write a
        // value to the settings through this control.
        if (const SettingDefinition* definition = findSetting(key)) {
            s->minValue = definition->minValue;
            s->maxValue = definition->maxValue;
            s->wholeNumbers = definition->isWhole;
        }
        // The lambda holds a bare this, so the listener has to be gone before the component is;
        // onDestroy() removes it by the id kept here.
        m_listener = s->onValueChanged.addListener([this](float value) {
            if (PlayerSettings* settings = m_settings.get()) settings->set(key, value);
            show();
        });
    }
    show();
}

void SettingSlider::onEnable() {
    // Before start() there is no binding to show, and start() ends with its own show(). A control
    // without a slider also stays at -1 and relies on update() instead.
    if (m_listener >= 0) show();
}

void SettingSlider::onDestroy() {
    // The slider may live on without this binding (it may sit on another object).
    if (Slider* s = slider.get(); s && m_listener >= 0) s->onValueChanged.removeListener(m_listener);
    m_listener = -1;
}

void SettingSlider::update() {
    // An exact float comparison is enough, because m_shown is a copy of what value() returned
    // earlier.
    if (PlayerSettings* settings = m_settings.get(); settings && settings->value(key) != m_shown) show();
}

void SettingSlider::show() {
    PlayerSettings* settings = m_settings.get();
    if (!settings) return;
    m_shown = settings->value(key);
    // A notifying call would run the listener, which calls set() and then show() again.
    if (Slider* s = slider.get()) s->setValueWithoutNotify(m_shown);
    // zeroText replaces the unit as well as the number, so a value of 0 can read as plain words.
    if (Text* label = valueText.get())
        label->text = m_shown == 0 && !zeroText.empty() ? zeroText : formatPattern(m_shown, valuePattern) + unit;
}

// ------------------------------------------------------------------ toggle

void SettingToggle::start() { m_settings = findSettings(*this, key); }

void SettingToggle::Toggle() {
    // A value above 0 counts as on, and the result is exactly 0 or 1.
    if (PlayerSettings* settings = m_settings.get()) settings->set(key, settings->value(key) > 0 ? 0.0f : 1.0f);
}

void SettingToggle::update() {
    PlayerSettings* settings = m_settings.get();
    Text* label = valueText.get();
    if (!settings || !label) return;
    const std::string& shown = settings->value(key) > 0 ? onText : offText;
    // This runs every update, so the text is assigned only when it differs.
    if (label->text != shown) label->text = shown;
}
