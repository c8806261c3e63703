#include "telemetry/angular_rotation_manager.h"

#include <string>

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
    label->text = std::string("(").append(formatNumber(r.x, "F0")) + ", " + formatNumber(r.y, "F0") + ", " +
                  formatNumber(r.z, "F0") + ")";
}
