#pragma once
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_ref.h"
#include "platform/core/routine.h"
#include "platform/input/axis_id.h"
#include "platform/math/vector3.h"

// A short introductory camera move: from scene start the camera sits at an
// offset given in a target's axes, slides sideways while looking at the
// target, flies in towards it and removes its object, so that another camera
// of the scene (the follow camera) takes over. Any stick ends the showcase at once.
//
// Phases: placed, waiting 0.25 s, sliding (1 ÷ _movementSpeed seconds),
// zooming (about 0.3 ÷ _movementSpeed seconds), removed. Main thread only.
class ShowoffCamera : public Component {
public:
    DRONESIM_COMPONENT(ShowoffCamera)

    // ---- scene fields, in declared order

    // The object looked at and approached. Without one there is nothing to
    // show: the showcase logs a warning and removes itself.
    Ref<GameObject> _transformToShow;
    // Start position, in world coordinates, built from the target's axes: x
    // along its right, y along its up, z along its forward axis. The
    // target's position is not added, so the camera starts in front of the
    // target only when the target stands at the world origin. The slide
    // goes 2 × x along the target's right axis the other way (to the mirror
    // position for a target at the origin).
    Vector3 _positionInfront;
    // Progress rate of the moves: the slide takes 1 ÷ this seconds. Not above
    // 0, the move never ends by itself (a warning says so) and the showcase
    // holds until a stick moves.
    float _movementSpeed = 0;
    // The filtered stick values of the latest frame: Throttle "Left_Y",
    // Yaw −"Left_X", Pitch −"Right_Y", Roll "Right_X".
    float Pitch = 0;
    float Roll = 0;
    float Yaw = 0;
    float Throttle = 0;

    // ---- engine handlers

    // Starts MoveCameraAround.
    void start() override;
    // Looks at the target, then ends the showcase if any stick is off 0.
    void update() override;

private:
    Routine MoveCameraAround();
    Routine ZoomCameraInside();
    // Null after the showcase has ended for want of a target.
    GameObject* target();
    void endShowcase();

    // Left_Y, Left_X, Right_Y, Right_X, looked up on the first update.
    AxisId m_sticks[4];
};
