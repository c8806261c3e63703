#pragma once
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/vector2.h"

class DroneMovementScript;
class GameObject;
class RectTransform;

// Two stick diagrams, after all frame updates: a dot in each field at the
// drone's custom-feed values (which mirror the sticks in controller mode),
// ±1 reaching the field's edges. The layout follows the drone's leftHanded:
// left-handed shows roll and pitch on the left, yaw and throttle on the
// right, and the other way round otherwise; the matching axis legend is
// shown and the other hidden. A stick layout chosen in the controller
// settings wins over leftHanded: it moves the physical sticks, not the named
// axes that leftHanded describes (and the recorder reads), so the drone's
// flag stays as the scene set it.
class JoystickMovementDisplayManager : public Component {
public:
    DRONESIM_COMPONENT(JoystickMovementDisplayManager)

    // ---- scene fields and state, in declared order; absent parts are skipped

    Ref<DroneMovementScript> dms;
    // The (x, y) values shown last on each diagram.
    Vector2 Raw_Input_Left_Analog;
    Vector2 Raw_Input_Right_Analog;
    Ref<RectTransform> Left_Analog_Background;
    Ref<RectTransform> Right_Analog_Background;
    Ref<RectTransform> Left_Analog_Dot;
    Ref<RectTransform> Right_Analog_Dot;
    // Legends of the left-handed and the right-handed layout.
    Ref<GameObject> Joystick_Axis_Info_left;
    Ref<GameObject> Joystick_Axis_Info_right;
    // Legend of Mode 1 (pitch and yaw on the left, throttle and roll on the right).
    Ref<GameObject> Joystick_Axis_Info_mode1;
    // Set by the controller settings: 0 = the drone's leftHanded decides,
    // 1 = Mode 1, 2 = Mode 2 (throttle and yaw left: the right-handed legend).
    int stickLayout = 0;

    void lateUpdate() override;
};
