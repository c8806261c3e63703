#pragma once
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/vector3.h"
#include "platform/ui/shown_value.h"

class Rigidbody;
class Text;

// Rotation-rate read-out, each fixed step: the body's angular velocity in
// degrees per second in the drone's own axes (x pitch, y yaw, z roll), as
// "(x, y, z)" in whole numbers — a yaw to the right at 1 rad/s reads
// "(0, 57, 0)".
class AngularRotationManager : public Component {
public:
    DRONESIM_COMPONENT(AngularRotationManager)

    void fixedUpdate() override;

private:
    // ---- in declared order; the first and the last are scene data

    Ref<Rigidbody> _drone;
    // The rate shown last.
    Vector3 _localAngularRotation;
    Ref<Text> _text;
    // The label shown on last and, per axis, the rates that keep its text.
    const Text* m_shownOn = nullptr;
    FixedTextRange m_shownRange[3];
};
