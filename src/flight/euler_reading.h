#pragma once
#include <cstring>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

// The Euler angles of a rotation that several readers convert in turn: the
// conversion (three arc tangents in double) runs again only when the
// rotation's bits differ from the last one converted, so the readings are
// bit for bit those of rotation.eulerAngles(). A drone's rotation changes
// once per physics step, but its flight model, tilt read-out and ghost each
// read it every step or frame. Plain value.
class EulerReading {
public:
    Vector3 of(const Quaternion& rotation) {
        if (!m_isRead || std::memcmp(&rotation, &m_rotation, sizeof(Quaternion)) != 0) {
            m_rotation = rotation;
            m_degrees = rotation.eulerAngles();
            m_isRead = true;
        }
        return m_degrees;
    }

private:
    Quaternion m_rotation;
    Vector3 m_degrees;
    bool m_isRead = false;
};
