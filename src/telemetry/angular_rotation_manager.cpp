#include "telemetry/angular_rotation_manager.h"

#include "platform/core/number_format.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"

const ComponentType& AngularRotationManager::type() {
    using T = AngularRotationManager;
    static const ComponentType t = ComponentType::define<T, Component>("AngularRotationManager")
                                       .field("_drone", &T::_drone)
                                       .state("_localAngularRotation", &T::_localAngularRotation)
                                       .field("_text", &T::_text);
    return t;
}

void AngularRotationManager::fixedUpdate() {
    const Rigidbody* body = _drone.get();
    if (!body) return;
    constexpr float kDegreesPerRadian = 57.29578f;
    _localAngularRotation = body->transform().inverseTransformDirection(body->angularVelocity() * kDegreesPerRadian);
    Text* label = _text.get();
    if (!label) return;
    const Vector3& r = _localAngularRotation;
    if (!m_shown.changes(label, r)) return;
    // Written in place: assigning into the label's own text keeps its buffer,
    // where a new string each step would allocate.
    char text[3 * kMaxFloatFixedText + 6];
    char* end = text;
    *end++ = '(';
    end = writeFixed(end, r.x, 0);
    *end++ = ',';
    *end++ = ' ';
    end = writeFixed(end, r.y, 0);
    *end++ = ',';
    *end++ = ' ';
    end = writeFixed(end, r.z, 0);
    *end++ = ')';
    if (label->text.capacity() < sizeof(text)) label->text.reserve(sizeof(text));   // once: the widest text fits
    label->text.assign(text, end);
}
