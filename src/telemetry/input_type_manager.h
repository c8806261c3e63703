#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class DroneMovementScript;
class Text;

// The input-device label and its key, each frame: the label names the
// drone's input kind ("CustomFeed", "Joystick" or "Keyboard"); the digit
// key 0 of the main row ends custom feed and toggles between keyboard and
// controller, recording the choice in inputEditorSelection (1 keyboard,
// 2 controller). The label shows the new kind from the next frame.
class InputTypeManager : public Component {
public:
    DRONESIM_COMPONENT(InputTypeManager)

    // ---- scene fields, in declared order

    std::string description = "Shows the drone's input kind; the key 0 switches between keyboard and controller.";
    Ref<DroneMovementScript> dms;
    // Nothing happens (no label, no key) while it is unset, nor without dms.
    Ref<Text> controller;

    // The label (font size 60), then the key.
    void DrawControllerText();
    // Sets the label's font size, then its text.
    void SetTextAndFont(const std::string& m_text, int m_fontSize);

    void update() override;
};
