#include "scene/actions.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/fields/field_codec.h"

const RecordType& Actions::fieldTable() {
    static const RecordType t = RecordType::define<Actions>("Actions")
                                    .field("disableObjs", &Actions::disableObjs)
                                    .field("enableObjs", &Actions::enableObjs)
                                    .field("toggleObjs", &Actions::toggleObjs)
                                    .field("sendTrigger", &Actions::sendTrigger)
                                    .field("triggerTargets", &Actions::triggerTargets)
                                    .field("sendMsg", &Actions::sendMsg)
                                    .field("stringMsg", &Actions::stringMsg)
                                    .field("argument", &Actions::argument)
                                    .field("sendMsgTargets", &Actions::sendMsgTargets);
    return t;
}

void runActions(const Actions& actions, const GameObject* self, const std::function<void()>& onSelfListed) {
    const Actions a = actions;
    for (const Ref<GameObject>& ref : a.disableObjs) {
        GameObject* o = ref.get();
        if (!o) continue;
        if (o == self) {
            if (onSelfListed) onSelfListed();
        } else {
            o->setActive(false);
        }
    }
    for (const Ref<GameObject>& ref : a.enableObjs)
        if (GameObject* o = ref.get()) o->setActive(true);
    for (const Ref<GameObject>& ref : a.toggleObjs)
        if (GameObject* o = ref.get()) o->setActive(!o->activeSelf());
    if (a.sendTrigger)
        for (const Ref<GameObject>& ref : a.triggerTargets)
            if (GameObject* o = ref.get()) o->sendMessage("Trigger");
    if (a.sendMsg && !a.sendMsgTargets.empty())
        for (const Ref<GameObject>& ref : a.sendMsgTargets)
            if (GameObject* o = ref.get()) o->sendMessage(a.stringMsg, MessageArg(a.argument));
}

ActionRunGuard::ActionRunGuard(bool& isRunning, bool& hasReported, Log& log, const GameObject* context)
    : m_isRunning(isRunning), m_entered(!isRunning) {
    if (m_entered) {
        m_isRunning = true;
    } else if (!hasReported) {
        hasReported = true;
        log.warning("Actions: this trigger was fired again by its own actions; the repeated run is skipped",
                    context);
    }
}

ActionRunGuard::~ActionRunGuard() {
    if (m_entered) m_isRunning = false;
}
