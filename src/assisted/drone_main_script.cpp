/*
 * Turns the player's input into the drone's control channels and looks after cursor, commands,
 * ground contact, battery display and propellers. While the drone is active, update() runs the
 * commands, then the ground and battery checks, and last sums keyboard, controller, mouse and
 * touch into inputTorque and inputForce, which fixedUpdate() turns into forces. isBlocked ties
 * these together: damage or an empty battery sets it, and the channels are then held at zero until
 * recoverAttitude() clears it. awake() prepares body, clips and saved drags, and detectControls()
 * decides whether touch and controller count.
 */
#include "assisted/drone_main_script.h"

#include <string>

#include "assisted/drone_input_mobile.h"
#include "assisted/hover_throttle.h"
#include "assisted/spinning.h"
#include "hud/drone_hud.h"
#include "hud/flash_img.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"
#include "platform/input/key_code_codec.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/rect_transform.h"
#include "scene/display_msg.h"
#include "scene/snd_player.h"

// The description is built on the first call and shared by later ones. A quoted name need not
// match its member: "touchSND" binds to m_touchSndName, the clip's name as text, which awake()
// turns into the clip held in touchSND. The hit and damage sounds work the same way.
const ComponentType& DroneMainScript::type() {
    using T = DroneMainScript;
    static const ComponentType t = [] {
        ComponentType d = ComponentType::define<T, Component>("DroneMainScript");
        d.field("cursorStartLocked", &T::cursorStartLocked)
            .field("isActive", &T::isActive)
            .field("isGrounded", &T::isGrounded)
            .field("isBlocked", &T::isBlocked)
            .enumField("mode", &T::mode, controlTypeNames())
            .field("BiDirThrottle", &T::BiDirThrottle)
            .field("hoverThrottle", &T::hoverThrottle)
            .field("deadZoneHT", &T::deadZoneHT)
            .field("startBattery", &T::startBattery)
            .field("batteryMaxTime", &T::batteryMaxTime)
            .field("batteryMinTime", &T::batteryMinTime)
            .field("allowDamage", &T::allowDamage)
            .field("groundHeight", &T::groundHeight)
            .field("pitchFactor", &T::pitchFactor)
            .field("rollFactor", &T::rollFactor)
            .field("yawFactor", &T::yawFactor)
            .field("throttleFactor", &T::throttleFactor)
            .field("thrustFactor", &T::thrustFactor)
            .field("thrustAssist", &T::thrustAssist)
            .field("fbwPitchAngle", &T::fbwPitchAngle)
            .field("fbwRollAngle", &T::fbwRollAngle)
            .field("coordinatedTurn", &T::coordinatedTurn)
            .field("fbwResponseFactor", &T::fbwResponseFactor)
            .field("dampResponseFactor", &T::dampResponseFactor)
            .state("currentAngle", &T::currentAngle)
            .state("lastAngle", &T::lastAngle)
            .field("useTurbulence", &T::useTurbulence)
            .field("turbIntensity", &T::turbIntensity)
            .field("turbVelFactor", &T::turbVelFactor)
            .field("useWind", &T::useWind)
            .field("windVel", &T::windVel)
            .field("windDir", &T::windDir)
            .state("clampInput", &T::clampInput)
            .field("useKeyboard", &T::useKeyboard)
            .field("toogleCursorKey", &T::toogleCursorKey)
            .field("recoverKey", &T::recoverKey)
            .field("modeKey", &T::modeKey)
            .field("cameraKey", &T::cameraKey)
            .field("pitchKeyFactor", &T::pitchKeyFactor)
            .field("pitchDown", &T::pitchDown)
            .field("pitchUp", &T::pitchUp)
            .field("rollKeyFactor", &T::rollKeyFactor)
            .field("rollLeft", &T::rollLeft)
            .field("rollRight", &T::rollRight)
            .field("yawKeyFactor", &T::yawKeyFactor)
            .field("yawLeft", &T::yawLeft)
            .field("yawRight", &T::yawRight)
            .field("throttleKeyFactor", &T::throttleKeyFactor)
            .field("throttleUp", &T::throttleUp)
            .field("throttleDown", &T::throttleDown)
            .field("thrustForwardKeyFactor", &T::thrustForwardKeyFactor)
            .field("thrustForward", &T::thrustForward)
            .field("thrustBackward", &T::thrustBackward)
            .field("thrustLateralKeyFactor", &T::thrustLateralKeyFactor)
            .field("thrustLeft", &T::thrustLeft)
            .field("thrustRight", &T::thrustRight)
            .field("useMouse", &T::useMouse)
            .field("pitchMouseFactor", &T::pitchMouseFactor)
            .field("pitchMouse", &T::pitchMouse)
            .field("rollMouseFactor", &T::rollMouseFactor)
            .field("rollMouse", &T::rollMouse)
            .field("yawMouseFactor", &T::yawMouseFactor)
            .field("yawMouse", &T::yawMouse)
            .field("throttleMouseFactor", &T::throttleMouseFactor)
            .field("throttleMouse", &T::throttleMouse)
            .field("thrustForwardMouseFactor", &T::thrustForwardMouseFactor)
            .field("thrustForwardMouse", &T::thrustForwardMouse)
            .field("thrustLateralMouseFactor", &T::thrustLateralMouseFactor)
            .field("thrustLateralMouse", &T::thrustLateralMouse)
            .field("useMobile", &T::useMobile)
            .field("forceMobile", &T::forceMobile)
            .field("pitchMobileFactor", &T::pitchMobileFactor)
            .field("rollMobileFactor", &T::rollMobileFactor)
            .field("yawMobileFactor", &T::yawMobileFactor)
            .field("throttleMobileFactor", &T::throttleMobileFactor)
            .field("thrustForwardMobileFactor", &T::thrustForwardMobileFactor)
            .field("thrustLateralMobileFactor", &T::thrustLateralMobileFactor)
            .field("useJoystick", &T::useJoystick)
            .field("recoverJoystick", &T::recoverJoystick)
            .field("modeJoystick", &T::modeJoystick)
            .field("cameraJoystick", &T::cameraJoystick)
            .field("pitchAxisFactor", &T::pitchAxisFactor)
            .field("pitchAxis", &T::pitchAxis)
            .field("rollAxisFactor", &T::rollAxisFactor)
            .field("rollAxis", &T::rollAxis)
            .field("yawAxisFactor", &T::yawAxisFactor)
            .field("yawAxis", &T::yawAxis)
            .field("throttleAxisFactor", &T::throttleAxisFactor)
            .field("throttleAxis", &T::throttleAxis)
            .field("thrustForwardAxisFactor", &T::thrustForwardAxisFactor)
            .field("thrustForwardAxis", &T::thrustForwardAxis)
            .field("thrustLateralAxisFactor", &T::thrustLateralAxisFactor)
            .field("thrustLateralAxis", &T::thrustLateralAxis)
            .field("rigidBody", &T::rigidBody)
            .field("droneHUD", &T::droneHUD)
            .field("pitchArea", &T::pitchArea)
            .field("mobileInput", &T::mobileInput)
            .field("cameras", &T::cameras)
            .state("cameraIndex", &T::cameraIndex)
            .state("camNull", &T::camNull)
            .field("touchSND", &T::m_touchSndName)
            .field("hitSND", &T::m_hitSndName)
            .field("damageSND", &T::m_damageSndName)
            .field("touchMSG", &T::touchMSG)
            .field("hitMSG", &T::hitMSG)
            .field("damageMSG", &T::damageMSG)
            .field("recoverFlashImgBut", &T::recoverFlashImgBut)
            .field("propellers", &T::propellers)
            .field("inputTorque", &T::inputTorque)
            .field("inputForce", &T::inputForce)
            .state("linearDrag", &T::linearDrag)
            .state("angDrag", &T::angDrag);
        // setBattery is overloaded, so its address alone is ambiguous; the cast picks the form
        // that takes just the value.
        d.method("detectControls", &T::detectControls)
            .method("recoverAttitude", &T::recoverAttitude)
            .method("toogleArcade", &T::toogleArcade)
            .method("changeCamera", &T::changeCamera)
            .method("setBattery", static_cast<void (T::*)(float)>(&T::setBattery));
        return d;
    }();
    return t;
}

