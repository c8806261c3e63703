/*
 * Connects the drone in the scene with three calculation cycles (motors, drag, rotation) that work
 * on a shared exchange. Player input becomes held flags and analog values, is copied into the
 * exchange, and comes back as forces, drag and rotation that are applied to the Rigidbody. In
 * Threads mode background workers run the cycles; in Lockstep mode the fixed step runs them
 * itself. Both the fixed step and the frame begin by taking the latest results, which overwrites
 * the published fields, so a lasting change has to go in through the inputs or the propeller
 * health factors.
 */
#include "flight/drone_movement_script.h"

#include <algorithm>
#include <string>

#include "flight/flight_members.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/number_format.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"
#include "platform/input/key_code_codec.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/gizmo_drawer.h"

const ComponentType& DroneMovementScript::type() {
    using T = DroneMovementScript;
    // Built once, on the first call. The lambda lets the long field chain and the method
    // registrations share a single static initialiser.
    static const ComponentType t = [] {
        ComponentType d = ComponentType::define<T, Component>("DroneMovementScript");
        d.field("proppelers", &T::proppelers)
            .field("maxSpeed", &T::maxSpeed)
            .field("maxAngularDrag", &T::maxAngularDrag)
            .field("minAngularDrag", &T::minAngularDrag)
            .field("angularDragZeroingTime", &T::angularDragZeroingTime)
            .field("maxThrottleForce", &T::maxThrottleForce)
            .field("maxRollForce", &T::maxRollForce)
            .field("maxPitchForce", &T::maxPitchForce)
            .field("maxRotateForce", &T::maxRotateForce)
            .field("angleLocked", &T::angleLocked)
            .field("angleLimit", &T::angleLimit)
            .field("minDrag", &T::minDrag)
            .field("maxDrag", &T::maxDrag)
            .field("dragValueCurve", &T::dragValueCurve)
            .state("currentThrottle", &T::currentThrottle)
            .field("inputThrottleCurve", &T::inputThrottleCurve)
            .state("currentYawThrottle", &T::currentYawThrottle)
            .field("inputYawThrottleCurve", &T::inputYawThrottleCurve)
            .state("currentPitchThrottle", &T::currentPitchThrottle)
            .field("inputPitchThrottleCurve", &T::inputPitchThrottleCurve)
            .state("currentRollThrottle", &T::currentRollThrottle)
            .field("inputRollThrottleCurve", &T::inputRollThrottleCurve)
            .field("_profileIndex", &T::_profileIndex)
            .field("profiles", &T::profiles)
            .field("inputEditorSelection", &T::inputEditorSelection)
            .field("joystick_turned_on", &T::joystick_turned_on)
            .field("mainCamera", &T::mainCamera)
            .field("droneObject", &T::droneObject)
            .state("velocity", &T::velocity)
            .state("angularVelocity", &T::angularVelocity)
            .field("dronePitchAmplifier", &T::dronePitchAmplifier)
            .field("soundMultiplier", &T::soundMultiplier)
            .field("staticSoundMultiplier", &T::staticSoundMultiplier)
            .field("staticSoundStartPos", &T::staticSoundStartPos)
            .field("angularSoundMultiplier", &T::angularSoundMultiplier)
            .field("rotationSlowDown", &T::rotationSlowDown)
            .field("centerOfMass", &T::centerOfMass)
            .field("centerOfMassRadiusGizmo", &T::centerOfMassRadiusGizmo)
            .field("centerOfMassGizmoColor", &T::centerOfMassGizmoColor)
            .field("leftHanded", &T::leftHanded)
            .field("left_analog_x", &T::left_analog_x)
            .field("left_analog_y", &T::left_analog_y)
            .field("right_analog_x", &T::right_analog_x)
            .field("right_analog_y", &T::right_analog_y)
            .field("downButton", &T::downButton)
            .enumField("left_analog_y_movement", &T::left_analog_y_movement, joystickDrivingAxisNames())
            .enumField("left_analog_x_movement", &T::left_analog_x_movement, joystickDrivingAxisNames())
            .enumField("right_analog_y_movement", &T::right_analog_y_movement, joystickDrivingAxisNames())
            .enumField("right_analog_x_movement", &T::right_analog_x_movement, joystickDrivingAxisNames())
            .state("W", &T::W)
            .state("S", &T::S)
            .state("A", &T::A)
            .state("D", &T::D)
            .state("I", &T::I)
            .state("K", &T::K)
            .state("J", &T::J)
            .state("L", &T::L)
            .field("forward", &T::forward)
            .field("backward", &T::backward)
            .field("rightward", &T::rightward)
            .field("leftward", &T::leftward)
            .field("upward", &T::upward)
            .field("downward", &T::downward)
            .field("rotateRightward", &T::rotateRightward)
            .field("rotateLeftward", &T::rotateLeftward)
            .field("CustomFeed_pitch", &T::CustomFeed_pitch)
            .field("CustomFeed_roll", &T::CustomFeed_roll)
            .field("CustomFeed_yaw", &T::CustomFeed_yaw)
            .field("CustomFeed_throttle", &T::CustomFeed_throttle)
            .field("customFeed", &T::customFeed)
            .state("throttleForce", &T::throttleForce)
            .state("yawThrottleForce", &T::yawThrottleForce)
            .state("pitchThrottleForce", &T::pitchThrottleForce)
            .state("rollThrottleForce", &T::rollThrottleForce)
            .state("rollForce", &T::rollForce)
            .state("proppelerSpeedPercentage", &T::proppelerSpeedPercentage)
            .state("ourDrone", &T::ourDrone)
            .field("droneSound", &T::droneSound)
            .field("droneStaticSound", &T::droneStaticSound)
            .field("droneAngularSound", &T::droneAngularSound)
            .state("Vertical_W", &T::Vertical_W)
            .state("Vertical_S", &T::Vertical_S)
            .state("Horizontal_A", &T::Horizontal_A)
            .state("Horizontal_D", &T::Horizontal_D)
            .state("Vertical_I", &T::Vertical_I)
            .state("Vertical_K", &T::Vertical_K)
            .state("Horizontal_J", &T::Horizontal_J)
            .state("Horizontal_L", &T::Horizontal_L)
            .state("proppelerForces", &T::proppelerForces)
            .state("proppelerForceBasedOnJoystickInput", &T::proppelerForceBasedOnJoystickInput)
            .field("maxPercentageOfForceDrop", &T::maxPercentageOfForceDrop)
            .field("flightRecorderOverride", &T::flightRecorderOverride)
            .state("fixedDeltaTime", &T::fixedDeltaTime)
            .state("deltaTime", &T::deltaTime)
            .state("currentDrag", &T::currentDrag)
            .state("ourDroneTransformRight", &T::ourDroneTransformRight)
            .state("ourDroneTransformForward", &T::ourDroneTransformForward)
            .state("ourDroneTransformUp", &T::ourDroneTransformUp)
            .state("ourDroneRotation", &T::ourDroneRotation);
        d.method("FlipDrone", &T::FlipDrone).method("UpdateValuesFromEditor", &T::UpdateValuesFromEditor);
        return d;
    }();
    return t;
}

