/*
 * Writes a rigid body's turning rate to a label in fixed steps while avoiding needless text work.
 * The rate is computed each step, but the text is rebuilt only when a component leaves the range
 * recorded in m_shownRange, and the label is assigned only when the new text differs. m_shownOn
 * ties those ranges to one label, so a different label starts afresh.
 */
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
    if (label == m_shownOn && m_shownRange[0].holds(r.x) && m_shownRange[1].holds(r.y) && m_shownRange[2].holds(r.z))
        return;
    // Written in place: assigning into the label's own text keeps its buffer,
    // where a new string each step would allocate.
    char text[3 * kMaxFloatFixedText + 6];
    // The 6 extra characters of the buffer are two brackets and two ", " separators. The length is
    // taken from end, not from a terminator.
    char* end = text;
    *end++ = '(';
    const float rates[3] = {r.x, r.y, r.z};
    const char* numbers[4];
    for (int axis = 0; axis < 3; ++axis) {
        if (axis > 0) {
            *end++ = ',';
            *end++ = ' ';
        }
        numbers[axis] = end;
        end = writeFixed(end, rates[axis], 0);
    }
    numbers[3] = end + 2;   // past ", "
    *end++ = ')';
    if (label == m_shownOn && label->text == std::string_view(text, static_cast<std::size_t>(end - text))) {
        // The ranges are filled only when the same text comes up again, so rates that change the
        // text every step cost no range work.
        for (int axis = 0; axis < 3; ++axis)
            m_shownRange[axis].cover(
                std::string_view(numbers[axis], static_cast<std::size_t>(numbers[axis + 1] - 2 - numbers[axis])), 0);
        return;
    }
    m_shownOn = label;
    // The old ranges belong to the old text; left in place, they could hold back a needed rewrite.
    for (FixedTextRange& range : m_shownRange) range.clear();
    if (label->text.capacity() < sizeof(text)) label->text.reserve(sizeof(text));   // once: the widest text fits
    label->text.assign(text, end);
}