// Null when the engine has no input service, so callers test the result before using it.
Input* DroneMainScript::input() const { return m_input.get(engine()); }
PhysicsWorld* DroneMainScript::physics() const { return m_physics.get(engine()); }

// ------------------------------------------------------------------ lifecycle

void DroneMainScript::awake() {
    // A body set in the scene wins; the drone's own object is searched only when none is set.
    if (!rigidBody) rigidBody = gameObject()->getComponent<Rigidbody>();
    // The flag keeps the warning to one per component, even if awake() runs again.
    if (!rigidBody && !m_isBodyMissingReported) {
        m_isBodyMissingReported = true;
        log().warning("DroneMainScript: no rigid body set or on the object; the drone does not fly.", gameObject());
    }
    if (AudioSystem* audio = engine().service<AudioSystem>()) {
        const std::pair<const std::string*, AudioClipPtr*> clips[] = {
            {&m_touchSndName, &touchSND}, {&m_hitSndName, &hitSND}, {&m_damageSndName, &damageSND}};
        for (const auto& [name, clip] : clips) {
            // An empty name means that no sound is wanted and stays silent; only a name that finds
            // no clip is reported.
            if (name->empty()) continue;
            *clip = audio->clips().find(*name);
            if (!*clip) log().warning("DroneMainScript: no audio clip named '" + *name + "'", gameObject());
        }
    }
    // fuelTarget is a fraction of a full battery, while fuel is in the display's own scale: a
    // startBattery of 0.5 with a fuelAmplitude of 100 gives a fuel of 50. Setting both makes the
    // display start at the charge instead of moving towards it.
    if (DroneHUD* hud = droneHUD.get(); hud && hud->autoFuel) {
        hud->fuelTarget = startBattery;
        hud->fuel = startBattery * hud->fuelAmplitude;
        hud->fuelMaxTime = batteryMaxTime;
        hud->fuelMinTime = batteryMinTime;
    }
    // recoverAttitude() writes these two back unconditionally, also when no damage came before it.
    // Without this copy, such a recovery would replace the body's real drags with whatever the
    // fields held.
    if (Rigidbody* body = rigidBody.get()) {
        linearDrag = body->drag;
        angDrag = body->angularDrag;
    }
}

