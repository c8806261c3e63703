/*
 * Shows which input the drone is flown with and lets a key change it. update() hands over to
 * DrawControllerText(), which writes the label from the drone's flags and only then looks at the
 * key. The drone's flags are the sole record of the choice; this component keeps no copy.
 */
#include "telemetry/input_type_manager.h"

#include "flight/drone_movement_script.h"
#include "platform/core/engine.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"
#include "platform/input/key_code_codec.h"
#include "platform/ui/text.h"

const ComponentType& InputTypeManager::type() {
    using T = InputTypeManager;
    static const ComponentType t = ComponentType::define<T, Component>("InputTypeManager")
                                       .field("description", &T::description)
                                       .field("dms", &T::dms)
                                       .field("controller", &T::controller)
                                       .method("DrawControllerText", &T::DrawControllerText);
    return t;
}

void InputTypeManager::update() {
    if (controller) DrawControllerText();
}

void InputTypeManager::DrawControllerText() {
    DroneMovementScript* drone = dms.get();
    if (!drone || !controller) return;
    constexpr int kFontSize = 60;
    // customFeed is tested first, so it names the label even while joystick_turned_on is set.
    SetTextAndFont(drone->customFeed ? "CustomFeed" : drone->joystick_turned_on ? "Joystick" : "Keyboard", kFontSize);

    const Input* in = engine().service<Input>();
    if (!in || !in->getKeyDown(KeyCode::Alpha0)) return;
    // One press both ends custom feed and flips the joystick flag: with both set, it leads to the
    // keyboard and selection 1.
    drone->customFeed = false;
    drone->joystick_turned_on = !drone->joystick_turned_on;
    drone->inputEditorSelection = drone->joystick_turned_on ? 2 : 1;
}

void InputTypeManager::SetTextAndFont(const std::string& m_text, int m_fontSize) {
    Text* label = controller.get();
    // Tested again because this method is public and can be called without the check in
    // DrawControllerText().
    if (!label) return;
    // Set every frame with the same values: assigned only when they differ.
    if (label->fontSize != m_fontSize) label->fontSize = m_fontSize;
    if (label->text != m_text) label->text = m_text;
}
