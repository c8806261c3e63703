/*
 * Watches the drone's attitude and speed each update and shows a hint once it has lain upside down
 * long enough. A timer grows only while the drone is both inverted and slow, and a flag records
 * that the hint was put up, so it is shown once and later withdrawn.
 */
#include "game/upright_hint.h"

#include "flight/drone_movement.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"
#include "platform/input/key_code.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "scene/display_msg.h"

const ComponentType& UprightHint::type() {
    using T = UprightHint;
    static const ComponentType t = ComponentType::define<T, Component>("UprightHint")
                                       .field("drone", &T::drone)
                                       .field("seconds", &T::seconds)
                                       .field("restSpeed", &T::restSpeed);
    return t;
}

// Also used to recognise the hint on the panel later, so it must give the same text on every call.
std::string UprightHint::hintText() {
    return "Upside down: press " + std::string(keyCodeName(DroneMovement::kFlipKey)) + " (controller " +
           controllerButtonLabel(DroneMovement::kFlipControllerButton) + ") to turn the drone upright";
}

void UprightHint::update() {
    const DroneMovement* flown = drone.get();
    if (!flown) return;
    const Transform& pose = flown->transform();
    const Rigidbody* body = flown->gameObject()->getComponent<Rigidbody>();
    // Without a Rigidbody the speed is 0, so attitude alone decides for any positive restSpeed.
    const float speed = body ? body->velocity().length() : 0;
    const bool isUpsideDown = pose.up().y < 0;
    if (isUpsideDown && speed < restSpeed) {
        m_upsideDownSeconds += time().deltaTime();
        if (!m_isShowing && m_upsideDownSeconds >= seconds) {
            DisplayMsg::show(hintText(), 0);
            m_isShowing = true;
        }
        return;
    }
    // Any fast or upright frame restarts the count: 0.9 s of rest, one bounce, and a full
    // `seconds` is needed again.
    m_upsideDownSeconds = 0;
    if (isUpsideDown) return;   // tumbling: it may yet land either way
    if (!m_isShowing) return;
    m_isShowing = false;
    const DisplayMsg* panel = DisplayMsg::current.get();
    const Text* label = panel ? panel->msgTxt.get() : nullptr;
    // Cleared only if the panel still holds the hint, so a newer message survives.
    if (label && label->text == hintText()) DisplayMsg::show("", 0);
}