// Makes this the current drone and switches off the previous one through its parent object, so
// whatever else sits under that parent goes with it. A previous drone without a parent stays on,
// as does one whose parent is this drone's object or lies above it.
void DroneMainScript::onEnable() {
    if (DroneMainScript* previous = current.get(); previous && previous != this) {
        // Drones that share a parent would switch this one off too.
        GameObject* parent = previous->gameObject()->parent();
        if (parent && parent != gameObject() && !parent->isAncestorOf(*gameObject())) parent->setActive(false);
    }
    current = this;
    detectControls();
}

void DroneMainScript::start() {
    Input* in = input();
    if (!in) return;
    in->setLockState(cursorStartLocked ? CursorLockMode::Locked : CursorLockMode::None);
    // A drone enabled with its scene at start-up, before input's first poll,
    // saw no controller yet; its first frame does.
    if (m_isDetectedUnpolled && in->hasPolled()) detectControls();
}

// Overwrites useMobile and useJoystick, so values set for them in the scene do not last past
// onEnable(). It can be called again whenever the devices change.
void DroneMainScript::detectControls() {
    const Input* in = input();
    useMobile = (in && in->isHandheld()) || forceMobile;
    // With no panel assigned, touch ends up off even when forceMobile is set.
    if (RectTransform* panel = mobileInput.get())
        panel->gameObject()->setActive(useMobile);
    else
        useMobile = false;
    // Only the first controller slot counts: names of {"", "Pad"} leave the controller off. The
    // empty-list test must come first, because front() on an empty list is undefined.
    useJoystick = in && !in->joystickNames().empty() && !in->joystickNames().front().empty();
    // Remembers that the answer came before the first poll, so that start() knows to ask again.
    m_isDetectedUnpolled = !in || !in->hasPolled();
}