// ------------------------------------------------------------------ lifecycle

void DroneMovementScript::awake() {
    ourDrone = gameObject()->getComponent<Rigidbody>();
    if (!ourDrone)
        warnOnce(m_isBodyMissingReported,
                 "DroneMovementScript needs a Rigidbody on its object; without one the drone does not fly.");
    startCameraSearch();
    FindDroneSoundComponent();

    // Health 1 is an unharmed motor. The field, the last-taken copy and the exchange all start
    // equal, so the first takeWorkerResults does not mistake the starting values for a direct
    // write to the field.
    proppelerSpeedPercentage = {1, 1, 1, 1};
    m_takenHealth = proppelerSpeedPercentage;
    for (int i = 0; i < kMotorCount; ++i) m_exchange->setProppelerSpeedPercentage(i, 1);
    proppelerForces = {};
    proppelerForceBasedOnJoystickInput = {};

    if (proppelers.size() != static_cast<std::size_t>(kMotorCount))
        warnOnce(m_isPropellerCountReported,
                 "DroneMovementScript needs exactly 4 proppelers, the scene gives " +
                     std::to_string(proppelers.size()) + "; only the first 4 carry force, a missing one none.");
}

void DroneMovementScript::onEnable() {
    // A search halted by a deactivation before the camera was found would
    // otherwise never run again, and the drone would never read keys.
    startCameraSearch();
    // Lockstep starts no threads, because fixedUpdate runs the three cycles there.
    if (engine().workerMode() == WorkerMode::Threads) startWorkers();
}

void DroneMovementScript::onDisable() { stopWorkers(); }

