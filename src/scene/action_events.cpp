/*
 * Runs a configured list of actions when the event it is set to answer arrives. The named triggers
 * and the enable handler compare their own kind with the chosen receiver, then share one gate that
 * wants the component enabled and a receiver other than None. The run itself can also be called by
 * name, which skips both tests.
 */
#include "scene/action_events.h"

#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"

const ComponentType& ActionEvents::type() {
    using T = ActionEvents;
    using R = Receiver;
    static const ComponentType t =
        ComponentType::define<T, Component>("ActionEvents")
            .enumField("modeReceiver", &T::modeReceiver,
                       {{"None", R::None},
                        {"All", R::All},
                        {"OnEnable", R::OnEnable},
                        {"Trigger", R::Trigger},
                        {"TriggerA", R::TriggerA},
                        {"TriggerB", R::TriggerB},
                        {"AnimTrigger", R::AnimTrigger}})
            .field("disableOnComplete", &T::disableOnComplete)
            .field("dontDisableThis", &T::dontDisableThis)
            .field("runOnce", &T::runOnce)
            .field("actions", &T::actions)
            .method("Trigger", &T::Trigger)
            .method("TriggerA", &T::TriggerA)
            .method("TriggerB", &T::TriggerB)
            .method("animTrigger", &T::animTrigger)
            .method("TriggerAction", &T::TriggerAction)
            .method("run", &T::run);
    return t;
}

void ActionEvents::Trigger() { triggerIf(Receiver::Trigger); }
void ActionEvents::TriggerA() { triggerIf(Receiver::TriggerA); }
void ActionEvents::TriggerB() { triggerIf(Receiver::TriggerB); }
void ActionEvents::animTrigger() { triggerIf(Receiver::AnimTrigger); }

void ActionEvents::triggerIf(Receiver receiver) {
    if (modeReceiver == receiver) TriggerAction();
}

void ActionEvents::TriggerAction() {
    if (enabled() && modeReceiver != Receiver::None) run();
}

void ActionEvents::run() {
    // An action may lead back to this component; a call the guard does not let in returns before
    // running anything.
    ActionRunGuard guard(m_isRunning, m_hasReportedLoop, log(), gameObject());
    if (!guard.entered()) return;
    GameObject* self = gameObject();
    // When runActions calls this function, the disableOnComplete set in the scene is overwritten,
    // and the test after the actions sees the new value.
    runActions(actions, self, [this] { disableOnComplete = !dontDisableThis; });
    // Later triggers then stop at the enabled test in TriggerAction; a direct call to run does not
    // pass through it.
    if (runOnce) setEnabled(false);
    if (disableOnComplete) self->setActive(false);
}

void ActionEvents::onEnable() {
    // An object can be active itself under an inactive parent; the hierarchy test keeps the
    // actions from running then.
    if (modeReceiver == Receiver::OnEnable && gameObject()->activeInHierarchy() && gameObject()->activeSelf() &&
        enabled())
        TriggerAction();
}
