/*
 * Ties a collider's life to the physics world: enabling joins it, disabling or destruction leaves
 * it, and field writes in between are passed on. The link to the world may be null, so each use
 * tests it first.
 */
#include "platform/physics/collider.h"

#include "platform/fields/field_codec.h"
#include "platform/physics/watched_field_codec.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"

const ComponentType& Collider::type() {
    static const ComponentType t = ComponentType::define<Collider, Component>("Collider")
                                       .field("isTrigger", &Collider::isTrigger)
                                       .field("center", &Collider::center);
    return t;
}

// Each watched field is bound to the new object, not to other, so its writes reach the right
// collider.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger(*this, other.isTrigger), center(*this, other.center), m_link(other.m_link) {}

void Collider::fieldWritten() {
    if (m_link.world) m_link.world->colliderWritten(*this);
}

Collider::~Collider() {
    // The subclass part is already destroyed here, so removal must not call shape().
    if (m_link.world) m_link.world->removeCollider(*this);
}

void Collider::onEnable() {
    PhysicsWorld* world = engine().service<PhysicsWorld>();
    if (!world) {
        // One report per object, however often it is enabled.
        if (!m_link.hasReportedNoWorld)
            log().error(componentType().name + " has no physics world to join: the engine has no PhysicsWorld service",
                        gameObject());
        m_link.hasReportedNoWorld = true;
        return;
    }
    world->addCollider(*this);
}

void Collider::onDisable() {
    if (m_link.world) m_link.world->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return m_link.world ? m_link.world->attachedBody(*this) : nullptr;
}
