#include "game/demo_pilot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "flight/drone_movement_script.h"
#include "flight/force_workers.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "track/track_manager.h"

namespace {

// Steering gains, per second unless named otherwise. The attitude loop sits
// on the drone's own rate response (a time constant of about 1 ÷ (rotation
// slow-down + angular drag), some 70 ms for the shipped profiles), so it may
// be a few times slower than that and no faster.
constexpr float kAttitudeGain = 5;
constexpr float kYawGain = 3;
constexpr float kMaxTiltRateRadPerSec = 3;
constexpr float kMaxYawRateRadPerSec = 2.5f;
constexpr float kSpeedGain = 2;
constexpr float kHeightGain = 1.2f;
constexpr float kClimbGain = 3;
// Braking the pilot plans with, in m/s²: well under what the tilt limit gives,
// so a late gate is still made.
constexpr float kPlannedBrakingMps2 = 4;
// The approach cone: metres off the axis allowed per metre before the gate,
// plus a margin the gate's opening takes (its detector is 4 m across).
constexpr float kConeSlope = 1.5f;
constexpr float kConeMarginMetres = 1.5f;
// Outside the cone the drone backs off at up to this share of its speed.
constexpr float kBackOffShare = 0.3f;
// Sideways speed (m/s) per metre off the gate's axis, and per metre from the
// hold point.
constexpr float kAxisGain = 1.2f;
constexpr float kHoldGain = 1;
// Below this speed (m/s) the nose is not turned.
constexpr float kTurnSpeedMps = 1;
// Obstacle rays: how far they look (metres, plus seconds of flight), where
// they start (out of the drone's own colliders), the side rays' angle and the
// share of the range at which they count, the largest swerve (degrees) and
// the least share of the speed kept while swerving.
constexpr float kMinLookMetres = 3;
constexpr float kLookSeconds = 1.2f;
constexpr float kRayStartMetres = 0.8f;
constexpr float kRayFanDegrees = 25;
constexpr float kSideRayShare = 0.7f;
constexpr float kMaxSwerveDegrees = 75;
constexpr float kMinSwerveSpeedShare = 0.35f;
// Tipped over: the up axis this close to level or below, this slow, this long.
constexpr float kTippedUpY = 0.35f;
constexpr float kTippedSpeedMps = 1;
constexpr float kTippedSeconds = 1;
// Fixed steps between searches for a track while there is none (1 s at 0.02 s).
constexpr int kTrackSearchSteps = 50;

Vector3 horizontal(Vector3 v) { return {v.x, 0, v.z}; }

// The stick value at which the drone's response curve gives `value`; 0 without a curve.
float inverted(const CurveRef& curve, float value) { return curve ? curve->inverse(value) : 0.0f; }

// The signed stick value that makes the drone turn at `rateRadPerSec` once
// its rate has settled: every step the flight model damps the body's rate by
// the fraction step × rotationSlowDown and adds gain × curve(stick), and the
// body's angular drag takes step × angularDrag of it, so the rate settles
// where the two balance.
float stickForRate(float rateRadPerSec, float gain, const CurveRef& curve, const DroneMovementScript& d,
                   const Rigidbody& body, float stepSeconds) {
    if (!(gain > 0)) return 0;
    const float damping = std::min(stepSeconds * d.rotationSlowDown, 1.0f) + stepSeconds * body.angularDrag;
    const float share = std::fabs(rateRadPerSec) * damping / gain;
    const float stick = inverted(curve, share);
    return rateRadPerSec < 0 ? -stick : stick;
}

// Turns the wanted velocity away from a solid collider ahead, by more and
// slower the nearer it is, towards the side that is clearer: three level
// rays (straight ahead and kRayFanDegrees to either side) look as far as a
// couple of seconds of flight. Triggers (the gates' detectors) do not count.
Vector3 avoidObstacles(PhysicsWorld& physics, Vector3 position, Vector3 wanted) {
    const float speed = wanted.length();
    if (speed < 1e-3f) return wanted;
    const Vector3 ahead = wanted / speed;
    const float look = kMinLookMetres + speed * kLookSeconds;
    // Centre, left, right; cast together, so the world is brought up to date once.
    static const Quaternion kTurns[3] = {Quaternion::angleAxis(0, Vector3::up()),
                                         Quaternion::angleAxis(-kRayFanDegrees, Vector3::up()),
                                         Quaternion::angleAxis(kRayFanDegrees, Vector3::up())};
    PhysicsWorld::Ray rays[3];
    for (int i = 0; i < 3; ++i) {
        const Vector3 way = kTurns[i] * ahead;
        // From outside the drone's own colliders, which would hide what is beyond.
        rays[i] = {position + way * kRayStartMetres, way, look, false};
    }
    std::optional<RaycastHit> hits[3];
    physics.raycasts(rays, hits);
    auto clearance = [&](int ray) { return hits[ray] ? hits[ray]->distance : look; };
    const float centre = clearance(0);
    const float left = clearance(1);
    const float right = clearance(2);
    // The side rays see what the drone's width would scrape, so they count
    // at a shorter range.
    const float nearest = std::min({centre, left / kSideRayShare, right / kSideRayShare, look});
    if (nearest >= look) return wanted;
    const float closeness = 1 - nearest / look;
    const float side = right >= left ? 1.0f : -1.0f;
    const Vector3 away = Quaternion::angleAxis(side * kMaxSwerveDegrees * closeness, Vector3::up()) * ahead;
    return away * (speed * std::max(1 - closeness, kMinSwerveSpeedShare));
}

// Signed angle (radians) from `from` to `to` about the world up axis, both
// horizontal; positive turns right.
float headingError(Vector3 from, Vector3 to) {
    const float turn = Vector3::cross(from, to).y;
    return std::atan2(turn, Vector3::dot(from, to));
}

}  // namespace

