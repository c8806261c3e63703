#pragma once
#include "cameras/camera_script.h"

// The follow camera as scenes use it: searches for the drone from start and
// positions itself once per fixed physics step, so it moves in step with the
// drone's body.
class DroneCamera : public CameraScript {
public:
    DRONESIM_COMPONENT(DroneCamera)

    // Starts KeepTryingToFindOurDrone.
    void start() override;
    // Resumes a search that a deactivation halted before it found a drone
    // (deactivation ends routines, and start runs only once).
    void onEnable() override;
    // FPVTPSCamera, then ScrollMath.
    void fixedUpdate() override;

private:
    void startSearch();

    RoutineHandle m_search;
    bool m_isStarted = false;
};
