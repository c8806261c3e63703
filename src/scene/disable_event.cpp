/*
 * Runs a record of actions as its component goes off, guarded against being started again by that
 * same run.
 */
#include "scene/disable_event.h"

#include "platform/fields/field_codec.h"

const ComponentType& DisableEvent::type() {
    static const ComponentType t = ComponentType::define<DisableEvent, Component>("DisableEvent")
                                       .field("isActive", &DisableEvent::isActive)
                                       .field("actions", &DisableEvent::actions);
    return t;
}

void DisableEvent::onDisable() {
    if (!isActive) return;
    ActionRunGuard guard(m_isRunning, m_hasReportedLoop, log(), gameObject());
    if (!guard.entered()) return;
    // No callback is needed: finding the own object in the list simply does nothing.
    runActions(actions, gameObject(), {});
}
