// The assisted drone's fixed-step force model.
#include <cmath>

#include "assisted/drone_main_script.h"
#include "assisted/hover_throttle.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

// A body axis laid flat on the ground plane, unit length (zero when the
// axis points straight up or down).
Vector3 horizontal(Vector3 axis) { return Vector3::projectOnPlane(axis, Vector3::up()).normalized(); }

constexpr float kAssistAngle = 15;

}  // namespace

void DroneMainScript::fixedUpdate() {
    if (!isActive) return;
    Rigidbody* body = rigidBody.get();
    if (!body) return;
    const PhysicsWorld* world = physics();
    const float g = world ? world->gravity().length() : 0;
    const float mass = body->mass;
    const float weight = mass * g;
    const float stepSeconds = time().fixedDeltaTime();

    const Vector3 euler = body->rotation().eulerAngles();
    // Euler angles come in 0..360; the control laws work in −180..180 about level.
    currentAngle.x = Mathf::deltaAngle(0, euler.x);
    currentAngle.z = Mathf::deltaAngle(0, euler.z);

    const float throttle = stepThrottle();
    if (!isBlocked) {
        if (mode == ControlType::Manual)
            applyManual(mass, weight, throttle);
        else
            applyFlyByWire(mass, weight, throttle, stepSeconds);
    }
    applyTurbulence(mass);
    if (useWind && !isGrounded)
        body->addForce(windDir.normalized() * (weight * windVel), ForceMode::Acceleration);
    lastAngle = currentAngle;
}

float DroneMainScript::stepThrottle() {
    float& channel = inputForce.y;
    if (channel != m_throttleShown) m_throttleStick = channel;
    const bool isMapped = !isBlocked && hoverThrottle && !BiDirThrottle && throttleFactor != 0;
    // The stick, never the channel: mapping an earlier step's result again
    // would make the lift depend on how many steps a frame runs.
    channel = isMapped ? oneWayHoverThrottle(m_throttleStick, throttleFactor, deadZoneHT) : m_throttleStick;
    m_throttleShown = channel;
    return channel;
}

void DroneMainScript::applyManual(float mass, float weight, float throttle) {
    Rigidbody& body = *rigidBody;
    body.addRelativeForce({inputForce.x * thrustFactor * weight, throttle * throttleFactor * weight,
                           inputForce.z * thrustFactor * weight});
    if (thrustAssist != 0) {
        // A steep tilt also pushes along the ground, as a real frame's tilted
        // lift would.
        const Quaternion rotation = body.rotation();
        const float pitch = currentAngle.x, roll = currentAngle.z;
        const float s = std::fabs(pitch) > kAssistAngle ? std::sin(pitch * Mathf::kDeg2Rad) : 0;
        const float r = std::fabs(roll) > kAssistAngle ? -std::sin(roll * Mathf::kDeg2Rad) : 0;
        const float push = thrustAssist * thrustFactor * weight;
        body.addForce(horizontal(rotation * Vector3::forward()) * (push * s) +
                      horizontal(rotation * Vector3::right()) * (push * r));
    }
    body.addRelativeTorque({inputTorque.x * mass * pitchFactor, inputTorque.y * mass * yawFactor,
                            inputTorque.z * mass * rollFactor});
}

void DroneMainScript::applyFlyByWire(float mass, float weight, float throttle, float stepSeconds) {
    Rigidbody& body = *rigidBody;
    const Quaternion rotation = body.rotation();
    // On the ground the tilt commands still tilt, but push nothing.
    const float air = isGrounded ? 0.0f : 1.0f;
    const float push = air * thrustFactor * weight;
    body.addForce(horizontal(rotation * Vector3::forward()) * (inputTorque.x * push) +
                  horizontal(rotation * Vector3::right()) * -(inputTorque.z * push) +
                  Vector3::up() * (throttle * throttleFactor * weight));
    body.addRelativeForce({inputForce.x * thrustFactor * weight, 0, inputForce.z * thrustFactor * weight});

    const float damping = dampResponseFactor / -10;
    const float pitch = currentAngle.x, roll = currentAngle.z;
    float yaw = inputTorque.y * mass * yawFactor;
    if (mode == ControlType::Arcade) yaw += (coordinatedTurn / -10) * inputTorque.z * fbwRollAngle * mass * yawFactor;
    body.addRelativeTorque({
        pitchFactor * mass *
            (fbwResponseFactor * (fbwPitchAngle * inputTorque.x - pitch) + damping * (pitch - lastAngle.x) / stepSeconds),
        yaw,
        rollFactor * mass *
            (fbwResponseFactor * (fbwRollAngle * inputTorque.z - roll) + damping * (roll - lastAngle.z) / stepSeconds),
    });
}

void DroneMainScript::applyTurbulence(float mass) {
    Rigidbody& body = *rigidBody;
    if (!useTurbulence || isGrounded) return;
    const float speed = body.velocity().length();
    if (isBlocked && speed <= 0.1f) return;
    // A drone that tumbles out of control is shaken harder.
    const float k = isBlocked ? 5.0f : 1.0f;
    const float t = turbIntensity, grow = speed * turbVelFactor;
    Random& random = engine().random();
    const float x = random.range(-t, t) * (grow + 1);
    const float y = random.range(-t / 2, t / 2) * (grow * 0.5f + 1);
    const float z = random.range(-t, t) * (grow + 1);
    body.addRelativeTorque(Vector3{x, y, z} * (mass * k));
}
