#pragma once
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

// Keeps the own object's forward axis on `target` (world up as up), after
// every frame update so it sees where the target moved this frame.
class LookAt : public Component {
public:
    DRONESIM_COMPONENT(LookAt)

    // scene-settable field; nothing turns while it is empty.
    Ref<GameObject> target;

    void lateUpdate() override;
};
