#pragma once
#include <string>
#include <vector>

#include "assisted/control_type.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/cached_service.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/input/axis_id.h"
#include "platform/input/key_code.h"
#include "platform/math/vector3.h"

class DroneHUD;
class FlashImg;
class Spinning;
class GameObject;
class Input;
class PhysicsWorld;
class RectTransform;
class Rigidbody;

// The assisted-flight drone: a rigid body pushed by forces and torques
// proportional to six input channels, in one of three control modes, with a
// ground probe, turbulence, wind, a battery kept by its head-up display,
// and damage from foreign trigger volumes.
//
// Channels: inputTorque = (pitch, yaw, roll), inputForce = (lateral,
// throttle, forward). Pitch + lowers the nose, yaw + turns right, roll +
// rolls left, lateral + pushes right, forward + pushes forward; the
// throttle is 0..1 (one-way) or −1..1 (BiDirThrottle). Each rendered frame
// sums them from the keyboard, the controller, the mouse (only while the
// cursor is locked) and the touch sticks; each fixed step turns the last
// frame's channels into forces. Forces are in weights (mass × g).
//
// One-way hover: each step maps the throttle stick of the last frame (not
// the channel, which holds the previous step's result) and writes the
// result into inputForce.y, so the display reads the lift while the lift
// stays the same however many steps fall between two frames.
//
// One drone at a time: enabling one switches off the parent object of the
// drone that was current before.
class DroneMainScript : public Component {
public:
    DRONESIM_COMPONENT(DroneMainScript)

    // The drone enabled last; empty once it is destroyed. Disabling a drone
    // does not clear it.
    static inline Ref<DroneMainScript> current;

    // ---- scene fields, in declared order
    bool cursorStartLocked = false;
    // Master switch of the frame handler and the physics step.
    bool isActive = true;
    // Written every frame by the ground probe.
    bool isGrounded = true;
    // Battery empty or propellers damaged: channels zero, no control forces.
    // Only recoverAttitude clears it.
    bool isBlocked = false;
    ControlType mode = ControlType::Arcade;
    bool BiDirThrottle = false;
    bool hoverThrottle = true;
    // Half-width of the hover band.
    float deadZoneHT = 0.1f;
    // Battery (0..1) and endurance in minutes at idle / full engine, handed
    // to the display.
    float startBattery = 0.95f;
    float batteryMaxTime = 8;
    float batteryMinTime = 1.6666666f;
    bool allowDamage = true;
    // Length of the downward ground probe, metres.
    float groundHeight = 0.26f;
    float pitchFactor = 1;
    float rollFactor = 1;
    float yawFactor = 1;
    // Lift per unit of throttle, in weights.
    float throttleFactor = 2;
    // Horizontal thrust per unit of input, in weights.
    float thrustFactor = 2;
    // Manual: strength of the horizontal push past 15 degrees of tilt; 0 = off.
    float thrustAssist = 1;
    // Fly-by-wire: degrees commanded by a full pitch / roll input.
    float fbwPitchAngle = 15;
    float fbwRollAngle = 30;
    // Arcade: yaw coupled to the roll input.
    float coordinatedTurn = 0.25f;
    // Fly-by-wire gains on the angle error and on the angle rate (the
    // latter used divided by −10).
    float fbwResponseFactor = 0.05f;
    float dampResponseFactor = 0.05f;
    bool useTurbulence = true;
    float turbIntensity = 0.05f;
    float turbVelFactor = 0.1f;
    bool useWind = false;
    // In multiples of g, as an acceleration: the drift grows with the mass.
    float windVel = 0.125f;
    // World direction, normalised when used.
    Vector3 windDir{1, 0, 0};

    // Keyboard. The cursor key works whatever useKeyboard says.
    bool useKeyboard = true;
    KeyCode toogleCursorKey = KeyCode::Tab;
    KeyCode recoverKey = KeyCode::Space;
    KeyCode modeKey = KeyCode::Backspace;
    KeyCode cameraKey = KeyCode::C;
    float pitchKeyFactor = 1;
    KeyCode pitchDown = KeyCode::W;
    KeyCode pitchUp = KeyCode::S;
    float rollKeyFactor = 1;
    KeyCode rollLeft = KeyCode::A;
    KeyCode rollRight = KeyCode::D;
    float yawKeyFactor = 1;
    KeyCode yawLeft = KeyCode::Q;
    KeyCode yawRight = KeyCode::E;
    float throttleKeyFactor = 1;
    KeyCode throttleUp = KeyCode::R;
    // One-way: held, it cuts the throttle.
    KeyCode throttleDown = KeyCode::F;
    float thrustForwardKeyFactor = 1;
    KeyCode thrustForward = KeyCode::None;
    KeyCode thrustBackward = KeyCode::None;
    float thrustLateralKeyFactor = 1;
    KeyCode thrustLeft = KeyCode::None;
    KeyCode thrustRight = KeyCode::None;

    // Mouse axes, read only while the cursor is locked; an empty name is not read.
    bool useMouse = true;
    float pitchMouseFactor = 1;
    std::string pitchMouse = "Mouse Y";
    float rollMouseFactor = 1;
    std::string rollMouse = "Mouse X";
    float yawMouseFactor = 1;
    std::string yawMouse;
    float throttleMouseFactor = 1;
    std::string throttleMouse;
    float thrustForwardMouseFactor = 1;
    std::string thrustForwardMouse;
    float thrustLateralMouseFactor = 1;
    std::string thrustLateralMouse;

    // Touch sticks; recomputed by detectControls.
    bool useMobile = true;
    // Touch sticks on a device that is not handheld too.
    bool forceMobile = false;
    float pitchMobileFactor = 1;
    float rollMobileFactor = 1;
    float yawMobileFactor = 1;
    float throttleMobileFactor = 1;
    float thrustForwardMobileFactor = 1;
    float thrustLateralMobileFactor = 1;