// The order sets the delay between input and motion. Forces are applied from results taken at the
// top, before this step's input is read, so what Lockstep computes at the bottom moves the body in
// the next step. A Vertical_I written in step 10 is likewise first turned into currentThrottle by
// MovementUpDown in step 11.
void DroneMovementScript::fixedUpdate() {
    takeWorkerResults();
    fixedDeltaTime = time().fixedDeltaTime();
    GetVelocity();
    MovementUpDown();
    PitchingRollingYawing();
    SettingControllerToInputSettings();
    if (engine().workerMode() == WorkerMode::Lockstep) {
        gatherWorkerInputs();
        // Publishing, the three cycles and their results, one lock per worker.
        m_exchange.taken = m_exchange->stepLockstep(m_motorsInputs, m_dragInputs, m_rotationInputs);
        // The results are already in hand, so their version is noted too; the take below then only
        // copies them into the fields instead of fetching them from the exchange again.
        m_exchange.takenVersion = m_exchange->resultsVersion();
        takeWorkerResults();
    } else {
        publishWorkerInputs();
    }
}

void DroneMovementScript::update() {
    takeWorkerResults();
    // A worker leaves its failure text in the exchange, and it is logged from here so that the log
    // entry is made in the frame and carries the drone's object.
    if (auto failure = m_exchange->takeFailure()) log().error(*failure, gameObject());
    deltaTime = time().deltaTime();
    SettingCenterOffMass();
    DragManager();
    DroneSound();
    CameraCorrectPickAndTranslatingInputToWSAD();
    if (engine().workerMode() == WorkerMode::Lockstep) {
        // The warnings still come in this frame, as they would with the copy.
        warnAboutMissingCurves();
        // The next fixed step gathers all inputs anyway, so copying them every frame would be
        // wasted. The flag makes a cycle that is called directly before then publish first,
        // through publishPendingInputs.
        m_isPublishPending = true;
    } else {
        publishWorkerInputs();
    }
}

void DroneMovementScript::drawGizmos(GizmoDrawer& draw) {
    const Transform& t = transform();
    draw.color = centerOfMassGizmoColor;
    // The centre of mass is given along the drone's own axes, so the point is built from its
    // direction vectors: (0, -0.5, 0) lies half a unit below the drone, and stays on its underside
    // when it tilts.
    draw.drawSphere(t.position() + t.forward() * centerOfMass.z + t.right() * centerOfMass.x + t.up() * centerOfMass.y,
                    centerOfMassRadiusGizmo);
    Rigidbody* body = ourDrone.get();
    if (!body) return;

    const Vector3 origin = body->position();
    // Draws a quarter of the vector's length, so a force of 8 gives a ray of 2. Red marks a
    // positive command; green covers negative ones and zero alike.
    auto commandRay = [&](Vector3 rate, float command) {
        draw.color = command > 0 ? Color::red() : Color::green();
        draw.drawRay(origin, rate * 0.25f);
    };
    commandRay(pitchThrottleForce, currentPitchThrottle);
    commandRay(rollThrottleForce, currentRollThrottle);
    commandRay(yawThrottleForce, currentYawThrottle);
    commandRay(throttleForce, currentThrottle);

    const std::size_t count = std::min(proppelers.size(), static_cast<std::size_t>(kMotorCount));
    // The index ties a propeller to its force, so an unset propeller is skipped without shifting
    // the ones after it. The count is capped because the force arrays hold kMotorCount entries,
    // however many propellers the scene lists.
    for (std::size_t i = 0; i < count; ++i) {
        GameObject* propeller = proppelers[i].get();
        if (!propeller) continue;
        const Vector3 from = propeller->transform().position();
        const Vector3 force = proppelerForces[i] * 0.25f;
        draw.color = Color::magenta();
        draw.drawRay(from, force);
        // Nudged forward so it stays visible beside the force ray it continues.
        draw.color = Color::blue();
        draw.drawRay(from + force + t.forward() * 0.01f, t.up() * proppelerForceBasedOnJoystickInput[i] * 0.25f);
    }
}

// ----------------------------------------------------------------- operations

Vector3 DroneMovementScript::eulerAngles() const { return m_euler.of(transform().rotation()); }

// Keeps the pitch, turns the heading half round and clears the roll: (10, 30, 170) becomes (10,
// 210, 0). Only the transform is written here; the body's velocity and spin are not reset.
void DroneMovementScript::FlipDrone() {
    const Vector3 e = transform().eulerAngles();
    transform().setEulerAngles({e.x, e.y + 180.0f, 0.0f});
}

void DroneMovementScript::UpdateValuesFromEditor() {
    // Both ends are checked because the index is signed and editable in the scene, and it is cast
    // to an unsigned size below, where -1 would become a huge number.
    if (_profileIndex < 0 || _profileIndex >= static_cast<int>(profiles.size())) {
        log().warning("DroneMovementScript has no flight profile " + std::to_string(_profileIndex) +
                          " (profiles are 0 to 2); the tuning stays as it is.",
                      gameObject());
        return;
    }
    const Profile& p = profiles[static_cast<std::size_t>(_profileIndex)];
    // Only table entries that have a profile counterpart are copied; the drone's other members
    // keep their values. A new tuning value therefore needs its table entry to name the profile
    // member, or switching profiles leaves it unchanged.
    forEachFlightMember([&](const auto& m) {
        if (m.profile) this->*m.drone = p.*m.profile;
    });
    // From the workers' next cycle on, not the next step's end.
    publishWorkerInputs();
}

