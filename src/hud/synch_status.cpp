/*
 * Passes the on/off state of one member to the rest of its group. awake() sets up the links: a
 * master collects the instances below it in synchAll, and a member looks up its master. onEnable()
 * and onDisable() then compare the object's own switch with status, store a change and call
 * updateStatusAll(), which walks the master's list and switches members with the same index
 * through setStatus().
 */
#include "hud/synch_status.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/fields/field_codec.h"

const ComponentType& SynchStatus::type() {
    using T = SynchStatus;
    static const ComponentType t = ComponentType::define<T, Component>("SynchStatus")
                                       .field("isActive", &T::isActive)
                                       .field("status", &T::status)
                                       .field("index", &T::index)
                                       .field("masterParent", &T::masterParent)
                                       .field("isMaster", &T::isMaster)
                                       .field("synchAll", &T::synchAll)
                                       .field("synchAllIsDone", &T::synchAllIsDone)
                                       .method("updateStatusAll", &T::updateStatusAll);
    return t;
}

void SynchStatus::awake() {
    if (isMaster) {
        // A scene that sets synchAllIsDone keeps the synchAll list it supplies.
        if (synchAllIsDone) return;
        synchAllIsDone = true;
        synchAll.clear();
        for (SynchStatus* s : gameObject()->getComponentsInChildren<SynchStatus>(true)) synchAll.emplace_back(s);
        return;
    }
    if (masterParent) return;
    for (SynchStatus* s : gameObject()->getComponentsInParent<SynchStatus>(true)) {
        if (s->isMaster && s->isActive) {
            masterParent = s;
            return;
        }
    }
    log().warning("GameObject " + name() + " missing SynchStatus MasterParent!", gameObject());
    isActive = false;
}

void SynchStatus::onEnable() {
    if (isMaster) return;
    if (gameObject()->activeSelf() && !status) {
        status = true;
        updateStatusAll();
    }
}

void SynchStatus::onDisable() {
    if (isMaster) return;
    // Switched off directly, not hidden with an ancestor.
    if (!gameObject()->activeSelf() && status) {
        status = false;
        updateStatusAll();
    }
}

void SynchStatus::updateStatusAll() {
    SynchStatus* master = masterParent.get();
    // A member whose masterParent stayed null ends here: it tracks its own status but switches no
    // one else.
    if (isMaster || !master) return;
    // A copy: switching members runs their handlers, which may wake other masters.
    const std::vector<Ref<SynchStatus>> members = master->synchAll;
    for (const Ref<SynchStatus>& ref : members) {
        SynchStatus* member = ref.get();
        // An announcing member that meets itself in the list already matches and is skipped.
        if (member && member->index == index && member->status != status) member->setStatus(member->index, status);
    }
}

void SynchStatus::setStatus(int indexToUpdate, bool active) {
    if (indexToUpdate != index || isMaster) return;
    // Stored before the switch, because setActive() runs onEnable() or onDisable(), and those
    // announce only when status differs from the object's state. In the other order each switched
    // member would announce again.
    status = active;
    gameObject()->setActive(active);
}
