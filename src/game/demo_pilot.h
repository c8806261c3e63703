#pragma once
#include <cstdint>

#include "platform/core/cached_service.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/vector3.h"

class DroneMovementScript;
class GameObject;
class PhysicsWorld;
class Scene;
class TrackManager;

// Flies a quadcopter through the current gate of a race track by writing the
// drone's custom feed, as a pilot's sticks would: the menu's attract mode,
// tests and benchmarks use it, and `--demo-pilot` hands the player's drone
// to it.
//
// Every fixed step it steers towards the track's current gate (the gate the
// TrackManager has armed), lined up with the gate's axis from whichever side
// the drone is on: yaw turns the nose towards where it is going, throttle
// holds the gate's height, pitch and roll tilt the drone to reach a speed
// that is capped on straights, lowered before a tight turn (the angle
// between the way in and the way to the gate after) and lowered while a big
// height change is still to be made. Without a track (or a track without
// gates) it holds the place where it took the drone.
//
// The steering works in physical units and turns them into stick values
// through the drone's own tuning (force gains, rate damping, response
// curves, the angle lock), so it flies each flight profile without tuning of
// its own. Level rays ahead turn it away from solid colliders in its way; a
// drone left on its side after a crash is flipped upright (FlipDrone, as the
// player's key does).
//
// While enabled it owns the drone: customFeed is kept on and the four feed
// values are rewritten every step. Disabling it centres the sticks and
// gives the custom feed setting back as it found it. Main thread only; the
// feed is read by the drone at its next fixed step.
class DemoPilot : public Component {
public:
    DRONESIM_COMPONENT(DemoPilot)

    // ---- scene fields, in declared order

    // The drone flown; the one on this object when unset.
    Ref<DroneMovementScript> drone;
    // The track whose current gate is flown through; the scene's first when
    // unset (looked for again now and then while there is none).
    Ref<TrackManager> track;
    // Metres per second on straights.
    float cruiseSpeed = 16;
    // Metres per second through a turn of 150 degrees or more.
    float turnSpeed = 6;
    // Tilt limit (degrees); kept 2 degrees inside the drone's angle lock.
    float maxTiltDegrees = 35;
    // Climb and descent rate limit (metres per second).
    float climbSpeed = 5;

    // ---- published state

    // Gates the track counted while this pilot flew, and laps it completed.
    int gatesPassed = 0;
    int lapsCompleted = 0;

    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

private:
    struct Target {
        Vector3 point;
        // The gate's axis (unit, world); zero for a hold point.
        Vector3 axis;
        // The direction out of the gate towards the one after (unit, world);
        // zero when there is none.
        Vector3 exit;
    };

    DroneMovementScript* flownDrone();
    TrackManager* followedTrack();
    Target currentTarget(TrackManager* flown);
    void countPasses(TrackManager* flown);

    bool m_wasCustomFeed = false;
    bool m_hasDrone = false;
    Vector3 m_holdPoint;
    int m_lastCounter = -1;
    int m_stepsToTrackSearch = 0;
    int m_stepsTippedOver = 0;
    CachedService<PhysicsWorld> m_physics;
    // The last gate target and the objects it was made from (the gate, its
    // aim, the gate after and its aim) with their transforms' change counts.
    struct TargetSource {
        Ref<GameObject> object;
        std::uint64_t changeCount = 0;
    };
    static constexpr int kTargetSources = 4;
    TargetSource m_targetSources[kTargetSources];
    Target m_target;
    bool m_hasTarget = false;
    // The turn at the target's gate, in degrees, entered from the front
    // (0) or the back (1).
    float m_turnDegrees[2] = {};
    bool m_hasTurnDegrees[2] = {};
};

// Hands the scene's player drone (the active object tagged "Player" with a
// DroneMovementScript) to a DemoPilot: the one already on it, else a new
// one. Null when the scene has no such drone.
DemoPilot* handPlayerDroneToDemoPilot(Scene& scene);