// Sets the health to a fixed value instead of multiplying it, so several strikes in a row leave
// 0.4, not 0.16. An index outside the four motors is ignored, and the propeller object is not
// needed because the index alone selects the motor.
void DroneMovementScript::SlowdownThisProppelerSpeed(GameObject* /*propeller*/, int index) {
    if (index < 0 || index >= kMotorCount) return;
    constexpr float kStruckHealth = 0.4f;
    proppelerSpeedPercentage[static_cast<std::size_t>(index)] = kStruckHealth;
    // The last-taken copy is changed together with the field. Otherwise the next take would see a
    // difference and send 0.4 to the exchange a second time, undoing any recovery made in between.
    m_takenHealth[static_cast<std::size_t>(index)] = kStruckHealth;
    m_exchange->setProppelerSpeedPercentage(index, kStruckHealth);
}

// This and the two methods below run a single cycle on the caller's thread. The cycle returns how
// long a worker would sleep afterwards, which has no use here and is dropped.
void DroneMovementScript::MotorsForceLogic() {
    publishPendingInputs();
    m_exchange->runMotorsCycle();
}
void DroneMovementScript::DragManagerCalculation() {
    publishPendingInputs();
    m_exchange->runDragCycle();
}
void DroneMovementScript::RotationCalculation() {
    publishPendingInputs();
    m_exchange->runRotationCycle();
}

void DroneMovementScript::publishPendingInputs() {
    // Gathering clears the flag, so calling all three cycles in a row publishes once, not three
    // times.
    if (m_isPublishPending) publishWorkerInputs();
}

// ------------------------------------------------------------- camera search

void DroneMovementScript::startCameraSearch() {
    // Both awake and onEnable come here, so a search that is still running must not be joined by a
    // second one.
    if (mainCamera || engine().routines().isRunning(m_cameraSearch)) return;
    m_cameraSearch = startRoutine("FindMainCamera", FindMainCamera());
}

Routine DroneMovementScript::FindMainCamera() {
    // The condition is tested again after each wait, so the search also ends when something else
    // assigns the camera in the meantime.
    while (!mainCamera) {
        if (GameObject* tagged = scene().findWithTag("MainCamera")) {
            // A tagged object without a camera script: keep looking, quietly.
            if (auto* camera = tagged->getComponent<DroneFollower>()) mainCamera = camera;
        } else if (!m_isCameraMissingReported) {
            // Once per search, not every frame: the search may go on for long.
            m_isCameraMissingReported = true;
            log().warning("<color=red>Missing main camera! check the tags!</color> -> "
                          "No object is tagged \"MainCamera\".",
                          gameObject());
        }
        // Leaves as soon as the camera is found; going back to the loop condition would first wait
        // for another end of frame.
        if (mainCamera) break;
        co_await Wait::endOfFrame();
    }
}

// ------------------------------------------------------------ fixed-step work

void DroneMovementScript::GetVelocity() {
    Rigidbody* body = ourDrone.get();
    if (!body) return;
    // Metres per second times 3.6 gives km/h, so 10 m/s is stored as 36. Despite its name the
    // field is a speed without direction, as is angularVelocity below.
    velocity = body->velocity().length() * 3.6f;
    angularVelocity = body->angularVelocity().length();
}

void DroneMovementScript::MovementUpDown() {
    // Below 0 (the lower half of a throttle stick) the last throttle holds.
    if (Vertical_I >= 0) {
        // Without a curve the throttle is 0, so no lift is commanded. With a curve value of 0.6
        // and a maxThrottleForce of 10, the force is 6 along the drone's up axis.
        currentThrottle = inputThrottleCurve ? inputThrottleCurve->evaluate(Vertical_I) : 0.0f;
        throttleForce = transform().up() * (currentThrottle * maxThrottleForce);
    }
    Rigidbody* body = ourDrone.get();
    // The throttle above is still worked out under the flight recorder's override, so the
    // published values stay current; only the push on the body is left out.
    if (flightRecorderOverride || !body) return;
    // The smaller of the two counts keeps the loop inside both the propeller list and the fixed
    // array of forces. Each force acts at its propeller's position and not at the centre of mass,
    // so unequal forces also turn the body.
    const std::size_t count = std::min(proppelers.size(), static_cast<std::size_t>(kMotorCount));
    for (std::size_t i = 0; i < count; ++i)
        if (GameObject* propeller = proppelers[i].get())
            body->addForceAtPosition(proppelerForces[i], propeller->transform().position(), ForceMode::Force);
}

