/*
 * Reads elapsed game time in sample periods and blends two samples into the state at a moment
 * between them.
 */
#include "recorder/record_clock.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"

double RecordClock::periods() const {
    const double periods = m_seconds / static_cast<double>(kRecordSampleSeconds);
    const double whole = std::round(periods);
    // 2.00003 becomes 2, while 2.4 is returned as it is.
    return std::fabs(periods - whole) < 1e-4 ? whole : periods;
}

DataReadingStructure interpolateSamples(const DataReadingStructure& a, const DataReadingStructure& b, float t) {
    // Written as a negation so that a NaN also gives `a`.
    if (!(t > 0)) return a;
    if (t >= 1) return b;
    // Starting from `b` gives every field not blended below the value it has there.
    DataReadingStructure s = b;
    s.Roll = Mathf::lerp(a.Roll, b.Roll, t);
    s.Pitch = Mathf::lerp(a.Pitch, b.Pitch, t);
    s.Yaw = Mathf::lerp(a.Yaw, b.Yaw, t);
    s.Throttle = Mathf::lerp(a.Throttle, b.Throttle, t);
    s.Position = Vector3::lerp(a.Position, b.Position, t);
    // Blending the angles as plain numbers would take a turn from 350 to 10 degrees through 180;
    // the quaternions take it through 0.
    s.Rotation = Quaternion::slerp(Quaternion::euler(a.Rotation), Quaternion::euler(b.Rotation), t).eulerAngles();
    s.Velocity = Vector3::lerp(a.Velocity, b.Velocity, t);
    s.AngularVelocity = Vector3::lerp(a.AngularVelocity, b.AngularVelocity, t);
    s.Drag = Mathf::lerp(a.Drag, b.Drag, t);
    s.AngularDrag = Mathf::lerp(a.AngularDrag, b.AngularDrag, t);
    return s;
}
