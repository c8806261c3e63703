#pragma once
#include <cstdint>

#include "platform/math/matrix4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

class GameObject;

enum class Space { Self, World };

// Told when a transform is written (its own or an ancestor's), so a physics
// body can follow a placement at once.
class TransformListener {
public:
    virtual ~TransformListener() = default;
    virtual void onTransformChanged() = 0;
};

// Position, rotation and scale of a scene object relative to its parent. The
// world pose is the parents' poses composed; Euler angles read back in
// [0, 360) and follow the engine's convention (z, then x, then y about the
// world axes). The hierarchy itself lives on GameObject.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *m_owner; }
    Transform* parent() const;

    Vector3 localPosition() const { return m_localPosition; }
    void setLocalPosition(Vector3 p);
    Quaternion localRotation() const { return m_localRotation; }
    void setLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void setLocalEulerAngles(Vector3 degrees);
    Vector3 localScale() const { return m_localScale; }
    void setLocalScale(Vector3 s);

    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 degrees);
    // Product of the scales up the chain (exact without rotated non-uniform scales).
    Vector3 lossyScale() const;
    // Sets position and rotation together (one notification).
    void setPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    // Directions turn only; vectors turn and scale; points also move.
    Vector3 transformDirection(Vector3 local) const;
    Vector3 inverseTransformDirection(Vector3 world) const;
    Vector3 transformVector(Vector3 local) const;
    Vector3 inverseTransformVector(Vector3 world) const;
    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;

    // Rotates by Euler degrees about the object's own axes (Self) or the world axes.
    void rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void rotateAround(Vector3 worldPoint, Vector3 axis, float degrees);
    void translate(Vector3 offset, Space relativeTo = Space::Self);
    // Turns forward towards the target with `worldUp` as up.
    void lookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

    // Grows with every write to this transform or to an ancestor (a move in
    // the tree included), so a reader can tell an unchanged world pose
    // without composing it. Equal counts mean an unchanged pose.
    std::uint64_t changeCount() const { return m_changeCount; }

    void setListener(TransformListener* listener) { m_listener = listener; }
    TransformListener* listener() const { return m_listener; }

private:
    void changed();

    GameObject* m_owner;
    Vector3 m_localPosition{0, 0, 0};
    Quaternion m_localRotation = Quaternion::identity();
    Vector3 m_localScale{1, 1, 1};
    TransformListener* m_listener = nullptr;
    std::uint64_t m_changeCount = 0;
};
