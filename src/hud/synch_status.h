#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

// Keeps scene objects that stand for the same thing in the same on/off
// state. A master sits on a parent object; members below it carry a group
// number (`index`). When a member's object is switched on or off by itself
// (not through an ancestor), every other member of its group under its
// master is switched the same way. A switched member finds its status
// already matching, so the propagation never loops.
class SynchStatus : public Component {
public:
    DRONESIM_COMPONENT(SynchStatus)

    // scene-settable fields, in declared order
    // A master is found only while it is on; a member that finds none turns
    // its own off.
    bool isActive = true;
    // The on/off state this member last took or announced.
    bool status = false;
    // The group number.
    int index = 0;
    // When the scene leaves it empty: the nearest active master on the own
    // object or above it, found when the component wakes.
    Ref<SynchStatus> masterParent;
    bool isMaster = false;
    // Master only: every instance on the master's object and below it,
    // inactive ones included, collected once when it wakes.
    std::vector<Ref<SynchStatus>> synchAll;
    bool synchAllIsDone = false;

    // Takes `active` and switches the own object when `indexToUpdate` is
    // this member's group; a master ignores it. (Two arguments: code only,
    // not a named operation.)
    void setStatus(int indexToUpdate, bool active);
    // Announces `status` to the other members of the group.
    void updateStatusAll();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
};