void DroneMovementScript::PitchingRollingYawing() {
    const Transform& t = transform();
    // The orientation is recorded before the checks for a body and for the override, so these
    // fields are refreshed in every step, even when nothing is applied.
    ourDroneTransformForward = t.forward();
    ourDroneTransformRight = t.right();
    ourDroneTransformUp = t.up();
    ourDroneRotation = eulerAngles();

    Rigidbody* body = ourDrone.get();
    if (!body) return;
    // While a rotation is commanded the drag goes straight to its maximum; once the command ends
    // it eases down. With a step of 0.02 and an angularDragZeroingTime of 5 the fraction is 0.1,
    // so a drag of 4 heading for 0 becomes 3.6, then 3.24.
    if (rollForce.length() > 0)
        body->angularDrag = maxAngularDrag;
    else
        body->angularDrag = Mathf::lerp(body->angularDrag, minAngularDrag, fixedDeltaTime * angularDragZeroingTime);
    // The angular drag above is still managed under the override; the spin itself is left alone.
    if (flightRecorderOverride) return;
    // The old spin is damped first and the command added afterwards, so the command is not
    // weakened in the step that applies it. It is added directly to the angular velocity, so mass
    // plays no part. With a damping fraction of 0.1, a steady 0.2 settles at a spin of 2, leaving
    // angular drag aside.
    const Vector3 damped = Vector3::lerp(body->angularVelocity(), Vector3::zero(), fixedDeltaTime * rotationSlowDown);
    body->setAngularVelocity(damped + rollForce);
}

// ---------------------------------------------------------------- frame work

void DroneMovementScript::SettingCenterOffMass() {
    // Written every frame, so a changed centerOfMass takes effect without a restart.
    if (Rigidbody* body = ourDrone.get()) body->centerOfMass = centerOfMass;
}

void DroneMovementScript::DragManager() {
    // currentDrag comes from the drag cycle through takeWorkerResults, so update must take the
    // results before calling this.
    if (Rigidbody* body = ourDrone.get()) body->drag = currentDrag;
}

// ------------------------------------------------------------- input mapping

namespace {

// Unlike a comparison with `!= 0`, this is false for NaN, so a NaN feed sets no held flag.
bool isNonZero(float v) { return v < 0 || v > 0; }

}  // namespace

// How a stick row reads a flight axis: +1 keeps the stick's sign, -1 flips it.
// The right sticks' pitch is flipped on both axes, their throttle only on the
// vertical one (a stick pushed away reads negative there).
float DroneMovementScript::stickSign(StickRow row, JoystickDrivingAxis axis) {
    if (axis == JoystickDrivingAxis::pitch) return row == StickRow::Left ? 1.0f : -1.0f;
    if (axis == JoystickDrivingAxis::throttle) return row == StickRow::RightVertical ? -1.0f : 1.0f;
    return 1.0f;
}

Input* DroneMovementScript::input() const { return m_input.get(engine()); }

void DroneMovementScript::CameraCorrectPickAndTranslatingInputToWSAD() {
    if (customFeed) return;
    // In a scene with several drones only the followed one reads keys.
    if (!mainCamera || mainCamera->followedDrone() != gameObject()) return;
    Input* in = input();
    if (!in) return;
    // Key mode sets only the held flags here. The fixed step then eases the analog values towards
    // them, which keeps the easing tied to the physics step and not to the frame rate.
    if (!joystick_turned_on) {
        W = in->getKey(forward);
        S = in->getKey(backward);
        A = in->getKey(leftward);
        D = in->getKey(rightward);
        I = in->getKey(upward);
        J = in->getKey(rotateLeftward);
        K = in->getKey(downward);
        L = in->getKey(rotateRightward);
        return;
    }
    // All four sticks are read in this fixed order. If two of them are set to drive the same
    // flight axis, the later one overwrites the earlier one's flags; the fixed step's movement
    // calls use the same order, so flags and values follow the same stick.
    Left_Analog_Y_Translation();
    Left_Analog_X_Translation();
    Right_Analog_Y_Translation();
    Right_Analog_X_Translation();
}