const ComponentType& DemoPilot::type() {
    using T = DemoPilot;
    static const ComponentType t = ComponentType::define<T, Component>("DemoPilot")
                                       .field("drone", &T::drone)
                                       .field("track", &T::track)
                                       .field("cruiseSpeed", &T::cruiseSpeed)
                                       .field("turnSpeed", &T::turnSpeed)
                                       .field("maxTiltDegrees", &T::maxTiltDegrees)
                                       .field("climbSpeed", &T::climbSpeed)
                                       .state("gatesPassed", &T::gatesPassed)
                                       .state("lapsCompleted", &T::lapsCompleted);
    return t;
}

// ------------------------------------------------------------------ handover

void DemoPilot::onEnable() {
    m_hasDrone = false;
    if (DroneMovementScript* d = flownDrone()) {
        m_wasCustomFeed = d->customFeed;
        m_hasDrone = true;
        d->customFeed = true;
        m_holdPoint = d->transform().position();
    }
}

void DemoPilot::onDisable() {
    DroneMovementScript* d = drone.get();
    if (!d || !m_hasDrone) return;
    d->CustomFeed_pitch = d->CustomFeed_roll = d->CustomFeed_yaw = d->CustomFeed_throttle = 0;
    d->customFeed = m_wasCustomFeed;
    m_hasDrone = false;
}

DroneMovementScript* DemoPilot::flownDrone() {
    if (!drone) drone = gameObject()->getComponent<DroneMovementScript>();
    return drone.get();
}

TrackManager* DemoPilot::followedTrack() {
    if (TrackManager* t = track.get()) return t;
    if (m_stepsToTrackSearch-- > 0) return nullptr;
    m_stepsToTrackSearch = kTrackSearchSteps;
    track = scene().findObjectOfType<TrackManager>();
    return track.get();
}

DemoPilot* handPlayerDroneToDemoPilot(Scene& scene) {
    for (GameObject* player : scene.findAllWithTag("Player")) {
        if (!player->getComponent<DroneMovementScript>()) continue;
        if (DemoPilot* pilot = player->getComponent<DemoPilot>()) return pilot;
        return player->addComponent<DemoPilot>();
    }
    return nullptr;
}

// ------------------------------------------------------------------ steering

void DemoPilot::countPasses(TrackManager* flown) {
    const int counter = flown->waypointCounter();
    // The first look only learns where the track stands.
    if (m_lastCounter >= 0 && counter != m_lastCounter) {
        ++gatesPassed;
        if (counter == 0) ++lapsCompleted;
    }
    m_lastCounter = counter;
}

