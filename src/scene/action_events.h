#pragma once
#include "platform/core/component.h"
#include "scene/actions.h"

// Runs its actions when the chosen event reaches it: being enabled, one of
// the trigger entry points (messages, UI buttons, scene wiring) or an
// animation event. With `All` only a direct TriggerAction() runs it.
class ActionEvents : public Component {
public:
    DRONESIM_COMPONENT(ActionEvents)

    enum class Receiver { None, All, OnEnable, Trigger, TriggerA, TriggerB, AnimTrigger };

    // scene-settable fields, in declared order
    Receiver modeReceiver = Receiver::All;
    // Deactivate the own object after a run. Also set by a run that finds the
    // own object in disableObjs (unless dontDisableThis), and then stays set.
    bool disableOnComplete = false;
    bool dontDisableThis = false;
    // Disable this component after a run; enabling it again re-arms it.
    bool runOnce = false;
    Actions actions;

    // Each runs the record only when modeReceiver names it.
    void Trigger();
    void TriggerA();
    void TriggerB();
    // Called by animation events (there is no animation record to read).
    void animTrigger();
    // Runs the record while this component is enabled, whatever receiver is
    // chosen, unless it is None.
    void TriggerAction();
    // The record, then runOnce and disableOnComplete.
    void run();

    void onEnable() override;

private:
    void triggerIf(Receiver receiver);

    bool m_isRunning = false;
    bool m_hasReportedLoop = false;
};