// ------------------------------------------------------------------ frame

void DroneMainScript::update() {
    // An inactive drone keeps its last channel values, but fixedUpdate() stops on the same flag,
    // so they push nothing.
    if (!isActive) return;
    toggleCursor();
    // Commands come before the battery check and the isBlocked test, so a drone recovered in this
    // frame reads its channels in the same frame, unless the battery check blocks it again.
    runCommands();
    probeGround();
    watchDisplay();
    if (isBlocked) {
        inputTorque = {0, 0, 0};
        inputForce = {0, 0, 0};
        // Zeroing inputForce.y is not enough. If the last value shown was already 0,
        // stepThrottle() would see no change and put the remembered stick value back into the
        // channel.
        setThrottleStick(0);
        return;
    }
    readChannels();
}

void DroneMainScript::toggleCursor() {
    Input* in = input();
    if (!in || !in->getKeyDown(toogleCursorKey)) return;
    // isLocked is the state before the switch, so it is also the right visibility afterwards: a
    // cursor that was locked is released and shown, any other is locked and hidden.
    const bool isLocked = in->lockState() == CursorLockMode::Locked;
    in->setLockState(isLocked ? CursorLockMode::None : CursorLockMode::Locked);
    in->setCursorVisible(isLocked);
    SndPlayer::playClick();
}

void DroneMainScript::runCommands() {
    const Input* in = input();
    if (!in) return;
    // A key and its controller button pressed in one frame run the command twice.
    const auto pressed = [&](KeyCode key, bool isOn) { return isOn && in->getKeyDown(key); };
    if (pressed(recoverKey, useKeyboard)) recoverAttitude();
    if (pressed(recoverJoystick, useJoystick)) recoverAttitude();
    if (pressed(modeKey, useKeyboard)) toogleArcade();
    if (pressed(modeJoystick, useJoystick)) toogleArcade();
    if (pressed(cameraKey, useKeyboard)) changeCamera();
    if (pressed(cameraJoystick, useJoystick)) changeCamera();
}

// The ray follows the drone's own down direction, not the world's, so a drone lying on its back is
// not grounded by the floor beneath it. A hit on the drone itself or a direct child does not count
// as ground. While grounded, wind, turbulence and the fly-by-wire tilt push are off.
void DroneMainScript::probeGround() {
    PhysicsWorld* world = physics();
    if (!world) {
        isGrounded = false;
        return;
    }
    const Transform& own = transform();
    const auto hit = world->raycast(own.position(), -own.up(), groundHeight);
    isGrounded = hit && hit->gameObject != gameObject() && hit->gameObject->parent() != gameObject();
}

// Prefers the drone's own display while it is visible, then the current one if that is visible,
// and otherwise falls back to its own hidden one. The result is null only when no display is
// assigned to the drone.
DroneHUD* DroneMainScript::shownDisplay() const {
    DroneHUD* own = droneHUD.get();
    if (!own || own->gameObject()->activeInHierarchy()) return own;
    DroneHUD* shown = DroneHUD::current.get();
    return shown && shown->gameObject()->activeInHierarchy() ? shown : own;
}

