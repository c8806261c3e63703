#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cameras/player_drone.h"
#include "flight/euler_reading.h"
#include "flight/flight_exchange.h"
#include "flight/force_workers.h"
#include "flight/joystick_driving_axis.h"
#include "flight/profile.h"
#include "platform/core/background_worker.h"
#include "platform/core/cached_service.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/response_curve.h"
#include "platform/core/routine.h"
#include "platform/input/key_code.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

class AudioSource;
class GameObject;
class Input;
class Rigidbody;

// A background worker, or none. Copies start with none: a copied drone (a
// template instance) creates workers of its own when it is enabled.
class WorkerHandle {
public:
    WorkerHandle() = default;
    WorkerHandle(const WorkerHandle&) {}
    WorkerHandle& operator=(const WorkerHandle&) = delete;

    BackgroundWorker* get() const { return m_worker.get(); }
    BackgroundWorker* operator->() const { return m_worker.get(); }
    explicit operator bool() const { return m_worker != nullptr; }
    void reset(std::unique_ptr<BackgroundWorker> worker = nullptr) { m_worker = std::move(worker); }

private:
    std::unique_ptr<BackgroundWorker> m_worker;
};

// The quadcopter's flight model. It sits next to the drone's rigid body and
// turns the pilot's conditioned stick values into one lifting force per
// propeller (applied at the propeller), a rotation-rate increment added
// straight to the angular velocity each physics step, and the body's linear
// and angular drag. Three background workers turn the latest inputs into
// propeller forces, linear drag and the rate increment; the main thread
// samples the body, applies what they published and conditions the inputs.
//
// Threads: every public field and operation belongs to the main thread. The
// workers never see the component: the main thread publishes their inputs
// at the end of each fixed step and each frame, and copies what they
// published into the fields below at the start of each fixed step and frame
// (and, in lockstep runs, right after their cycles). Fields a worker
// publishes are overwritten then, so other components only read them.
//
// Lockstep (WorkerMode::Lockstep: tests, headless runs, benchmarks): at the
// end of every fixed step, after the input conditioning, one cycle each of
// MotorsForceLogic, DragManagerCalculation and RotationCalculation runs on
// the main thread in that order; the next fixed step applies their results.
// Nothing runs a cycle between a frame and the next fixed step, which
// publishes every input anew, so a frame's inputs are published only when a
// cycle is asked for before that step.
//
// Motor index order of every per-motor array: front-left, front-right,
// rear-right, rear-left. The scene gives exactly four propellers.
class DroneMovementScript : public PlayerDrone {
public:
    DRONESIM_COMPONENT(DroneMovementScript)

    // ---- scene fields and published state; the field table lists them in this order

