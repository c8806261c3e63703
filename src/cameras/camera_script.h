#pragma once
#include <optional>

#include "cameras/player_drone.h"
#include "platform/core/component.h"
#include "platform/core/component_type.h"
#include "platform/core/game_object.h"
#include "platform/core/object_ref.h"
#include "platform/core/routine.h"
#include "platform/input/axis_id.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

// The main camera's controller for the quadcopter: finds the drone to follow
// and shows it from its cockpit (first-person: the camera rides on the
// drone's body) or from outside (chase view: the camera trails the drone at
// a world-space offset, smoothed, with a scroll-wheel zoom). The camera
// object carries the tag "MainCamera", by which each drone finds it; a drone
// reads keyboard keys only while it is this camera's `ourDrone`.
//
// This class only provides the operations; DroneCamera runs them from the
// engine's handlers. Main thread only.
class CameraScript : public DroneFollower {
public:
    DRONESIM_COMPONENT(CameraScript)

    // How near and how far (metres) the scroll zoom may bring the chase
    // view's offset from the drone. The near limit keeps the camera from
    // flying into the drone and out the other side, where its fixed +z
    // heading would look away from it.
    static constexpr float kMinChaseDistance = 1;
    static constexpr float kMaxChaseDistance = 30;

    // ---- scene fields, in declared order

    // First-person view when set, chase view otherwise; a switch takes
    // effect at the next positioning step.
    bool FPS = false;
    // First-person pose in the drone body's local coordinates (Euler degrees).
    Vector3 positionInsideDrone;
    Vector3 rotationInsideDrone;
    // The drone object followed; set in the scene or found at start. Empty
    // (or destroyed) while no drone is followed.
    Ref<GameObject> ourDrone;
    // Chase-view offset from the drone's position, in world axes: it does not
    // turn with the drone.
    Vector3 positionBehindDrone{0, 2, -4};
    // Smoothing time (seconds) of the chase-view position.
    float cameraFollowPositionTime = 0.1f;
    // Velocity carried by the chase-view smoothing between steps.
    Vector3 velocitiCameraFollow;
    // Change of zScrollValue and yScrollValue per unit of scroll.
    float zScrollAmountSensitivity = 1;
    float yScrollAmountSensitivity = -0.5f;
    // Accumulated zoom along world z and y, added to the chase offset.
    float zScrollValue = 0;
    float yScrollValue = 0;

    // ---- operations

    // One positioning step: first-person view if FPS is set, else chase view.
    // First person attaches the camera to the followed drone's body object
    // (the cockpit object of its PlayerDrone) unless the camera already
    // has a parent, and does nothing while no drone is known. Chase view
    // detaches the camera (world pose kept), smooth-damps it towards the
    // drone + positionBehindDrone + (0, yScrollValue, zScrollValue) over the
    // fixed step, and turns it to heading world +z keeping its pitch and roll.
    void FPVTPSCamera();
    // One zoom step from the "Mouse ScrollWheel" axis. The zoomed chase
    // offset stays between kMinChaseDistance and kMaxChaseDistance from the
    // drone: a scroll that would cross a limit stops at it, and one that
    // would lead further out of range from outside it is refused.
    void ScrollMath();
    // The drone search, checking at once and then once per frame until
    // ourDrone is set: the last active PlayerDrone not in playback wins;
    // with only drones in playback one of them is drawn at random. Without
    // any drone it logs a warning, once per search.
    Routine KeepTryingToFindOurDrone();

    GameObject* followedDrone() const override { return ourDrone.get(); }

protected:
    // Set once a search has ended by finding a drone; it never runs again.
    bool isDroneSearchOver() const { return m_isDroneSearchOver; }

private:
    void FPSCameraPositioning();
    void TPSCameraPositioning();
    void FollowDroneMethod();

    bool m_isDroneSearchOver = false;
    bool m_isDroneMissingReported = false;
    bool m_isBodyMissingReported = false;
    // A chase-view rotation found already level: its heading turn gives back
    // its own bits, so while the camera keeps it the turn (two Euler
    // conversions) and the write of the same value are left out.
    std::optional<Quaternion> m_levelRotation;
    NamedAxis m_scrollAxis;
};