    // Controller; recomputed by detectControls. An empty axis name is not read.
    bool useJoystick = true;
    KeyCode recoverJoystick = joystickButton(1, 1);
    KeyCode modeJoystick = joystickButton(1, 2);
    KeyCode cameraJoystick = joystickButton(1, 3);
    float pitchAxisFactor = 1;
    std::string pitchAxis = "Vertical";
    float rollAxisFactor = 1;
    std::string rollAxis = "Horizontal";
    float yawAxisFactor = 1;
    std::string yawAxis;
    float throttleAxisFactor = 1;
    std::string throttleAxis;
    float thrustForwardAxisFactor = 1;
    std::string thrustForwardAxis;
    float thrustLateralAxisFactor = 1;
    std::string thrustLateralAxis;

    // The body every force acts on; the own object's when the scene leaves it empty.
    Ref<Rigidbody> rigidBody;
    Ref<DroneHUD> droneHUD;
    // Shown only while camera 0 is active. Optional.
    Ref<RectTransform> pitchArea;
    // The panel of the touch sticks, shown exactly while they are used. Optional.
    Ref<RectTransform> mobileInput;
    // Cycled by changeCamera; entries may be missing.
    std::vector<Ref<GameObject>> cameras;
    // Light contact, hard contact and damage sounds; scene data names the
    // clips from the audio library, resolved when the drone wakes. Optional.
    AudioClipPtr touchSND;
    AudioClipPtr hitSND;
    AudioClipPtr damageSND;
    // Empty: no message.
    std::string touchMSG = "Touch";
    std::string hitMSG = "Hit!";
    std::string damageMSG = "Propeller Damage!";
    Ref<FlashImg> recoverFlashImgBut;
    // Propeller spinners; each frame their speed follows the engine level,
    // reversed while the throttle is negative. Entries may be missing.
    std::vector<Ref<Spinning>> propellers;
    // The channels, written each frame (see above).
    Vector3 inputTorque{0, 0, 0};
    Vector3 inputForce{0, 0, 0};

    // ---- operations

    // Touch sticks when the device is handheld or forceMobile is set (and a
    // mobileInput panel exists, which is shown or hidden to match); the
    // controller when the first controller name is not empty. Runs when the
    // drone is enabled, and again when it starts if input had not polled a
    // frame by then.
    void detectControls();
    // Level at the same heading, at rest, undamaged (both drags as saved),
    // unblocked; an empty battery (0.01 or less) gets a small emergency
    // charge of 0.05, shown at once, and the display restarts.
    void recoverAttitude();
    // Next control mode, announced as "<Mode> Mode".
    void toogleArcade();
    // Next existing camera of `cameras`. Missing entries are skipped and
    // counted across calls (camNull); once the count reaches the list's
    // length, one call switches nothing and restarts the count.
    void changeCamera();
    // The display's battery charge, clamped to 0..1; without the filter
    // the shown level jumps there at once. Nothing without a display.
    void setBattery(float value) { setBattery(value, true); }
    void setBattery(float value, bool useFilter);

    // ---- engine handlers

    void awake() override;
    void onEnable() override;
    void start() override;
    // The physics step's forces (drone_main_forces.cpp).
    void fixedUpdate() override;
    // Commands, ground probe, battery, engine gauge and channels.
    void update() override;
    // Contacts and damage (drone_main_contacts.cpp).
    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

private:
    void toggleCursor();
    void runCommands();
    void probeGround();
    void watchDisplay();
    void readChannels();
    float axis(NamedAxis& named, const std::string& name);
    float mouseAxis(NamedAxis& named, const std::string& name, bool isCursorLocked);
    void setThrottleStick(float stick);
    // The throttle a fixed step lifts with (drone_main_forces.cpp).
    float stepThrottle();
    void applyManual(float mass, float weight, float throttle);
    void applyFlyByWire(float mass, float weight, float throttle, float stepSeconds);
    void applyTurbulence(float mass);
    void showAll(const std::string& msg, float seconds);
    // The display the battery and engine live in: droneHUD while it shows,
    // else the layout that took over its readings (a hand-over hides the
    // other layout, whose step then stands still).
    DroneHUD* shownDisplay() const;
    void bump(const AudioClipPtr& clip, const std::string& msg);
    // The engine's services, or null in an engine without them.
    Input* input() const;
    PhysicsWorld* physics() const;

    // ---- the given private fields
    int cameraIndex = 0;
    int camNull = 0;
    // This and the previous step's attitude, degrees: x pitch and z roll in
    // −180..180; y is not read.
    Vector3 currentAngle{0, 0, 0};
    Vector3 lastAngle{0, 0, 0};
    bool clampInput = true;
    // The body's drags as they were at waking and before damage changed them.
    float linearDrag = 0;
    float angDrag = 0;

    // The one-way throttle stick of the last frame, and the value the last
    // step left in inputForce.y: a channel that differs from it was written
    // since by someone other than the step, and is a stick value again.
    float m_throttleStick = 0;
    float m_throttleShown = 0;

    std::string m_touchSndName;
    std::string m_hitSndName;
    std::string m_damageSndName;
    NamedAxis m_pitchAxis, m_rollAxis, m_yawAxis, m_throttleAxis, m_forwardAxis, m_lateralAxis;
    NamedAxis m_pitchMouse, m_rollMouse, m_yawMouse, m_throttleMouse, m_forwardMouse, m_lateralMouse;
    CachedService<Input> m_input;
    CachedService<PhysicsWorld> m_physics;
    bool m_isBodyMissingReported = false;
    // detectControls ran before input had polled a frame.
    bool m_isDetectedUnpolled = false;
};
