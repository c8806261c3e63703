#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class Scene;
class Text;

// One line of text for the player in a label: a lasting message stays until
// replaced; a timed one clears itself after its seconds, unless a newer text
// is showing by then (the clear only removes the text it was set for).
// Callers reach the panel enabled last through `current`, or every panel at
// once through showAll.
class DisplayMsg : public Component {
public:
    DRONESIM_COMPONENT(DisplayMsg)

    // The panel enabled last; empty until one is enabled and once it is
    // destroyed.
    static inline Ref<DisplayMsg> current;

    // scene-settable field: the label that shows the message.
    Ref<Text> msgTxt;

    // Shows `msg`, cleared after `timed` seconds when `timed` > 0. An empty
    // `msg` blanks the label and cancels a pending clear. A lasting message
    // leaves a pending clear pending.
    void displayMsg(const std::string& msg, float timed);
    void displayMsg(const std::string& msg) { displayMsg(msg, 0); }
    // Shown for 5 seconds.
    void displayQuickMsg(const std::string& msg) { displayMsg(msg, 5); }
    // The scheduled clear: blanks the label only while it still shows the
    // timed message.
    void timedClearMsg();

    // displayMsg on `current`; nothing while it is empty.
    static void show(const std::string& msg, float timed);
    // displayMsg on every panel of `scene`, inactive ones included. Callers
    // that are components pass their own scene().
    static void showAll(const Scene& scene, const std::string& msg, float timed);
    // The same on the scene of `current` (there is no global scene to ask):
    // nothing while no panel has been enabled, even if inactive ones exist.
    static void showAll(const std::string& msg, float timed);

    void onEnable() override;

    // The message whose clear is pending; empty when none is.
    const std::string& pendingTimedMessage() const { return lastTimedMsg; }

private:
    std::string lastTimedMsg;
    bool m_hasWarnedNoLabel = false;
};
