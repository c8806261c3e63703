#pragma once
#include <array>
#include <string>

#include "hud/drone_hud_flight.h"
#include "hud/drone_hud_systems.h"
#include "platform/core/cached_service.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/ui/shown_value.h"

class DisplayMsg;
class Input;
class PhysicsWorld;
class RectTransform;
class Rigidbody;

// The assisted drone's multi-function head-up display: one panel of
// instruments recomputed once per fixed physics step from the motion of the
// tracked object (`aircraft`, with its rigid body `aircraftRB` when set) and
// from the engine and battery figures the drone writes into it.
//
// Step contract: nothing runs while `isActive` is false. Each active step
// samples the motion first; for `waitInit` steps after every ResetHud it
// only samples, so that speeds (from positions), accelerations (from
// speeds) and the rotation change all rest on real earlier samples. Then
// the flight instruments run (heading, turn rate, roll, pitch, altitude,
// speed, vertical and horizontal speed, G load, angle of attack, sideslip
// and glide path), then the systems (engine, battery, temperature, flaps,
// gear). The engine block therefore reads the battery of the previous step.
//
// Several layouts of the display may sit in one scene: the one enabled
// last while another is visible takes over its readings (synchronizeValues)
// and hides the other's parent object, so the smoothed readings carry over.
class DroneHUD : public Component, public DroneHudFlightFields, public DroneHudSystemsFields {
public:
    DRONESIM_COMPONENT(DroneHUD)

    // The engine reading keeps its name; the game engine is Component::engine().
    using DroneHudSystemsFields::engine;

    // The display that owns the instruments; empty once it is destroyed or
    // switched off by toogleMFD.
    static inline Ref<DroneHUD> current;

    // ---- core scene fields, in declared order
    // The per-step update and the keys run only while true.
    bool isActive = false;
    // Tracked object; the main camera's when neither it nor aircraftRB is
    // set, the rigid body's object when only aircraftRB is.
    Ref<GameObject> aircraft;
    // When set, velocities come from the body (angular velocity in world axes).
    Ref<Rigidbody> aircraftRB;
    std::string activeMsg = "Drone Activated";
    // Empty: messages go to every message panel of the scene.
    Ref<DisplayMsg> consoleMsg;
    // The own element when unset; switched on and off by toogleMFD.
    Ref<RectTransform> mainPanel;

    // ---- sampled motion (written by the step; reports and tests read it)
    Vector3 currentPosition{0, 0, 0};
    Vector3 lastPosition{0, 0, 0};
    // Velocity in the tracked object's axes (x right, y up, z forward), per second.
    Vector3 relativeSpeed{0, 0, 0};
    // World velocity from the position difference.
    Vector3 absoluteSpeed{0, 0, 0};
    Vector3 lastSpeed{0, 0, 0};
    Vector3 relativeAccel{0, 0, 0};
    // Radians per second: about the object's own axes when only a transform
    // is tracked, in world axes (as the physics reports it) with a body.
    Vector3 angularSpeed{0, 0, 0};
    // Start as all-zero quaternions: nothing has been sampled yet.
    Quaternion currentRotation{0, 0, 0, 0};
    Quaternion lastRotation{0, 0, 0, 0};
    Quaternion deltaTemp{0, 0, 0, 0};
    float angleTemp = 0;
    Vector3 axisTemp{0, 0, 0};
    int waitInit = 6;

    // Restarts the display: a new warm-up, G extremes cleared, flaps and gear
    // redrawn silently on the next step, `activeMsg` shown for 5 seconds.
    void ResetHud();
    // Takes the readings of the current display (nothing without one);
    // optionally hides the current display's parent object and becomes
    // current. Its own flaps and gear then redraw without a sound.
    void synchronizeValues(bool updateCurrent, bool disablePrevious);
    // The hand-over as the enable step does it, for a button (which passes
    // at most one argument).
    void synchronizeValues() { synchronizeValues(true, true); }
    // Switches the whole display (mainPanel) on or off, with a click.
    void toogleMFD();

    // Styling over mainPanel and everything below it, inactive parts included.
    void setTextOutline(bool active);
    // -1 toggles every gauge image's colour; another index sets that colour.
    void setGaugesColor(int index);
    void setTextColor(int index);
    void setBackgroundBlack(bool black);

    // Commands only, also while the display is off; the next active step shows them.
    void flapsUp();
    void flapsDown();
    void toogleGear();

    void awake() override;
    void onEnable() override;
    void fixedUpdate() override;
    void update() override;

private:
    void sampleMotion(float dt);
    void showMessage(const std::string& msg);

    // Flight instruments (drone_hud_flight.cpp), in step order.
    void updateFlightInstruments(float dt);
    // One per flight read-out label that shows the smoothed reading (the G
    // extremes are written only when they change).
    std::array<ShownNumber, 12> m_flightNumbers{};
    // The pitch ladder's tilt (its own z angle) as sine and cosine, with the
    // rotation they were read from: a ladder is hardly ever turned, and the
    // angle read back from a rotation costs more than the rest of its block.
    struct LadderTilt {
        const void* ladder = nullptr;
        Quaternion rotation;
        float sine = 0;
        float cosine = 1;
    };
    LadderTilt m_ladderTilt;
    // Systems (drone_hud_systems.cpp), in step order.
    void updateSystems(float dt);
    // What the systems' read-outs show, so a text is formatted only when its
    // value could give another one.
    ShownNumber m_engineShown, m_fuelShown, m_fuelFlowShown, m_temperatureShown;
    bool m_hasReportedNoFlaps = false;

    CachedService<Input> m_input;
    CachedService<PhysicsWorld> m_physics;
};
