#include "cameras/drone_camera.h"

#include "platform/core/engine.h"
#include "platform/scenes/field_codec.h"

const ComponentType& DroneCamera::type() {
    static const ComponentType t = ComponentType::define<DroneCamera, CameraScript>("DroneCamera");
    return t;
}

void DroneCamera::start() {
    m_isStarted = true;
    startSearch();
}

void DroneCamera::onEnable() {
    // A search that ended by finding its drone stays ended, even after that
    // drone is destroyed.
    if (m_isStarted && !isDroneSearchOver() && !engine().routines().isRunning(m_search)) startSearch();
}

void DroneCamera::fixedUpdate() {
    FPVTPSCamera();
    ScrollMath();
}

void DroneCamera::startSearch() { m_search = startRoutine("KeepTryingToFindOurDrone", KeepTryingToFindOurDrone()); }