    // The four propellers; forces act at their world positions.
    std::vector<Ref<GameObject>> proppelers;
    // Speed (km/h) at which the drag curve's argument reaches 1.
    float maxSpeed = 0;
    float maxAngularDrag = 0;
    float minAngularDrag = 0;
    // Per step the angular drag eases to minAngularDrag by step × this (clamped to 0..1).
    float angularDragZeroingTime = 0;
    // Lift per propeller at a throttle curve output of 1.
    float maxThrottleForce = 0;
    // Roll rate gain; in keyboard mode also the pitch rate gain.
    float maxRollForce = 0;
    // Pitch rate gain in controller and custom-feed modes.
    float maxPitchForce = 0;
    float maxRotateForce = 0;
    // Controller and custom-feed modes: cancels pitch and roll commands that
    // would tilt the drone past angleLimit (degrees).
    bool angleLocked = false;
    float angleLimit = 0;
    float minDrag = 0;
    float maxDrag = 0;
    // Drag factor over speed ÷ maxSpeed.
    CurveRef dragValueCurve;
    // Published: the last throttle curve output.
    float currentThrottle = 0;
    CurveRef inputThrottleCurve;
    // Published by RotationCalculation: the last signed yaw, pitch and roll curve outputs.
    float currentYawThrottle = 0;
    CurveRef inputYawThrottleCurve;
    float currentPitchThrottle = 0;
    CurveRef inputPitchThrottleCurve;
    float currentRollThrottle = 0;
    CurveRef inputRollThrottleCurve;
    // Selected flight profile: 0 "Advanced", 1 "Intermediate", 2 "Beginner".
    int _profileIndex = 0;
    std::array<Profile, 3> profiles{};
    // The last chosen input kind (0 custom feed, 1 keyboard, 2 controller),
    // kept for other components; the flight model never reads it.
    int inputEditorSelection = 0;
    // Controller mode.
    bool joystick_turned_on = false;
    // The follow camera; found by its tag "MainCamera" when not set.
    Ref<DroneFollower> mainCamera;
    // The body object the first-person camera attaches to.
    Ref<GameObject> droneObject;
    // Published: speed in km/h and the angular velocity's magnitude in rad/s.
    float velocity = 0;
    float angularVelocity = 0;
    // Engine-sound gains.
    float dronePitchAmplifier = 1;
    float soundMultiplier = 0;
    float staticSoundMultiplier = 0;
    float staticSoundStartPos = 0;
    float angularSoundMultiplier = 0;
    // Per step the angular velocity is damped towards zero by step × this (clamped to 0..1).
    float rotationSlowDown = 8;
    // Centre of mass in the body's local coordinates, set every frame.
    Vector3 centerOfMass;
    float centerOfMassRadiusGizmo = 0.1f;
    Color centerOfMassGizmoColor{0, 1, 0, 1};
    // Left-handed stick layout, read by the recorder and the stick panel.
    bool leftHanded = false;
    // Input axis names of the two sticks.
    std::string left_analog_x = "Horizontal";
    std::string left_analog_y = "Vertical";
    std::string right_analog_x = "Horizontal_Right";
    std::string right_analog_y = "Horizontal_UpDown";
    // Counts as stick activity for the propeller spin.
    KeyCode downButton = static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + 13);
    // Flight axis each stick axis drives in controller mode.
    JoystickDrivingAxis left_analog_y_movement = JoystickDrivingAxis::pitch;
    JoystickDrivingAxis left_analog_x_movement = JoystickDrivingAxis::roll;
    JoystickDrivingAxis right_analog_y_movement = JoystickDrivingAxis::throttle;
    JoystickDrivingAxis right_analog_x_movement = JoystickDrivingAxis::yaw;
    // Command flags, true while that command is active: pitch forward, pitch
    // back, roll left, roll right, throttle up, throttle down, yaw left, yaw right.
    bool W = false;
    bool S = false;
    bool A = false;
    bool D = false;
    bool I = false;
    bool K = false;
    bool J = false;
    bool L = false;
    // Keyboard keys of the flags W, S, D, A, I, K, L, J.
    KeyCode forward = KeyCode::W;
    KeyCode backward = KeyCode::S;
    KeyCode rightward = KeyCode::D;
    KeyCode leftward = KeyCode::A;
    KeyCode upward = KeyCode::I;
    KeyCode downward = KeyCode::K;
    KeyCode rotateRightward = KeyCode::L;
    KeyCode rotateLeftward = KeyCode::J;
    // Custom-feed stick values, taken at the next fixed step; in controller
    // mode the flight model writes the current stick values here.
    float CustomFeed_pitch = 0;
    float CustomFeed_roll = 0;
    float CustomFeed_yaw = 0;
    float CustomFeed_throttle = 0;
    // Custom-feed mode; wins over joystick_turned_on.
    bool customFeed = false;
    // Throttle force in world space: up axis × currentThrottle × maxThrottleForce.
    Vector3 throttleForce;
    // Published by RotationCalculation: the rate components (controller and
    // custom-feed modes) and their sum, the rate increment of every step.
    Vector3 yawThrottleForce;
    Vector3 pitchThrottleForce;
    Vector3 rollThrottleForce;
    Vector3 rollForce;
    // Per-motor health, 1 = full force. Published by MotorsForceLogic, which
    // brings it back towards 1; a direct write here is taken at the end of
    // the step, but strikes go through SlowdownThisProppelerSpeed.
    std::array<float, kMotorCount> proppelerSpeedPercentage{1, 1, 1, 1};
    // The drone's rigid body, found on waking.
    Ref<Rigidbody> ourDrone;
    // Engine, static and angular sounds.
    Ref<AudioSource> droneSound;
    Ref<AudioSource> droneStaticSound;
    Ref<AudioSource> droneAngularSound;
    // Conditioned input values, in pairs (see the input conditioning below).
    float Vertical_W = 0;
    float Vertical_S = 0;
    float Horizontal_A = 0;
    float Horizontal_D = 0;
    float Vertical_I = 0;
    float Vertical_K = 0;
    float Horizontal_J = 0;
    float Horizontal_L = 0;
    // Published by MotorsForceLogic: the force at each propeller (world) and
    // each motor's stick share, shown by the motor panel, never applied.
    std::array<Vector3, kMotorCount> proppelerForces{};
    std::array<float, kMotorCount> proppelerForceBasedOnJoystickInput{};
    // Size of the stick share in percent of maxThrottleForce.
    int maxPercentageOfForceDrop = 30;
    // While set (playback) no propeller force is applied and the angular
    // velocity is left alone; the flight model never clears it.
    bool flightRecorderOverride = false;
    // The three workers while the component is enabled in threaded runs.
    WorkerHandle motorsFullSpeedRecovery;
    WorkerHandle dragManagerCalculation;
    WorkerHandle rotationCalculation;
    // Seconds of the latest fixed step and rendered frame.
    float fixedDeltaTime = 0;
    float deltaTime = 0;
    // Published by DragManagerCalculation: the linear drag, already clamped.
    float currentDrag = 0;
    // The body's axes and Euler angles (degrees), sampled each fixed step.
    Vector3 ourDroneTransformRight;
    Vector3 ourDroneTransformForward;
    Vector3 ourDroneTransformUp;
    Vector3 ourDroneRotation;

    // ---- properties

    const std::array<Vector3, kMotorCount>& ProppelerForces() const { return proppelerForces; }
    const std::array<float, kMotorCount>& ProppelerForceBasedOnJoystickInput() const {
        return proppelerForceBasedOnJoystickInput;
    }
    int MaxPercentageOfForceDrop() const { return maxPercentageOfForceDrop; }
    bool FlightRecorderOverride() const { return flightRecorderOverride; }
    void FlightRecorderOverride(bool isOverridden) { flightRecorderOverride = isOverridden; }
    const std::string& Left_Analog_X() const { return left_analog_x; }
    const std::string& Right_Analog_X() const { return right_analog_x; }
    const std::string& Left_Analog_Y() const { return left_analog_y; }
    const std::string& Right_Analog_Y() const { return right_analog_y; }
    bool LeftHanded() const { return leftHanded; }
    void LeftHanded(bool isLeftHanded) { leftHanded = isLeftHanded; }
    Rigidbody* OurDrone() const { return ourDrone.get(); }
    // The drone object's world Euler angles (degrees), bit for bit
    // transform().eulerAngles(): the flight model's own reading each step,
    // shared with the read-outs that show the same rotation.
    Vector3 eulerAngles() const;

    // ---- as the player's drone

    bool isPlaybackPuppet() const override { return flightRecorderOverride; }
    GameObject* cockpitObject() const override { return droneObject.get(); }

    // ---- operations

    // Euler angles become (x, y + 180, 0): same pitch, turned about the
    // vertical, no roll. Written to the transform; velocities stay.
    void FlipDrone();
    // Copies profiles[_profileIndex] over the tuning fields; the workers see
    // the new values from their next cycle. An index outside 0..2 is logged
    // and changes nothing.
    void UpdateValuesFromEditor();
    // A propeller strike: that motor's health drops to 0.4 (never lost to a
    // concurrent recovery step). `propeller` is not used; an index outside
    // 0..3 changes nothing.
    void SlowdownThisProppelerSpeed(GameObject* propeller, int index);

    // Waking: takes the audio sources of the direct children "drone_sound",
    // "drone_angularSound" and "drone_staticSound" into droneSound,
    // droneAngularSound and droneStaticSound. A child that is missing or has
    // no audio source is logged and leaves its field as it was; the other
    // two are still looked up.
    void FindDroneSoundComponent();
    // Per frame, from the conditioned values (both members of each pair, as
    // magnitudes, so a controller's doubled pair counts twice):
    //   engine  pitch = dronePitchAmplifier × e + 1, volume = soundMultiplier × e,
    //           e = |Horizontal_L| + |Horizontal_J| + |Vertical_I| + |Vertical_K|
    //   angular volume = angularSoundMultiplier × (|Horizontal_D| + |Horizontal_A|
    //           + |Vertical_W| + |Vertical_S|), pitch untouched
    //   static  pitch = staticSoundStartPos + staticSoundMultiplier × angularVelocity,
    //           volume untouched
    // The sources limit what they cannot play (volume to 0..1).
    void DroneSound();

    // Per frame: reads keys (keyboard) or raw stick positions (controller)
    // into the flags W..L, only while the main camera follows this drone.
    void CameraCorrectPickAndTranslatingInputToWSAD();
    // Per fixed step: produces the conditioned values for the next step's
    // forces and the workers, by exactly one of the three below.
    void SettingControllerToInputSettings();
    void CustomInputFeed();
    void Joystick_Input_Sensitivity_Calculation();
    void Input_Mobile_Sensitvity_Calculation();
    // Controller flag readers (raw axis values).
    void Left_Analog_Y_Translation();
    void Left_Analog_X_Translation();
    void Right_Analog_Y_Translation();
    void Right_Analog_X_Translation();
    // Controller value readers (filtered axis values).
    void Left_Analog_Y_Movement();
    void Left_Analog_X_Movement();
    void Right_Analog_Y_Movement();
    void Right_Analog_X_Movement();

    // One cycle of each worker on the calling thread, from the values the
    // main thread published last (what the worker threads and the lockstep
    // step run). Safe from any thread in threaded runs; in lockstep runs, where
    // the frame's inputs are published only when a cycle needs them, they
    // belong to the main thread. The results reach the fields above at the
    // next fixed step or frame.
    void MotorsForceLogic();
    void DragManagerCalculation();
    void RotationCalculation();
    // How many cycles each worker has run since the component was made.
    FlightExchange::CycleCounts workerCycleCounts() const { return m_exchange->cycleCounts(); }

    // ---- engine handlers

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void update() override;
    void drawGizmos(GizmoDrawer& draw) override;

