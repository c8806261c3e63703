#include "cameras/showoff_camera.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"

const ComponentType& ShowoffCamera::type() {
    using T = ShowoffCamera;
    static const ComponentType t = [] {
        ComponentType d = ComponentType::define<T, Component>("ShowoffCamera");
        d.field("_transformToShow", &T::_transformToShow)
            .field("_positionInfront", &T::_positionInfront)
            .field("_movementSpeed", &T::_movementSpeed)
            .field("Pitch", &T::Pitch)
            .field("Roll", &T::Roll)
            .field("Yaw", &T::Yaw)
            .field("Throttle", &T::Throttle);
        return d;
    }();
    return t;
}

namespace {

bool isNonZero(float v) { return v < 0 || v > 0; }

}  // namespace

void ShowoffCamera::start() {
    if (!target()) return;
    if (!(_movementSpeed > 0))
        log().warning("ShowoffCamera: _movementSpeed is not above 0, so the move never ends by itself; "
                      "the showcase holds until a stick moves.",
                      gameObject());
    startRoutine("MoveCameraAround", MoveCameraAround());
}

void ShowoffCamera::update() {
    GameObject* shown = target();
    if (!shown) return;
    transform().lookAt(shown->transform().position());

    Input* in = engine().service<Input>();
    if (!in) return;
    if (!m_sticks[0]) {
        const char* names[] = {"Left_Y", "Left_X", "Right_Y", "Right_X"};
        for (int i = 0; i < 4; ++i) m_sticks[i] = in->axisId(names[i]);
    }
    Throttle = in->getAxis(m_sticks[0]);
    Yaw = -in->getAxis(m_sticks[1]);
    Pitch = -in->getAxis(m_sticks[2]);
    Roll = in->getAxis(m_sticks[3]);
    if (isNonZero(Throttle) || isNonZero(Yaw) || isNonZero(Pitch) || isNonZero(Roll)) endShowcase();
}

Routine ShowoffCamera::MoveCameraAround() {
    GameObject* shown = target();
    if (!shown) co_return;
    {
        // The offset turned into the target's axes is the start position
        // itself, in world coordinates: the target's own position is not
        // added. Only a target at the world origin is seen from in front;
        // one elsewhere is flown to from wherever the offset points.
        const Transform& t = shown->transform();
        transform().setPosition(t.forward() * _positionInfront.z + t.up() * _positionInfront.y +
                                t.right() * _positionInfront.x);
    }
    co_await Wait::seconds(0.25);

    shown = target();
    if (!shown) co_return;
    const Vector3 from = transform().position();
    const Vector3 to = from + shown->transform().right() * (-_positionInfront.x) * 2.0f;
    float t = time().deltaTime() * _movementSpeed;
    co_await Wait::nextFrame();
    for (;;) {
        transform().setPosition(Vector3::lerp(from, to, t));
        if (t > 1) {
            startRoutine("ZoomCameraInside", ZoomCameraInside());
            co_return;
        }
        t += time().deltaTime() * _movementSpeed;
        co_await Wait::nextFrame();
    }
}

Routine ShowoffCamera::ZoomCameraInside() {
    GameObject* shown = target();
    if (!shown) co_return;
    const Vector3 from = transform().position();
    // Taken once: a target that moves on is not chased.
    const Vector3 to = shown->transform().position();
    float t = 0;
    for (;;) {
        t += time().deltaTime() * _movementSpeed * 3;
        transform().setPosition(Vector3::lerp(from, to, t));
        co_await Wait::nextFrame();
        // Ends short of the target, so the last picture never shows it from inside.
        if (t > 0.9f) {
            endShowcase();
            co_return;
        }
    }
}

GameObject* ShowoffCamera::target() {
    if (GameObject* shown = _transformToShow.get()) return shown;
    if (!gameObject()->isDestroyRequested()) {
        log().warning("ShowoffCamera has no _transformToShow to show; the showcase ends.", gameObject());
        endShowcase();
    }
    return nullptr;
}

void ShowoffCamera::endShowcase() {
    // At once: no routine moves the camera again in this frame.
    stopAllRoutines();
    gameObject()->destroy();
}
