#include "cameras/chase_camera.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"

const ComponentType& ChaseCamera::type() {
    using T = ChaseCamera;
    static const ComponentType t = ComponentType::define<T, Component>("ChaseCamera")
                                       .field("target", &T::target)
                                       .field("distance", &T::distance)
                                       .field("height", &T::height)
                                       .field("lookHeight", &T::lookHeight)
                                       .field("followSeconds", &T::followSeconds)
                                       .method("snap", &T::snap);
    return t;
}

Vector3 ChaseCamera::goal() const {
    const Transform& followed = target->transform();
    // The heading alone: a drone on its back or nose-down still has one,
    // unless it points straight up or down, where the last view is kept.
    Vector3 forward = followed.forward();
    forward.y = 0;
    const float length = forward.length();
    if (length < 1e-3f) return transform().position();
    forward = forward / length;
    return followed.position() - forward * distance + Vector3{0, height, 0};
}

void ChaseCamera::lookAtTarget() { transform().lookAt(target->transform().position() + Vector3{0, lookHeight, 0}); }

void ChaseCamera::snap() {
    if (!target) return;
    transform().setPosition(goal());
    lookAtTarget();
}

void ChaseCamera::start() { snap(); }

void ChaseCamera::lateUpdate() {
    if (!target) return;
    const float dt = time().deltaTime();
    if (dt <= 0) return;
    // Frame-rate independent easing: the same fraction of the gap per second.
    const float t = followSeconds > 0 ? 1 - std::exp(-dt / followSeconds) : 1;
    transform().setPosition(Vector3::lerp(transform().position(), goal(), t));
    lookAtTarget();
}
