#pragma once
#include <optional>
#include <vector>

#include "platform/core/cached_service.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/quaternion.h"

class DroneMovement;
class GameObject;
class Input;

// Spins the quadcopter's visible blades about their own up axes: at
// idleRotationSpeed while the pilot gives no command, at
// movingRotationSpeed while any command is active, switching at once (no
// spin-up). Scenes use it through DronePropelers, which runs it every frame.
//
// A command counts as active while one of the drone's keys forward,
// downward, downButton, leftward, rightward or upward is held, or while
// Vertical_W, Horizontal_D, Vertical_I or Horizontal_L is not exactly 0.
// backward, rotateLeftward and rotateRightward are not in that list, so
// pitching back or yawing left on the keyboard leaves the blades idle.
class ElisaScript : public Component {
public:
    DRONESIM_COMPONENT(ElisaScript)

    // ---- scene fields and state, in declared order

    // The blade objects to turn.
    std::vector<Ref<GameObject>> elisa;
    // Degrees per second.
    float idleRotationSpeed = 1000;
    float movingRotationSpeed = 2000;
    // Fixed tilt of every blade about its local x axis, in degrees.
    float elisaAngle = 0;
    // Blades at odd indices turn the other way (neighbours counter-rotate).
    bool spinDifference = true;
    // Accumulated spin in degrees; grows without wrapping.
    float currentYRotation = 0;
    // The rate in use, chosen each frame by RotationInputs.
    float rotationSpeed = 1000;
    // The flight model on the same object, found on waking.
    Ref<DroneMovement> droneMovementScript;

    // ---- operations

    // Picks rotationSpeed from the drone's command state; without a drone
    // there is no command and the blades idle.
    void RotationInputs();
    // Advances currentYRotation by frame duration × rotationSpeed and sets
    // each blade's local Euler angles to (elisaAngle, ±currentYRotation, 0).
    void RotationDifferentials();

    void awake() override;

private:
    CachedService<Input> m_input;
    // The blades' turns for the current elisaAngle; made again when it changes.
    std::optional<Quaternion::YawSweep> m_sweep;
};

// The blade spinner as scenes use it: ElisaScript run every rendered frame.
class DronePropelers : public ElisaScript {
public:
    DRONESIM_COMPONENT(DronePropelers)

    void awake() override;
    // RotationInputs, then RotationDifferentials.
    void update() override;
};
