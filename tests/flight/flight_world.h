#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "cameras/camera_script.h"
#include "flight/drone_movement.h"
#include "platform/core/response_curve.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/headless_world.h"

inline CurveRef linearCurve(float t0, float v0, float t1, float v1) {
    return std::make_shared<const ResponseCurve>(ResponseCurve::linear(t0, v0, t1, v1));
}

// A quadcopter as a scene would give it: 1 kg, a flat box body, four
// propellers at (±0.5, 0, ±0.5) listed front-left, front-right, rear-right,
// rear-left, linear curves, and a maxThrottleForce at which a throttle of 0.5
// hovers (4 × 0.5 × 4.905 N = m g). `tune` changes the values before it wakes.
inline constexpr float kHoverThrottle = 0.5f;

template <class Tune>
DroneMovement* makeTestDrone(Scene& scene, Vector3 position, Tune&& tune) {
    GameObject* o = scene.createObject("Drone");
    o->setTag("Player");
    o->transform().setPosition(position);
    o->addComponent<Rigidbody>([](Rigidbody& b) { b.mass = 1; });
    o->addComponent<BoxCollider>([](BoxCollider& c) { c.size = {1, 0.2f, 1}; });
    const Vector3 corners[] = {{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}};
    std::vector<Ref<GameObject>> propellers;
    for (const Vector3& corner : corners) {
        GameObject* p = scene.createObject("Propeller", o);
        p->transform().setLocalPosition(corner);
        propellers.emplace_back(p);
    }
    return o->addComponent<DroneMovement>([&](DroneMovement& d) {
        d.proppelers = propellers;
        d.droneObject = o;
        d.maxSpeed = 100;
        d.minDrag = 0.5f;
        d.maxDrag = 2;
        d.dragValueCurve = linearCurve(0, 0.25f, 1, 1);
        d.maxThrottleForce = 4.905f;
        d.inputThrottleCurve = linearCurve(0, 0, 1, 1);
        d.inputYawThrottleCurve = linearCurve(0, 0, 1, 1);
        d.inputPitchThrottleCurve = linearCurve(0, 0, 1, 1);
        d.inputRollThrottleCurve = linearCurve(0, 0, 1, 1);
        d.maxRollForce = 0.05f;
        d.maxPitchForce = 0.05f;
        d.maxRotateForce = 0.05f;
        d.maxAngularDrag = 2;
        d.minAngularDrag = 0.5f;
        d.angularDragZeroingTime = 2;
        tune(d);
    });
}

// Custom feed at hover throttle: the drone flies without keys or sticks.
inline void hoverOnFeed(DroneMovement& d) {
    d.customFeed = true;
    d.CustomFeed_throttle = kHoverThrottle;
}

// A headless world for the quadcopter: frames of exactly one 0.02 s fixed
// step (lockstep workers), physics and scripted input.
class FlightWorld : public HeadlessWorld {
protected:
    void SetUp() override {
        rebuildEngine(0.02);
        physics = engine().addService(std::make_unique<PhysicsWorld>());
        input = engine().addService(std::make_unique<Input>(engine().log()));
        script = input->addDevice(std::make_unique<ScriptedInput>());
    }

    template <class Tune>
    DroneMovement* makeDrone(Tune&& tune, Vector3 position = {0, 10, 0}) {
        drone = makeTestDrone(scene(), position, std::forward<Tune>(tune));
        body = drone->OurDrone();
        return drone;
    }
    DroneMovement* makeDrone() {
        return makeDrone([](DroneMovement&) {});
    }

    // The follow camera, following `followed` (or nothing).
    CameraScript* makeCamera(GameObject* followed) {
        GameObject* o = create("Camera");
        o->setTag("MainCamera");
        return o->addComponent<CameraScript>([&](CameraScript& c) { c.ourDrone = followed; });
    }

    std::int64_t frame() { return engine().time().frameCount(); }
    void hold(KeyCode key) { script->press(key, frame()); }
    void releaseKey(KeyCode key) { script->release(key, frame()); }
    void setAxis(const std::string& name, float value) { script->setAxis(name, value, frame()); }

    PhysicsWorld* physics = nullptr;
    Input* input = nullptr;
    ScriptedInput* script = nullptr;
    Rigidbody* body = nullptr;
    DroneMovement* drone = nullptr;
};
