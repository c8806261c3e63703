#include "cameras/camera_script.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"

const ComponentType& CameraScript::type() {
    using T = CameraScript;
    static const ComponentType t = [] {
        ComponentType d = ComponentType::define<T, Component>("CameraScript");
        d.field("FPS", &T::FPS)
            .field("positionInsideDrone", &T::positionInsideDrone)
            .field("rotationInsideDrone", &T::rotationInsideDrone)
            .field("ourDrone", &T::ourDrone)
            .field("positionBehindDrone", &T::positionBehindDrone)
            .field("cameraFollowPositionTime", &T::cameraFollowPositionTime)
            .field("velocitiCameraFollow", &T::velocitiCameraFollow)
            .field("zScrollAmountSensitivity", &T::zScrollAmountSensitivity)
            .field("yScrollAmountSensitivity", &T::yScrollAmountSensitivity)
            .field("zScrollValue", &T::zScrollValue)
            .field("yScrollValue", &T::yScrollValue);
        d.method("FPVTPSCamera", &T::FPVTPSCamera).method("ScrollMath", &T::ScrollMath);
        return d;
    }();
    return t;
}

namespace {

bool isNonZero(float v) { return v < 0 || v > 0; }

bool isSameBits(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof(Quaternion)) == 0; }

// The share (0..1) of the zoom step `step` that can be taken from the zoomed
// chase offset `offset` while its length stays within the zoom limits all
// along the way. The squared length along the step, |offset + u step|² =
// a u² + 2 b u + c, falls until u = −b / a and rises after it.
float zoomShare(Vector3 offset, Vector3 step) {
    const float a = Vector3::dot(step, step);
    if (!(a > 0)) return 0;
    const float b = Vector3::dot(offset, step);
    const float c = Vector3::dot(offset, offset);
    const float near2 = CameraScript::kMinChaseDistance * CameraScript::kMinChaseDistance;
    const float far2 = CameraScript::kMaxChaseDistance * CameraScript::kMaxChaseDistance;
    // Where the length crosses r on the way in (first root) or out (second root).
    auto crossing = [&](float r2, bool isOnTheWayOut) -> std::optional<float> {
        const float disc = b * b - a * (c - r2);
        if (disc < 0) return std::nullopt;
        const float root = std::sqrt(disc);
        return (isOnTheWayOut ? -b + root : -b - root) / a;
    };

    if (b >= 0) {
        // Moving away from the drone the whole step.
        if (c >= far2) return 0;
        return std::min(1.0f, crossing(far2, true).value_or(1.0f));
    }
    // Nearing the drone.
    if (c <= near2) return 0;
    if (auto in = crossing(near2, false); in && *in <= 1) return std::max(0.0f, *in);
    const float closest = -b / a;
    if (closest >= 1) return 1;
    // Passes the drone at a safe distance and moves away again within the step.
    if (auto out = crossing(far2, true)) return std::min(1.0f, *out);
    return closest;
}

Vector3 smoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothSeconds, float stepSeconds) {
    return {Mathf::smoothDamp(current.x, target.x, velocity.x, smoothSeconds, stepSeconds),
            Mathf::smoothDamp(current.y, target.y, velocity.y, smoothSeconds, stepSeconds),
            Mathf::smoothDamp(current.z, target.z, velocity.z, smoothSeconds, stepSeconds)};
}

}  // namespace

// ------------------------------------------------------------------ search

Routine CameraScript::KeepTryingToFindOurDrone() {
    while (!ourDrone) {
        std::vector<PlayerDrone*> drones;
        for (PlayerDrone* d : scene().findObjectsOfType<PlayerDrone>())
            if (d->isActiveAndEnabled()) drones.push_back(d);
        for (PlayerDrone* d : drones)
            if (!d->isPlaybackPuppet()) ourDrone = d->gameObject();
        if (!ourDrone && !drones.empty()) {
            // count − 1 on purpose: the draw never gives the last drone of a
            // list longer than two.
            const int count = static_cast<int>(drones.size());
            ourDrone = drones[static_cast<std::size_t>(engine().random().range(0, count - 1))]->gameObject();
        }
        if (!ourDrone && !m_isDroneMissingReported) {
            // Once per search, not every frame: a scene may wait long for its drone.
            m_isDroneMissingReported = true;
            log().warning("Are you supposed to have only one drone on the scene? "
                          "<color=red>I can't find it!</color> -> No active DroneMovement in the scene.",
                          gameObject());
        }
        if (ourDrone) break;
        co_await Wait::nextFrame();
    }
    m_isDroneSearchOver = true;
}

// ------------------------------------------------------------- positioning

void CameraScript::FPVTPSCamera() {
    if (FPS)
        FPSCameraPositioning();
    else
        TPSCameraPositioning();
}

void CameraScript::FPSCameraPositioning() {
    GameObject* drone = ourDrone.get();
    if (!drone) return;
    if (!gameObject()->parent()) {
        auto* followed = drone->getComponent<PlayerDrone>();
        GameObject* body = followed ? followed->cockpitObject() : nullptr;
        if (!body) {
            // Without a parent the local pose below would place the camera in
            // world coordinates, somewhere unrelated to the drone.
            if (!m_isBodyMissingReported) {
                m_isBodyMissingReported = true;
                log().warning("CameraScript: the followed drone " + drone->path() +
                                  " has no DroneMovementScript with a droneObject;"
                                  " the first-person view waits for one.",
                              gameObject());
            }
            return;
        }
        gameObject()->setParent(body, true);
    }
    transform().setLocalPosition(positionInsideDrone);
    transform().setLocalEulerAngles(rotationInsideDrone);
}

void CameraScript::TPSCameraPositioning() {
    if (gameObject()->parent()) gameObject()->setParent(nullptr, true);
    FollowDroneMethod();
}

void CameraScript::FollowDroneMethod() {
    GameObject* drone = ourDrone.get();
    if (!drone) return;
    const Vector3 target =
        drone->transform().position() + positionBehindDrone + Vector3{0, yScrollValue, zScrollValue};
    Transform& t = transform();
    t.setPosition(smoothDamp(t.position(), target, velocitiCameraFollow, cameraFollowPositionTime,
                             time().fixedDeltaTime()));
    const Quaternion before = t.rotation();
    // Without a parent the turn depends on the rotation alone. The camera's
    // position was written just above, so leaving out a write of the same
    // rotation changes nothing its listeners see.
    const bool isWorld = !gameObject()->parent();
    if (isWorld && m_levelRotation && isSameBits(before, *m_levelRotation)) return;
    const Vector3 e = t.eulerAngles();
    t.setEulerAngles({e.x, 0, e.z});
    if (isWorld && isSameBits(t.rotation(), before))
        m_levelRotation = before;
    else
        m_levelRotation.reset();
}

// -------------------------------------------------------------------- zoom

void CameraScript::ScrollMath() {
    Input* in = engine().service<Input>();
    if (!in) return;
    static const std::string kScrollAxis = "Mouse ScrollWheel";
    const float scroll = in->getAxis(m_scrollAxis.resolve(*in, kScrollAxis));
    if (!isNonZero(scroll)) return;
    const Vector3 step{0, scroll * yScrollAmountSensitivity, scroll * zScrollAmountSensitivity};
    const float share = zoomShare(positionBehindDrone + Vector3{0, yScrollValue, zScrollValue}, step);
    zScrollValue += step.z * share;
    yScrollValue += step.y * share;
}
