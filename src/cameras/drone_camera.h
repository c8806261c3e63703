#pragma once
#include <optional>

#include "cameras/camera_script.h"
#include "platform/input/key_code.h"
#include "platform/math/vector3.h"

// The follow camera as scenes use it: searches for the drone from start and
// positions itself once per fixed physics step, so it moves in step with the
// drone's body. A key (or a controller button) switches between the
// first-person and the chase view.
class DroneCamera : public CameraScript {
public:
    DRONESIM_COMPONENT(DroneCamera)

    // ---- scene fields

    // Either of these going down in a frame flips FPS; None switches it off.
    // Leaving first-person view this way also gives the chase view back the
    // pitch and roll it had when the key left it, so the horizon does not
    // stay tilted the way the drone was.
    KeyCode switchViewKey = KeyCode::V;
    KeyCode switchViewButton = joystickButton(3);

    // Starts KeepTryingToFindOurDrone.
    void start() override;
    // Resumes a search that a deactivation halted before it found a drone
    // (deactivation ends routines, and start runs only once).
    void onEnable() override;
    // The view switch keys; the switch itself happens at the next fixed step.
    void update() override;
    // FPVTPSCamera, then ScrollMath.
    void fixedUpdate() override;

private:
    void startSearch();

    RoutineHandle m_search;
    bool m_isStarted = false;
    // World Euler angles of the chase view when the key last left it.
    std::optional<Vector3> m_chaseEuler;
    bool m_isChaseTurnPending = false;
};