DemoPilot::Target DemoPilot::currentTarget(TrackManager* flown) {
    const int count = flown ? static_cast<int>(flown->waypointArray.size()) : 0;
    const int index = flown ? flown->waypointCounter() : 0;
    GameObject* gate = index >= 0 && index < count ? flown->waypointArray[static_cast<std::size_t>(index)].get()
                                                   : nullptr;
    if (!gate) return {m_holdPoint, {}, {}};
    GameObject* after = count > 1 ? flown->waypointArray[static_cast<std::size_t>((index + 1) % count)].get() : nullptr;

    // The detector is what counts a pass, so its place is the aim.
    auto aimOf = [](GameObject* g) {
        GameObject* detector = g->findChild("Detector");
        return detector ? detector : g;
    };
    GameObject* const sources[kTargetSources] = {gate, aimOf(gate), after, after ? aimOf(after) : nullptr};
    // The target follows from these objects' world poses alone, so it
    // holds while the same objects keep their poses.
    bool isKept = true;
    for (int i = 0; i < kTargetSources; ++i) {
        TargetSource& kept = m_targetSources[i];
        const std::uint64_t changes = sources[i] ? sources[i]->transform().changeCount() : 0;
        if (kept.object.get() != sources[i] || kept.changeCount != changes) {
            isKept = false;
            kept.object = sources[i];
            kept.changeCount = changes;
        }
    }
    if (isKept && m_hasTarget) return m_target;
    m_target = {sources[1]->transform().position(), gate->transform().forward(), {}};
    m_hasTurnDegrees[0] = m_hasTurnDegrees[1] = false;
    if (after) m_target.exit = (sources[3]->transform().position() - m_target.point).normalized();
    m_hasTarget = true;
    return m_target;
}