void DroneMainScript::watchDisplay() {
    DroneHUD* hud = shownDisplay();
    // Without a display there is no battery to run out, and the propellers keep their last factor.
    if (!hud) return;
    if (hud->autoFuel) {
        hud->fuelMaxTime = batteryMaxTime;
        hud->fuelMinTime = batteryMinTime;
    }
    // Either sign of an empty battery blocks the drone, whether or not autoFuel is on. The message
    // and the flashing button come only on the change to blocked, so a drone already blocked by
    // damage does not announce it.
    if (hud->fuelTarget <= 0.001f || hud->fuel == 0) {
        if (!isBlocked) {
            showAll("Out of Batteries!", 0);
            if (FlashImg* button = recoverFlashImgBut.get()) button->flash();
        }
        isBlocked = true;
    }
    if (hud->autoRPM) {
        if (isBlocked) {
            hud->engineTarget = 0;
        } else {
            // The channels are still the last frame's, as the steps left them.
            const float idle = hud->idleEngine / hud->engineAmplitude;
            // With thrustFactor or speedAmplitude at 0 the scale is 0, and speed then counts as 0
            // instead of being divided by it.
            const float speedScale = thrustFactor * 13 * hud->speedAmplitude;
            const float speed = speedScale != 0 ? hud->absSpeed / speedScale : 0;
            // Idle is the floor, and the mean of the three loads fills the rest. With idle 0.2 and
            // loads adding up to 1.5, the target is 0.2 + 0.5 × 0.8 = 0.6. Loads adding up to more
            // than 3 take it above 1.
            hud->engineTarget = idle + (inputForce.length() + inputTorque.length() + speed) / 3 * (1 - idle);
        }
    }
    // A negative throttle gives a negative factor, so the propellers' direction follows the lift.
    const float spin = hud->engineTarget * Mathf::sign(inputForce.y);
    for (const Ref<Spinning>& propeller : propellers)
        if (Spinning* spinner = propeller.get()) spinner->factor = spin;
}

// ------------------------------------------------------------------ channels

float DroneMainScript::axis(NamedAxis& named, const std::string& name) {
    // An empty name is an unbound axis and reads as centred. The input service is used unchecked
    // below, so callers must have tested it first, as readChannels() does.
    if (name.empty()) return 0;
    Input& in = *input();
    return in.getAxis(named.resolve(in, name));
}

float DroneMainScript::mouseAxis(NamedAxis& named, const std::string& name, bool isCursorLocked) {
    // The mouse steers only while the cursor is locked; a free cursor is there for the screen's
    // buttons and must not tilt the drone.
    return useMouse && isCursorLocked ? axis(named, name) : 0;
}

