/*
 * Stores position, rotation and scale relative to the parent and works out world values on demand
 * by walking up the owners' tree, so nothing is cached that could go stale. World setters convert
 * into the parent's space and store local values. Each setter ends in changed(), which passes the
 * news down to all descendants, since their world values moved too.
 */
#include "platform/core/transform.h"

#include "platform/core/game_object.h"

namespace {

// Divides per axis. An axis with zero scale gives 0 instead of an infinity or NaN that would
// spread into stored positions.
Vector3 divide(Vector3 v, Vector3 s) {
    auto d = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}

}  // namespace

Transform* Transform::parent() const {
    GameObject* p = m_owner->parent();
    return p ? &p->transform() : nullptr;
}

// Call it after the new values are stored, because the listener may read them at once. This
// object's listener runs before those of its children, and the cost grows with the size of the
// subtree.
void Transform::changed() {
    ++m_changeCount;
    if (m_listener) m_listener->onTransformChanged();
    // Bodies below follow their moved parent.
    for (std::size_t i = 0; i < m_owner->childCount(); ++i) m_owner->child(i)->transform().changed();
}

void Transform::setLocalPosition(Vector3 p) {
    m_localPosition = p;
    changed();
}

void Transform::setLocalRotation(Quaternion q) {
    // Normalizing on each store keeps rounding errors from building up when small turns are
    // applied again and again.
    m_localRotation = q.normalized();
    changed();
}

void Transform::setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::euler(degrees)); }

void Transform::setLocalScale(Vector3 s) {
    m_localScale = s;
    changed();
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->transformPoint(m_localPosition) : m_localPosition;
}

void Transform::setPosition(Vector3 worldPosition) {
    Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(worldPosition) : worldPosition);
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * m_localRotation : m_localRotation;
}

void Transform::setRotation(Quaternion worldRotation) {
    Transform* p = parent();
    // World rotation is parent * local, so the local one is inverse(parent) * world.
    setLocalRotation(p ? Quaternion::inverse(p->rotation()) * worldRotation : worldRotation);
}

void Transform::setEulerAngles(Vector3 degrees) { setRotation(Quaternion::euler(degrees)); }

// Writes both fields before a single changed(), so a listener never sees the new position with the
// old rotation and the subtree is notified once, not twice.
void Transform::setPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation) {
    Transform* p = parent();
    if (p) {
        m_localPosition = p->inverseTransformPoint(worldPosition);
        m_localRotation = (Quaternion::inverse(p->rotation()) * worldRotation).normalized();
    } else {
        m_localPosition = worldPosition;
        m_localRotation = worldRotation.normalized();
    }
    changed();
}

// Multiplies the scales axis by axis and ignores rotations, so below a rotated parent with uneven
// scale it is only an approximation.
Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vector3::scale(p->lossyScale(), m_localScale) : m_localScale;
}

Vector3 Transform::transformDirection(Vector3 local) const { return rotation() * local; }

Vector3 Transform::inverseTransformDirection(Vector3 world) const {
    return Quaternion::inverse(rotation()) * world;
}

// Applies scale and rotation at each level but no position, unlike transformPoint;
// transformDirection applies rotation only.
Vector3 Transform::transformVector(Vector3 local) const {
    Vector3 v = m_localRotation * Vector3::scale(m_localScale, local);
    Transform* p = parent();
    return p ? p->transformVector(v) : v;
}

Vector3 Transform::inverseTransformVector(Vector3 world) const {
    Transform* p = parent();
    Vector3 v = p ? p->inverseTransformVector(world) : world;
    return divide(Quaternion::inverse(m_localRotation) * v, m_localScale);
}

Vector3 Transform::transformPoint(Vector3 local) const {
    // Scale, then rotate, then move: with scale 2 and position (10, 0, 0), unrotated, the local
    // point (1, 0, 0) becomes (12, 0, 0).
    Vector3 v = m_localRotation * Vector3::scale(m_localScale, local) + m_localPosition;
    Transform* p = parent();
    return p ? p->transformPoint(v) : v;
}

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    Transform* p = parent();
    // Undoes the outermost parent first, then this level's steps in reverse order: (12, 0, 0) less
    // (10, 0, 0), divided by 2, is (1, 0, 0) again.
    Vector3 v = p ? p->inverseTransformPoint(world) : world;
    return divide(Quaternion::inverse(m_localRotation) * (v - m_localPosition), m_localScale);
}

Matrix4 Transform::localToWorldMatrix() const {
    Matrix4 local = Matrix4::trs(m_localPosition, m_localRotation, m_localScale);
    Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

Matrix4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

void Transform::rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion turn = Quaternion::euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        setLocalRotation(m_localRotation * turn);
    else
        setRotation(turn * rotation());
}

void Transform::rotate(Vector3 axis, float degrees, Space relativeTo) {
    Quaternion turn = Quaternion::angleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        setLocalRotation(m_localRotation * turn);
    else
        setRotation(turn * rotation());
}

void Transform::rotateAround(Vector3 worldPoint, Vector3 axis, float degrees) {
    Quaternion turn = Quaternion::angleAxis(degrees, axis);
    // Turns the offset from the pivot and the orientation by the same amount. Half a turn about y
    // around the origin takes (1, 0, 0) to (-1, 0, 0).
    setPositionAndRotation(worldPoint + turn * (position() - worldPoint), turn * rotation());
}

void Transform::translate(Vector3 offset, Space relativeTo) {
    // Self turns the offset by the rotation but doesn't scale it, so its length stays in world
    // units.
    setPosition(position() + (relativeTo == Space::Self ? transformDirection(offset) : offset));
}

void Transform::lookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 forward = worldTarget - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is
    // and no change is reported.
    if (forward.sqrLength() < 1e-12f) return;
    setRotation(Quaternion::lookRotation(forward, worldUp));
}
