#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class DroneMovementScript;
class Text;

// The flight-profile label and its keys, each frame while both references
// are set: the label names the drone's _profileIndex (0 "Advanced",
// 1 "Intermediate", 2 "Beginner"; another index leaves the label as it
// was). The digit keys 1, 2 and 3 of the main row select profile 0, 1 or 2
// and copy it into the drone (UpdateValuesFromEditor); when several go down
// in one frame the lowest wins.
class ProfileModManager : public Component {
public:
    DRONESIM_COMPONENT(ProfileModManager)

    // ---- scene fields, in declared order

    std::string description = "Shows the drone's flight profile; the keys 1, 2 and 3 select one.";
    Ref<DroneMovementScript> dms;
    Ref<Text> profileType;

    // The label (font size 60), then the keys.
    void DrawProfileText();
    // Sets the label's font size, then its text.
    void SetTextAndFont(const std::string& m_text, int m_fontSize);

    void update() override;
};