void DemoPilot::fixedUpdate() {
    DroneMovementScript* d = flownDrone();
    Rigidbody* body = d ? d->OurDrone() : nullptr;
    if (!body) return;
    if (!m_hasDrone) onEnable();
    d->customFeed = true;

    TrackManager* flown = followedTrack();
    if (flown) countPasses(flown);
    const Target target = currentTarget(flown);
    const bool isGate = target.axis.length() > 0;

    const float step = time().fixedDeltaTime();
    PhysicsWorld* physics = m_physics.get(engine());
    const float g = physics ? physics->gravity().length() : 9.81f;
    const Vector3 p = body->position();
    const Vector3 v = body->velocity();
    const Quaternion q = body->rotation();
    const Vector3 forward = q * Vector3::forward();
    const Vector3 right = q * Vector3::right();
    const Vector3 up = q * Vector3::up();

    // A drone left on its side or back (after a crash) cannot right itself
    // with its propellers; after a while it takes the flip the player has too.
    m_stepsTippedOver = up.y < kTippedUpY && v.length() < kTippedSpeedMps ? m_stepsTippedOver + 1 : 0;
    if (m_stepsTippedOver * step >= kTippedSeconds) {
        m_stepsTippedOver = 0;
        d->FlipDrone();
    }

    // Where to go. Towards a gate the drone keeps inside a cone around the
    // gate's axis, opening away from the gate on the side the drone is on:
    // inside it, it closes on the gate at full speed while it steers onto
    // the axis; outside, it first steers onto the axis (backing off when far
    // out), so it never enters a gate side-on.
    Vector3 wantedVelocity;
    float heightError = 0;
    float speed = std::max(cruiseSpeed, 0.0f);
    if (isGate) {
        const Vector3 toGate = target.point - p;
        const int side = Vector3::dot(toGate, target.axis) >= 0 ? 0 : 1;
        const Vector3 through = target.axis * (side == 0 ? 1.0f : -1.0f);
        const float before = Vector3::dot(toGate, through);
        const Vector3 toAxis = toGate - through * before;
        const float offAxis = toAxis.length();
        heightError = toGate.y;

        // Slower into a tight turn: the speed through the gate falls with the
        // angle between the way in and the way to the next gate, and the
        // approach is a braking run down to it.
        float turnDegrees = 0;
        if (target.exit.length() > 0) {
            // Fixed by the target and the side, so worked out once for each.
            if (!m_hasTurnDegrees[side]) m_turnDegrees[side] = Vector3::angle(through, target.exit);
            m_hasTurnDegrees[side] = true;
            turnDegrees = m_turnDegrees[side];
        }
        const float throughGate = Mathf::lerp(cruiseSpeed, turnSpeed, turnDegrees / 150.0f);
        speed = std::min(speed, std::sqrt(throughGate * throughGate + 2 * kPlannedBrakingMps2 * toGate.length()));

        const float margin = before * kConeSlope + kConeMarginMetres - offAxis;
        const float closing = speed * Mathf::clamp((margin + kConeMarginMetres) / (2 * kConeMarginMetres),
                                                   -kBackOffShare, 1.0f);
        const Vector3 flatToAxis = horizontal(toAxis);
        const float sideways = std::min(kAxisGain * flatToAxis.length(), speed);
        wantedVelocity = horizontal(through).normalized() * closing + flatToAxis.normalized() * sideways;
    } else {
        // Holding: arrive and stop instead of passing through.
        const Vector3 toHold = horizontal(target.point - p);
        wantedVelocity = toHold.normalized() * std::min(speed, kHoldGain * toHold.length());
        heightError = target.point.y - p.y;
    }
    if (wantedVelocity.length() > speed) wantedVelocity = wantedVelocity.normalized() * speed;
    if (physics) wantedVelocity = avoidObstacles(*physics, p, wantedVelocity);
    const float reach = wantedVelocity.length();
    const Vector3 heading = wantedVelocity.normalized();

    const float drag = body->drag;
    const float wantedClimb = Mathf::clamp(kHeightGain * heightError, -climbSpeed, climbSpeed);
    // Accelerations (m/s²) the thrust must give; drag × velocity is what
    // holding the wanted velocity costs against the body's linear drag.
    Vector3 push = (wantedVelocity - horizontal(v)) * kSpeedGain + wantedVelocity * drag;
    const float lift = std::max(g + (wantedClimb - v.y) * kClimbGain + wantedClimb * drag, 0.3f * g);

    float tiltLimit = std::max(maxTiltDegrees, 0.0f);
    if (d->angleLocked) tiltLimit = std::min(tiltLimit, d->angleLimit - 2);
    const float maxPush = lift * std::tan(Mathf::clamp(tiltLimit, 0.0f, 80.0f) * Mathf::kDeg2Rad);
    if (push.length() > maxPush) push = push.normalized() * maxPush;

    // The tilt that points the thrust along (push, lift), split into nose-down
    // pitch and right roll in the drone's own heading.
    Vector3 flatForward = horizontal(forward).normalized();
    if (flatForward.length() == 0) flatForward = horizontal(up * -1.0f).normalized();
    const Vector3 flatRight{flatForward.z, 0, -flatForward.x};
    const float wantedPitch = std::atan2(Vector3::dot(push, flatForward), lift);
    const float wantedRoll = std::atan2(Vector3::dot(push, flatRight), lift);
    const float pitch = std::asin(Mathf::clamp(-forward.y, -1.0f, 1.0f));
    const float roll = std::asin(Mathf::clamp(-right.y, -1.0f, 1.0f));
    const float pitchRate = Mathf::clamp(kAttitudeGain * (wantedPitch - pitch), -kMaxTiltRateRadPerSec,
                                         kMaxTiltRateRadPerSec);
    const float rollRate = Mathf::clamp(kAttitudeGain * (wantedRoll - roll), -kMaxTiltRateRadPerSec,
                                        kMaxTiltRateRadPerSec);
    // Turning only while there is somewhere to go keeps a hovering drone from
    // spinning after noise.
    const float yawRate = reach > kTurnSpeedMps ? Mathf::clamp(kYawGain * headingError(flatForward, heading),
                                                      -kMaxYawRateRadPerSec, kMaxYawRateRadPerSec)
                                       : 0.0f;

    // Thrust acts along the drone's up axis: its vertical part must carry the lift.
    const float thrust = body->mass * lift / std::max(up.y, 0.3f);
    const float perMotor = d->maxThrottleForce > 0 ? thrust / (kMotorCount * d->maxThrottleForce) : 0.0f;

    d->CustomFeed_pitch = stickForRate(pitchRate, d->maxPitchForce, d->inputPitchThrottleCurve, *d, *body, step);
    d->CustomFeed_roll = stickForRate(rollRate, d->maxRollForce, d->inputRollThrottleCurve, *d, *body, step);
    // A positive yaw feed turns left.
    d->CustomFeed_yaw = -stickForRate(yawRate, d->maxRotateForce, d->inputYawThrottleCurve, *d, *body, step);
    d->CustomFeed_throttle = inverted(d->inputThrottleCurve, perMotor);
}
