/*
 * Turns its object toward the target's current position in the late update, and leaves the
 * rotation alone without a target.
 */
#include "scene/look_at.h"

#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"

const ComponentType& LookAt::type() {
    static const ComponentType t =
        ComponentType::define<LookAt, Component>("LookAt").field("target", &LookAt::target);
    return t;
}

void LookAt::lateUpdate() {
    if (GameObject* o = target.get()) transform().lookAt(o->transform().position(), Vector3::up());
}
