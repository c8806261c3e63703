/*
 * Carries out a record of object switches and messages, and keeps a trigger from re-entering its
 * own run. A run first borrows a level from a program-wide pool, fills it with a copy of the
 * record and works from that copy to the end. A handler fired on the way may start the run of
 * another trigger, which borrows the next level; levels come back in reverse order as the calls
 * return. The guard is separate: its flags live in the caller, which creates it around the run.
 */
#include "scene/actions.h"

#include <memory>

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

namespace {

// The copies runActions works from, one per level of triggers firing
// triggers. Assigned, not built: the lists keep their storage from run to
// run, so a trigger fired mid-race does not allocate. Main thread only.
struct ActionCopies {
    // Held by pointer so that growing this vector during a nested run leaves the outer runs'
    // records where they are; runActions keeps a reference into one.
    std::vector<std::unique_ptr<Actions>> levels;
    // Levels in use, and so the index of the next free one: 0 when idle, 2 while a trigger fired
    // by another trigger runs.
    std::size_t depth = 0;
};

// Sized for the records scenes carry, so even the first trigger of a race
// (often at a lap's end) copies without allocating.
std::unique_ptr<Actions> madeLevel() {
    constexpr std::size_t kObjects = 8;
    constexpr std::size_t kText = 32;
    auto level = std::make_unique<Actions>();
    for (auto* list : {&level->disableObjs, &level->enableObjs, &level->toggleObjs, &level->triggerTargets,
                       &level->sendMsgTargets})
        list->reserve(kObjects);
    level->stringMsg.reserve(kText);
    level->argument.reserve(kText);
    return level;
}

// The first level is made with the program, not at the first trigger.
ActionCopies g_actionCopies = [] {
    ActionCopies copies;
    copies.levels.push_back(madeLevel());
    return copies;
}();

ActionCopies& actionCopies() { return g_actionCopies; }

class ActionCopy {
public:
    explicit ActionCopy(const Actions& actions) : m_copies(actionCopies()) {
        // Reached only by nesting deeper than before; the new level then stays for later runs.
        if (m_copies.depth == m_copies.levels.size()) m_copies.levels.push_back(madeLevel());
        m_copy = m_copies.levels[m_copies.depth++].get();
        *m_copy = actions;
    }
    ~ActionCopy() { --m_copies.depth; }
    ActionCopy(const ActionCopy&) = delete;
    ActionCopy& operator=(const ActionCopy&) = delete;
    const Actions& get() const { return *m_copy; }

private:
    ActionCopies& m_copies;
    Actions* m_copy = nullptr;
};

}  // namespace

void runActions(const Actions& actions, const GameObject* self, const std::function<void()>& onSelfListed) {
    const ActionCopy copy(actions);
    const Actions& a = copy.get();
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
    // The flag is read at this moment, after the two lists above: unless a handler steps in, an
    // object in both enableObjs and toggleObjs ends up off, and one listed twice here is back
    // where it began.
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
    // A nested guard leaves the flag alone; clearing it would let a third run in while the first
    // is still on the stack.
    if (m_entered) m_isRunning = false;
}