// Rebuilds each channel from nothing as a weighted sum of its sources, where a source that is
// switched off adds 0. Without an input service the channels stay as they were.
void DroneMainScript::readChannels() {
    Input* in = input();
    if (!in) return;
    const auto held = [&](KeyCode key) { return useKeyboard && in->getKey(key) ? 1.0f : 0.0f; };
    // Opposite keys held together cancel out: weight × (1 − 1) = 0.
    const auto keys = [&](float weight, KeyCode plus, KeyCode minus) { return weight * (held(plus) - held(minus)); };
    const auto stick = [&](float weight, NamedAxis& named, const std::string& name) {
        return useJoystick ? weight * axis(named, name) : 0.0f;
    };
    const bool isLocked = in->lockState() == CursorLockMode::Locked;
    const auto mouse = [&](float weight, NamedAxis& named, const std::string& name) {
        return weight * mouseAxis(named, name, isLocked);
    };
    using Touch = DroneInputMobile;
    const auto touch = [&](float weight, float channel) { return useMobile ? weight * channel : 0.0f; };

    // pitchDown is the positive side: in the fly-by-wire modes a positive inputTorque.x drives the
    // drone forward.
    inputTorque.x = keys(pitchKeyFactor, pitchDown, pitchUp) + stick(pitchAxisFactor, m_pitchAxis, pitchAxis) +
                    mouse(pitchMouseFactor, m_pitchMouse, pitchMouse) + touch(pitchMobileFactor, Touch::pitchInput);
    inputTorque.y = keys(yawKeyFactor, yawRight, yawLeft) + stick(yawAxisFactor, m_yawAxis, yawAxis) +
                    mouse(yawMouseFactor, m_yawMouse, yawMouse) + touch(yawMobileFactor, Touch::yawInput);
    // A stick pushed right rolls right, which is a negative roll.
    inputTorque.z = keys(rollKeyFactor, rollLeft, rollRight) - stick(rollAxisFactor, m_rollAxis, rollAxis) -
                    mouse(rollMouseFactor, m_rollMouse, rollMouse) - touch(rollMobileFactor, Touch::rollInput);
    inputForce.x = keys(thrustLateralKeyFactor, thrustRight, thrustLeft) +
                   stick(thrustLateralAxisFactor, m_lateralAxis, thrustLateralAxis) +
                   mouse(thrustLateralMouseFactor, m_lateralMouse, thrustLateralMouse) +
                   touch(thrustLateralMobileFactor, Touch::thrustLateralInput);
    inputForce.z = keys(thrustForwardKeyFactor, thrustForward, thrustBackward) +
                   stick(thrustForwardAxisFactor, m_forwardAxis, thrustForwardAxis) +
                   mouse(thrustForwardMouseFactor, m_forwardMouse, thrustForwardMouse) +
                   touch(thrustForwardMobileFactor, Touch::thrustForwardInput);

    float throttle = 0;
    if (BiDirThrottle) {
        // Controller and mouse throttle axes read "pushed away = −1".
        throttle = keys(throttleKeyFactor, throttleUp, throttleDown) -
                   stick(throttleAxisFactor, m_throttleAxis, throttleAxis) -
                   mouse(throttleMouseFactor, m_throttleMouse, throttleMouse) +
                   touch(throttleMobileFactor, Touch::throttleInput);
        // This mapping is done here once per frame, on a fresh sum. The one-way mapping waits for
        // stepThrottle(), which leaves the channel unmapped when BiDirThrottle is on, so the two
        // never stack.
        if (hoverThrottle && throttleFactor != 0) {
            const bool isUpright = transform().up().y >= 0;
            throttle = twoWayHoverThrottle(throttle, throttleFactor, deadZoneHT, isUpright);
        }
    } else {
        // Axes −1..1 become 0..1, pushed away (−1) being full throttle.
        const auto oneWay = [](float value) { return (1 - value) * 0.5f; };
        throttle = throttleKeyFactor * held(throttleUp);
        // An unnamed axis has to be skipped, not read: axis() would return 0, and oneWay(0) is
        // 0.5, a half throttle from a control that is not there.
        if (useJoystick && !throttleAxis.empty())
            throttle += throttleAxisFactor * oneWay(axis(m_throttleAxis, throttleAxis));
        // The lock is tested here for the same reason: mouseAxis() would return 0 for a free
        // cursor, which also converts to half throttle.
        if (useMouse && isLocked && !throttleMouse.empty())
            throttle += throttleMouseFactor * oneWay(axis(m_throttleMouse, throttleMouse));
        // The on-screen stick runs the other way, with +1 as full, so its centre gives half
        // throttle. The shift sits inside touch(), so it adds nothing while touch is off.
        throttle += touch(throttleMobileFactor, (Touch::throttleInput + 1) * 0.5f);
        // The down key cuts the throttle whatever the other sources add, so it must come after all
        // of them.
        if (held(throttleDown) != 0) throttle = 0;
    }
    inputForce.y = throttle;

    // Limits each component by itself, so keys and stick together cannot exceed one full
    // deflection: 1 + 0.5 becomes 1. The one-way hover mapping runs later, in the fixed step, and
    // its result is not limited here.
    if (clampInput) {
        for (int i = 0; i < 3; ++i) {
            inputTorque[i] = Mathf::clamp(inputTorque[i], -1.0f, 1.0f);
            inputForce[i] = Mathf::clamp(inputForce[i], -1.0f, 1.0f);
        }
    }
    setThrottleStick(inputForce.y);
}

// Stores the raw stick and marks it as the value now in the channel, so the two agree until a
// fixed step maps it. Later steps of the same frame map the stored stick again, not the previous
// result. Callers must put the same value in inputForce.y, since stepThrottle() takes a channel
// that differs from m_throttleShown as a new stick value.
void DroneMainScript::setThrottleStick(float stick) {
    m_throttleStick = stick;
    m_throttleShown = stick;
}

void DroneMainScript::showAll(const std::string& msg, float seconds) { DisplayMsg::showAll(scene(), msg, seconds); }