void DroneMovementScript::Left_Analog_Y_Translation() {
    translateStick(StickRow::Left, left_analog_y_movement, left_analog_y);
}
void DroneMovementScript::Left_Analog_X_Translation() {
    translateStick(StickRow::Left, left_analog_x_movement, left_analog_x);
}
void DroneMovementScript::Right_Analog_Y_Translation() {
    translateStick(StickRow::RightVertical, right_analog_y_movement, right_analog_y);
}
void DroneMovementScript::Right_Analog_X_Translation() {
    translateStick(StickRow::RightHorizontal, right_analog_x_movement, right_analog_x);
}

void DroneMovementScript::translateStick(StickRow row, JoystickDrivingAxis axis, const std::string& axisName) {
    if (axis == JoystickDrivingAxis::none) return;
    Input* in = input();
    if (!in) return;
    const float v = stickSign(row, axis) * in->getAxisRaw(axisName);
    switch (axis) {
        case JoystickDrivingAxis::pitch: W = v > 0; S = v < 0; break;
        case JoystickDrivingAxis::roll: D = v > 0; A = v < 0; break;
        case JoystickDrivingAxis::throttle: I = v > 0; K = v < 0; break;
        case JoystickDrivingAxis::yaw: L = v > 0; J = v < 0; break;
        case JoystickDrivingAxis::none: break;
    }
}

// Exactly one source fills the analog values in a step, and the custom feed wins over the joystick
// when both are switched on.
void DroneMovementScript::SettingControllerToInputSettings() {
    if (customFeed)
        CustomInputFeed();
    else if (joystick_turned_on)
        Joystick_Input_Sensitivity_Calculation();
    else
        Input_Mobile_Sensitvity_Calculation();
}

void DroneMovementScript::CustomInputFeed() {
    // Both halves of a pair get the same signed value, as in moveStick, whereas key mode eases
    // each half separately. For a pitch feed of 0.4 both are 0.4.
    Vertical_W = Vertical_S = CustomFeed_pitch;
    W = CustomFeed_pitch > 0;
    S = isNonZero(CustomFeed_pitch);
    Horizontal_A = Horizontal_D = CustomFeed_roll;
    A = isNonZero(CustomFeed_roll);
    D = CustomFeed_roll > 0;
    Vertical_I = Vertical_K = CustomFeed_throttle;
    I = CustomFeed_throttle > 0;
    K = isNonZero(CustomFeed_throttle);
    // A positive feed yaws left.
    Horizontal_J = Horizontal_L = -CustomFeed_yaw;
    J = isNonZero(CustomFeed_yaw);
    L = CustomFeed_yaw < 0;
}

void DroneMovementScript::Joystick_Input_Sensitivity_Calculation() {
    Left_Analog_Y_Movement();
    Left_Analog_X_Movement();
    Right_Analog_Y_Movement();
    Right_Analog_X_Movement();
}

void DroneMovementScript::Left_Analog_Y_Movement() { moveStick(StickRow::Left, left_analog_y_movement, left_analog_y); }
void DroneMovementScript::Left_Analog_X_Movement() { moveStick(StickRow::Left, left_analog_x_movement, left_analog_x); }
void DroneMovementScript::Right_Analog_Y_Movement() {
    moveStick(StickRow::RightVertical, right_analog_y_movement, right_analog_y);
}
void DroneMovementScript::Right_Analog_X_Movement() {
    moveStick(StickRow::RightHorizontal, right_analog_x_movement, right_analog_x);
}

void DroneMovementScript::moveStick(StickRow row, JoystickDrivingAxis axis, const std::string& axisName) {
    if (axis == JoystickDrivingAxis::none) return;
    Input* in = input();
    if (!in) return;
    // The custom-feed fields always mirror the sticks, for the stick panel.
    const float v = stickSign(row, axis) * in->getAxis(axisName);
    // Each flight axis fills both halves of its pair with the same signed value. A throttle of
    // -0.8 therefore puts -0.8 into Vertical_I as well, and MovementUpDown reads that as holding
    // the last throttle.
    switch (axis) {
        case JoystickDrivingAxis::pitch: Vertical_W = Vertical_S = CustomFeed_pitch = v; break;
        case JoystickDrivingAxis::roll: Horizontal_D = Horizontal_A = CustomFeed_roll = v; break;
        case JoystickDrivingAxis::throttle: Vertical_I = Vertical_K = CustomFeed_throttle = v; break;
        case JoystickDrivingAxis::yaw: Horizontal_J = Horizontal_L = CustomFeed_yaw = v; break;
        case JoystickDrivingAxis::none: break;
    }
}

