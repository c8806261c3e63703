/*
 * Places two stick dots and picks one of three axis legends from the drone's control values.
 * lateUpdate() settles the layout, switches the legends to match, sorts the four CustomFeed values
 * into a left and a right pair, and hands each pair to placeDot(). Without a drone it returns
 * before touching anything, so the display stays as it was.
 */
#include "telemetry/joystick_movement_display_manager.h"

#include "flight/drone_movement_script.h"
#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/rect_transform.h"

const ComponentType& JoystickMovementDisplayManager::type() {
    using T = JoystickMovementDisplayManager;
    static const ComponentType t = ComponentType::define<T, Component>("JoystickMovementDisplayManager")
                                       .field("dms", &T::dms)
                                       .field("Raw_Input_Left_Analog", &T::Raw_Input_Left_Analog)
                                       .field("Raw_Input_Right_Analog", &T::Raw_Input_Right_Analog)
                                       .field("Left_Analog_Background", &T::Left_Analog_Background)
                                       .field("Right_Analog_Background", &T::Right_Analog_Background)
                                       .field("Left_Analog_Dot", &T::Left_Analog_Dot)
                                       .field("Right_Analog_Dot", &T::Right_Analog_Dot)
                                       .field("Joystick_Axis_Info_left", &T::Joystick_Axis_Info_left)
                                       .field("Joystick_Axis_Info_right", &T::Joystick_Axis_Info_right)
                                       .field("Joystick_Axis_Info_mode1", &T::Joystick_Axis_Info_mode1)
                                       .field("stickLayout", &T::stickLayout);
    return t;
}

namespace {

void placeDot(const Ref<RectTransform>& background, const Ref<RectTransform>& dot, Vector2 value) {
    const RectTransform* field = background.get();
    RectTransform* marker = dot.get();
    if (!field || !marker) return;
    // Half the field's size is the reach from its centre, so the dot is expected to be anchored
    // there: in a field 200 wide, x = 0.5 gives an offset of 50. Nothing is clamped here, so a
    // value beyond ±1 puts the dot outside the field.
    const Rect r = field->rect();
    marker->setAnchoredPosition({r.width * value.x * 0.5f, value.y * r.height * 0.5f});
}

void setShown(const Ref<GameObject>& legend, bool isShown) {
    if (GameObject* o = legend.get()) o->setActive(isShown);
}

}  // namespace

void JoystickMovementDisplayManager::lateUpdate() {
    const DroneMovementScript* drone = dms.get();
    if (!drone) return;
    const bool isMode1 = stickLayout == 1;
    // leftHanded counts only while stickLayout is 0, so layout 2 gives the right-handed
    // arrangement even when the drone's flag is set.
    const bool isLeftHanded = stickLayout == 0 && drone->leftHanded;
    // isMode1 and isLeftHanded cannot both be true, since they need different stickLayout values,
    // so these three calls ask for exactly one visible legend.
    setShown(Joystick_Axis_Info_left, isLeftHanded);
    setShown(Joystick_Axis_Info_right, !isLeftHanded && !isMode1);
    setShown(Joystick_Axis_Info_mode1, isMode1);
    const Vector2 rollPitch{drone->CustomFeed_roll, drone->CustomFeed_pitch};
    const Vector2 yawThrottle{drone->CustomFeed_yaw, drone->CustomFeed_throttle};
    // Compared with the right-handed layout, pitch and throttle trade sides while yaw and roll
    // stay where they are.
    if (isMode1) {
        Raw_Input_Left_Analog = {drone->CustomFeed_yaw, drone->CustomFeed_pitch};
        Raw_Input_Right_Analog = {drone->CustomFeed_roll, drone->CustomFeed_throttle};
    } else {
        Raw_Input_Left_Analog = isLeftHanded ? rollPitch : yawThrottle;
        Raw_Input_Right_Analog = isLeftHanded ? yawThrottle : rollPitch;
    }
    placeDot(Left_Analog_Background, Left_Analog_Dot, Raw_Input_Left_Analog);
    placeDot(Right_Analog_Background, Right_Analog_Dot, Raw_Input_Right_Analog);
}
