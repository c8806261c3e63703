#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/object_ref.h"

class GameObject;
class Log;
class RecordType;

// What an action trigger (ActionEvents, DisableEvent, KeyListener) or the
// object mover does when it fires. Everything comes from the scene; an
// empty (or destroyed) entry of a list is skipped.
struct Actions {
    std::vector<Ref<GameObject>> disableObjs;    // deactivated
    std::vector<Ref<GameObject>> enableObjs;     // activated
    std::vector<Ref<GameObject>> toggleObjs;     // own active flag inverted
    bool sendTrigger = false;
    std::vector<Ref<GameObject>> triggerTargets; // receive "Trigger" (no argument)
    bool sendMsg = false;
    std::string stringMsg;                       // name of the custom message
    std::string argument;                        // its one text argument
    std::vector<Ref<GameObject>> sendMsgTargets; // receive the custom message

    static const RecordType& fieldTable();
};

// Runs the record in its fixed order: deactivate disableObjs, activate
// enableObjs, toggle toggleObjs, send "Trigger", send the custom message.
// `self` listed in disableObjs is never deactivated here; `onSelfListed`
// runs at its place in the list instead (how each owner decides whether its
// object goes off at the end). The lists are copied first, so handlers
// that run on the way (enable, disable, messages) may change the record.
void runActions(const Actions& actions, const GameObject* self, const std::function<void()>& onSelfListed);

// Keeps a trigger from running again while its own run is on the stack: a
// record whose messages lead back to itself (directly or round a ring of
// triggers) would otherwise recurse until the stack overflows. The nested
// run is dropped and reported once per trigger.
class ActionRunGuard {
public:
    ActionRunGuard(bool& isRunning, bool& hasReported, Log& log, const GameObject* context);
    ~ActionRunGuard();
    ActionRunGuard(const ActionRunGuard&) = delete;
    ActionRunGuard& operator=(const ActionRunGuard&) = delete;

    // False for a nested run, which must do nothing.
    bool entered() const { return m_entered; }

private:
    bool& m_isRunning;
    bool m_entered;
};