void DroneMovementScript::Input_Mobile_Sensitvity_Calculation() {
    // Unclamped on purpose: steps over 0.1 s overshoot the target. Past 0.2 s
    // each step would overshoot further than the last until the values (and
    // the forces made from them) run away to infinity, so the fraction stops at 2.
    const float t = std::min(fixedDeltaTime * 10.0f, 2.0f);
    // Moves a value part of the way to its target while the key is held, and back towards 0 once
    // it is released. At a step of 0.02 the fraction is 0.2, so a held W goes 0.2, 0.36, 0.488. At
    // the limit of 2 it swings between 0 and 2 without growing.
    auto ease = [t](float& value, bool isHeld, float target) { value += ((isHeld ? target : 0.0f) - value) * t; };
    ease(Vertical_W, W, 1);
    // The second key of a pair aims at the opposite sign, so its value carries its own direction.
    // Each key has its own value, so two opposing keys can be held and eased at once.
    ease(Vertical_S, S, -1);
    ease(Horizontal_A, A, -1);
    ease(Horizontal_D, D, 1);
    ease(Vertical_I, I, 1);
    ease(Vertical_K, K, -1);
    ease(Horizontal_J, J, 1);
    ease(Horizontal_L, L, -1);
}

// ------------------------------------------------------------------- workers

void DroneMovementScript::startWorkers() {
    // Inputs still waiting from a Lockstep frame go out before the first worker starts, so its
    // first cycle does not work on older ones.
    publishPendingInputs();
    // The workers share ownership of the exchange, so it stays alive for as long as one of them
    // may still use it.
    std::shared_ptr<FlightExchange> exchange = m_exchange.exchange;
    // stopWorkers leaves its stop request standing in the exchange. It has to be cleared before
    // the launches, or the new workers would start under the old request.
    exchange->clearStopRequest();
    // Runs on the failing worker's thread, so it only stores the text; update fetches and logs it.
    auto failure = [exchange](std::string text) { exchange->reportFailure(std::move(text)); };
    // The three workers differ only in name and cycle. A cycle returns the milliseconds to sleep
    // before the next one, so each sets its own pace.
    auto launch = [&](WorkerHandle& handle, const char* name, int (FlightExchange::*cycle)()) {
        auto worker = std::make_unique<BackgroundWorker>();
        worker->setFailureHandler(failure);
        // The body holds the exchange, never the component.
        worker->start(name, [exchange, cycle](BackgroundWorker&) { exchange->sleepMs(((*exchange).*cycle)()); });
        // Every start uses a new worker, and storing it replaces the stopped one left in the
        // handle by the last stopWorkers.
        handle.reset(std::move(worker));
    };
    launch(motorsFullSpeedRecovery, "MotorsForceLogic", &FlightExchange::runMotorsCycle);
    launch(dragManagerCalculation, "DragManagerCalculation", &FlightExchange::runDragCycle);
    launch(rotationCalculation, "RotationCalculation", &FlightExchange::runRotationCycle);
}

void DroneMovementScript::stopWorkers() {
    // Wakes sleeping workers first, so each stop waits for one short cycle
    // at most instead of a whole period.
    m_exchange->requestStop();
    // A handle is empty if no worker was ever launched, as in Lockstep mode, so each is checked. A
    // stopped worker stays in its handle until the next launch.
    for (WorkerHandle* handle : {&motorsFullSpeedRecovery, &dragManagerCalculation, &rotationCalculation})
        if (*handle) (*handle)->stop();
}

void DroneMovementScript::takeWorkerResults() {
    // A health factor written straight into the field since the last take is
    // handed to the motor worker before it could be overwritten.
    for (int i = 0; i < kMotorCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // An exact comparison works here because m_takenHealth is a plain copy of the field from
        // the last take; any difference means that something wrote to the field since.
        if (proppelerSpeedPercentage[k] != m_takenHealth[k])
            m_exchange->setProppelerSpeedPercentage(i, proppelerSpeedPercentage[k]);
    }
    // The version is read before the results. If a cycle finishes in between, newer results are
    // stored under the older number and are simply fetched again next time; in the reverse order
    // that update could be marked as taken without having been copied.
    const std::uint64_t version = m_exchange->resultsVersion();
    if (m_exchange.takenVersion != version) {
        m_exchange.taken = m_exchange->results();
        m_exchange.takenVersion = version;
    }
    // Copied whatever the version: a published field written directly since
    // is overwritten, as it always was.
    const FlightExchange::Results& r = m_exchange.taken;
    proppelerForces = r.motors.proppelerForces;
    proppelerForceBasedOnJoystickInput = r.motors.proppelerForceBasedOnJoystickInput;
    proppelerSpeedPercentage = r.proppelerSpeedPercentage;
    // Must stay equal to the field set above, or the next call would send the worker's own health
    // values back to it as if they were a direct write.
    m_takenHealth = r.proppelerSpeedPercentage;
    currentDrag = r.currentDrag;
    currentYawThrottle = r.rotation.currentYawThrottle;
    currentPitchThrottle = r.rotation.currentPitchThrottle;
    currentRollThrottle = r.rotation.currentRollThrottle;
    yawThrottleForce = r.rotation.yawThrottleForce;
    pitchThrottleForce = r.rotation.pitchThrottleForce;
    rollThrottleForce = r.rotation.rollThrottleForce;
    rollForce = r.rotation.rollForce;
}