protected:
    // The engine's input, or null in an engine without one.
    Input* input() const;

private:
    // Which of the three stick rows an axis belongs to: the rows differ in
    // which directions of a stick count as positive.
    enum class StickRow { Left, RightVertical, RightHorizontal };
    static float stickSign(StickRow row, JoystickDrivingAxis axis);

    Routine FindMainCamera();
    void startCameraSearch();
    void GetVelocity();
    void MovementUpDown();
    void PitchingRollingYawing();
    void SettingCenterOffMass();
    void DragManager();
    void translateStick(StickRow row, JoystickDrivingAxis axis, const std::string& axisName);
    void moveStick(StickRow row, JoystickDrivingAxis axis, const std::string& axisName);

    void startWorkers();
    void stopWorkers();
    // Copies the fields into the three workers' inputs below.
    void gatherWorkerInputs();
    void publishWorkerInputs();
    void publishPendingInputs();
    void takeWorkerResults();
    void warnAboutMissingCurves();
    void warnOnce(bool& isWarned, const std::string& text);

    // Made with the component and never replaced, so worker threads can hold
    // it; a copy of the component gets an exchange of its own.
    struct ExchangeHolder {
        ExchangeHolder() : exchange(std::make_shared<FlightExchange>()) {}
        ExchangeHolder(const ExchangeHolder&) : ExchangeHolder() {}
        ExchangeHolder& operator=(const ExchangeHolder&) = delete;
        FlightExchange* operator->() const { return exchange.get(); }
        std::shared_ptr<FlightExchange> exchange;
        // The exchange's results as last read, and the version they were
        // read at: every step and frame takes them, but in lockstep runs they
        // change only at the step's own cycles. Kept with the exchange they
        // came from, so a copy starts without any.
        FlightExchange::Results taken;
        std::optional<std::uint64_t> takenVersion;
    };
    ExchangeHolder m_exchange;
    // The workers' inputs as last published. Every member is rewritten at
    // each publishing; they are kept so that a curve that stays the same is
    // copied without touching its reference count.
    MotorsCycleInputs m_motorsInputs;
    DragCycleInputs m_dragInputs;
    RotationCycleInputs m_rotationInputs;
    // The health factors as last taken from the motor worker: a field that
    // differs from them at publishing time was written by the main thread.
    std::array<float, kMotorCount> m_takenHealth{1, 1, 1, 1};
    // Lockstep: the frame's inputs are still to be published. No cycle runs
    // between a frame and the next fixed step, which publishes every input
    // again before its cycles, so the frame's copy is made only for a cycle
    // asked for in between.
    bool m_isPublishPending = false;
    mutable EulerReading m_euler;
    RoutineHandle m_cameraSearch;
    CachedService<Input> m_input;
    bool m_isCameraMissingReported = false;
    bool m_isPropellerCountReported = false;
    bool m_isBodyMissingReported = false;
    bool m_isDragCurveMissingReported = false;
    bool m_isThrottleCurveMissingReported = false;
    bool m_isStickCurveMissingReported = false;
    bool m_isMaxSpeedReported = false;
};
