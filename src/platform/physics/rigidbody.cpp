/*
 * Ties a body on a game object to the PhysicsWorld that simulates it. m_link.world decides how the
 * rest behaves: while it is set, velocities are read from and written to the world and forces
 * gather in m_link.pending; while it is null, velocities live in the link itself and forces are
 * dropped. onEnable() asks the engine for the world and joins it; onDisable() and the destructor
 * leave it. Writes to the watched fields arrive through fieldWritten(), which passes them on to
 * the joined world.
 */
#include "platform/physics/rigidbody.h"

#include "platform/fields/field_codec.h"
#include "platform/physics/watched_field_codec.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"

const ComponentType& Rigidbody::type() {
    static const ComponentType t = ComponentType::define<Rigidbody, Component>("Rigidbody")
                                       .field("mass", &Rigidbody::mass)
                                       .field("drag", &Rigidbody::drag)
                                       .field("angularDrag", &Rigidbody::angularDrag)
                                       .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
                                       .field("useGravity", &Rigidbody::useGravity)
                                       .field("isKinematic", &Rigidbody::isKinematic)
                                       .field("centerOfMass", &Rigidbody::centerOfMass)
                                       .state("velocity", &Rigidbody::velocity)
                                       .state("angularVelocity", &Rigidbody::angularVelocity);
    return t;
}

// m_link is named here, yet Link's copy constructor takes nothing over. Were the world pointer
// copied, destroying the copy would call removeBody() for a body that had not joined.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(*this, other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      maxAngularVelocity(other.maxAngularVelocity),
      useGravity(other.useGravity),
      isKinematic(*this, other.isKinematic),
      centerOfMass(*this, other.centerOfMass),
      m_link(other.m_link) {}

void Rigidbody::fieldWritten() {
    if (m_link.world) m_link.world->bodyWritten(*this);
}

Rigidbody::~Rigidbody() {
    if (m_link.world) m_link.world->removeBody(*this);
}

void Rigidbody::onEnable() {
    PhysicsWorld* world = engine().service<PhysicsWorld>();
    if (!world) {
        // The flag limits the message to one per component, however often it is enabled without a
        // world.
        if (!m_link.hasReportedNoWorld)
            log().error("Rigidbody has no physics world to join: the engine has no PhysicsWorld service", gameObject());
        m_link.hasReportedNoWorld = true;
        return;
    }
    world->addBody(*this);
}

void Rigidbody::onDisable() {
    if (m_link.world) m_link.world->removeBody(*this);
}

Vector3 Rigidbody::velocity() const {
    // The last argument picks the velocity: false for linear, true for angular.
    return m_link.world ? m_link.world->velocity(*this, false) : m_link.velocity;
}

void Rigidbody::setVelocity(Vector3 v) {
    if (m_link.world)
        m_link.world->setVelocity(*this, v, false);
    else
        m_link.velocity = v;
}

Vector3 Rigidbody::angularVelocity() const {
    return m_link.world ? m_link.world->velocity(*this, true) : m_link.angularVelocity;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
    if (m_link.world)
        m_link.world->setVelocity(*this, w, true);
    else
        m_link.angularVelocity = w;
}

Vector3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::setPosition(Vector3 p) { transform().setPosition(p); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::setRotation(Quaternion q) { transform().setRotation(q); }

void Rigidbody::movePosition(Vector3 p) {
    if (!m_link.world) {
        transform().setPosition(p);
        return;
    }
    // The transform write has to fall between these two calls: the world then knows this body is
    // being swept rather than placed. Clearing it at once keeps later writes ordinary.
    m_link.world->setSweeping(this);
    transform().setPosition(p);
    m_link.world->setSweeping(nullptr);
}

// Outside a world nothing accumulates: the forces would act on whatever
// velocity the body has when it joins, long after they were meant.
void Rigidbody::addForce(Vector3 force, ForceMode mode) {
    // One sum per mode, since each mode is scaled differently at the step: two Force calls of (0,
    // 1, 0) and one Impulse leave (0, 2, 0) in slot 0 and the impulse in slot 2.
    if (m_link.world) m_link.pending.force[static_cast<int>(mode)] += force;
}

void Rigidbody::addRelativeForce(Vector3 localForce, ForceMode mode) {
    // Turned to world axes with the rotation of this moment; a later turn before the step does not
    // turn the force.
    addForce(transform().rotation() * localForce, mode);
}

void Rigidbody::addTorque(Vector3 torque, ForceMode mode) {
    if (m_link.world) m_link.pending.torque[static_cast<int>(mode)] += torque;
}

void Rigidbody::addRelativeTorque(Vector3 localTorque, ForceMode mode) {
    addTorque(transform().rotation() * localTorque, mode);
}

void Rigidbody::addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    // The lever arm is taken at the step, against the centre of mass in force then.
    if (m_link.world) m_link.pending.atPoints.push_back({force, worldPoint, mode});
}