void DroneMovementScript::gatherWorkerInputs() {
    // Cleared here and not in the publishing method, because the Lockstep step gathers without
    // calling publishWorkerInputs.
    m_isPublishPending = false;
    warnAboutMissingCurves();

    // One table decides which members go to which worker, and an entry can feed several of them.
    // The entry is part of the argument's type, so `if constexpr` drops the copies for workers it
    // does not name. The drone's fields are read without a lock, so this must run on the thread
    // that writes them.
    forEachFlightMemberAt([&](auto at) {
        constexpr auto m = decltype(at)::entry;
        if constexpr (m.motors != nullptr) m_motorsInputs.*m.motors = this->*m.drone;
        if constexpr (m.drag != nullptr) m_dragInputs.*m.drag = this->*m.drone;
        if constexpr (m.rotation != nullptr) m_rotationInputs.*m.rotation = this->*m.drone;
    });
}

// All three input sets come from one gather but are handed over one after another, so a running
// worker may start a cycle on new motor inputs while the drag inputs are still the previous ones.
void DroneMovementScript::publishWorkerInputs() {
    gatherWorkerInputs();
    m_exchange->publishMotors(m_motorsInputs);
    m_exchange->publishDrag(m_dragInputs);
    m_exchange->publishRotation(m_rotationInputs);
}

// The caller owns the flag: clearing it allows the warning again, and leaving it set silences it
// for good.
void DroneMovementScript::warnOnce(bool& isWarned, const std::string& text) {
    if (isWarned) return;
    isWarned = true;
    log().warning(text, gameObject());
}

void DroneMovementScript::warnAboutMissingCurves() {
    // Each warning comes once while its cause lasts and again if it returns
    // (a later profile without the curve).
    if (dragValueCurve)
        m_isDragCurveMissingReported = false;
    else if (!m_isDragCurveMissingReported)
        warnOnce(m_isDragCurveMissingReported,
                 "DroneMovementScript has no dragValueCurve; the linear drag stays at minDrag.");
    if (inputThrottleCurve)
        m_isThrottleCurveMissingReported = false;
    else if (!m_isThrottleCurveMissingReported)
        warnOnce(m_isThrottleCurveMissingReported,
                 "DroneMovementScript has no inputThrottleCurve; the throttle lifts nothing.");
    // Written as `> 0` so that zero, negative values and NaN all count as unusable. The flag is
    // tested before warnOnce so that the text is not built again on every call.
    if (maxSpeed > 0)
        m_isMaxSpeedReported = false;
    else if (!m_isMaxSpeedReported)
        warnOnce(m_isMaxSpeedReported, "DroneMovementScript has maxSpeed " + formatFloat(maxSpeed) +
                                           "; the drag curve is read at 0, as for a drone at rest.");

    // Key mode does not ask for the three stick curves. Clearing the flag there means that
    // switching back to sticks with a curve still missing warns again.
    const bool isStickMode = customFeed || joystick_turned_on;
    if (!isStickMode || (inputYawThrottleCurve && inputPitchThrottleCurve && inputRollThrottleCurve)) {
        m_isStickCurveMissingReported = false;
        return;
    }
    // One flag covers all three curves, so a second curve that goes missing while the first is
    // still absent brings no new warning.
    if (m_isStickCurveMissingReported) return;
    std::string missing;
    // Collects every missing curve into one message. With yaw and roll absent it reads
    // "inputYawThrottleCurve, inputRollThrottleCurve", the comma being added only once there is a
    // name before it.
    for (auto [curve, name] : {std::pair{&inputYawThrottleCurve, "inputYawThrottleCurve"},
                               std::pair{&inputPitchThrottleCurve, "inputPitchThrottleCurve"},
                               std::pair{&inputRollThrottleCurve, "inputRollThrottleCurve"}})
        if (!*curve) missing += (missing.empty() ? "" : ", ") + std::string(name);
    warnOnce(m_isStickCurveMissingReported,
             "DroneMovementScript has no " + missing + "; those stick axes command no rotation.");
}
