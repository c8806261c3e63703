#include "scene/move.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"
#include "platform/input/key_code_codec.h"
#include "platform/math/quaternion.h"
#include "platform/physics/rigidbody.h"

namespace {
// Below this the stick counts as centred.
constexpr float kStickDeadZone = 0.01f;
}  // namespace

const ComponentType& Move::type() {
    using T = Move;
    static const ComponentType t = ComponentType::define<T, Component>("Move")
                                       .field("planet", &T::planet)
                                       .field("w", &T::w)
                                       .field("velocity", &T::velocity)
                                       .field("radius", &T::radius)
                                       .field("jumpForce", &T::jumpForce)
                                       .field("g", &T::g)
                                       .field("jump", &T::jump)
                                       .state("rigidbody", &T::rigidbody);
    return t;
}

void Move::start() { rigidbody = gameObject()->getComponent<Rigidbody>(); }

void Move::update() {
    Transform& self = transform();
    const float dt = time().deltaTime();
    if (const Input* input = engine().service<Input>()) {
        const float h = input->getAxis("Horizontal");
        if (std::fabs(h) > kStickDeadZone) self.rotate(Vector3::up(), w * h * dt, Space::Self);
        const float v = input->getAxis("Vertical");
        if (std::fabs(v) > kStickDeadZone) self.translate(Vector3::forward() * (velocity * v * dt), Space::Self);
        if (input->getKeyDown(KeyCode::Space) && !jump) {
            jump = true;
            if (rigidbody) rigidbody->addRelativeForce(Vector3::up() * jumpForce, ForceMode::Impulse);
        }
    }

    GameObject* world = planet.get();
    if (!world) return;
    standUp();
    const Vector3 centre = world->transform().position();
    const float s = (self.position() - centre).sqrLength();
    if (s <= radius * radius) {
        jump = false;
        self.setPosition(centre + radius * self.up());
        holdOnGround();
    } else {
        jump = true;
        if (rigidbody) rigidbody->addRelativeForce(Vector3::down() * (g / s), ForceMode::Impulse);
    }
}

void Move::holdOnGround() {
    // The surface stops the body: velocity into the planet (the fall, the
    // pulls of the last airborne frames) would otherwise stay in the body
    // while the walker is held up here, and eat the next jump.
    if (!rigidbody) return;
    const Vector3 up = transform().up();
    const Vector3 v = rigidbody->velocity();
    const float inward = Vector3::dot(v, up);
    if (inward < 0) rigidbody->setVelocity(v - inward * up);
}

void Move::standUp() {
    Transform& self = transform();
    const Vector3 u = (self.position() - planet->transform().position()).normalized();
    // At the very centre there is no "away from the planet": keep the pose.
    if (u == Vector3::zero()) return;
    Vector3 forward = Vector3::cross(self.right(), u);
    // A walker lying with its right axis along u (placed on the equator with
    // a level pose, say) has no forward from that product; its own forward,
    // laid onto the ground, keeps it where it stands instead of turning it
    // upright at the world's top.
    if (forward.sqrLength() < 1e-8f) forward = Vector3::projectOnPlane(self.forward(), u);
    self.setRotation(Quaternion::lookRotation(forward, u));
}
