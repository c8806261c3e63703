#include "cameras/drone_camera.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"
#include "platform/input/key_code_codec.h"

const ComponentType& DroneCamera::type() {
    static const ComponentType t = ComponentType::define<DroneCamera, CameraScript>("DroneCamera")
                                       .field("switchViewKey", &DroneCamera::switchViewKey)
                                       .field("switchViewButton", &DroneCamera::switchViewButton);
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

void DroneCamera::update() {
    const Input* in = engine().service<Input>();
    if (!in || !(in->getKeyDown(switchViewKey) || in->getKeyDown(switchViewButton))) return;
    if (FPS) {
        FPS = false;
        m_isChaseTurnPending = m_chaseEuler.has_value();
    } else {
        // Still riding on the drone when the switch back has not been
        // positioned yet: the chase view's angles saved before stay.
        if (!m_isChaseTurnPending) m_chaseEuler = transform().eulerAngles();
        m_isChaseTurnPending = false;
        FPS = true;
    }
    // Velocity left over from the view before would jerk the smoothing.
    velocitiCameraFollow = Vector3::zero();
}

void DroneCamera::fixedUpdate() {
    FPVTPSCamera();
    if (m_isChaseTurnPending && !FPS) {
        m_isChaseTurnPending = false;
        transform().setEulerAngles({m_chaseEuler->x, 0, m_chaseEuler->z});
    }
    ScrollMath();
}

void DroneCamera::startSearch() { m_search = startRoutine("KeepTryingToFindOurDrone", KeepTryingToFindOurDrone()); }
