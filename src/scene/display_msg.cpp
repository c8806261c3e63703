/*
 * Shows a line of text in a label and blanks it later through a delayed call. Every way in, static
 * or scene-wired, ends in the two-argument displayMsg, which sets the label and schedules the
 * clear. lastTimedMsg ties the two together: it marks a clear as scheduled and holds the text that
 * clear may remove.
 */
#include "scene/display_msg.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/text.h"

namespace {
// The scheduled call's name: the delayed call and its cancellation must agree.
constexpr const char* kClearCall = "timedClearMsg";
}  // namespace

const ComponentType& DisplayMsg::type() {
    using T = DisplayMsg;
    using Show = void (T::*)(const std::string&);
    // displayMsg is overloaded; the cast picks the one-argument form, whose message has no time
    // limit.
    static const ComponentType t = ComponentType::define<T, Component>("DisplayMsg")
                                       .field("msgTxt", &T::msgTxt)
                                       .state("lastTimedMsg", &T::lastTimedMsg)
                                       .method("displayMsg", static_cast<Show>(&T::displayMsg))
                                       .method("displayQuickMsg", &T::displayQuickMsg)
                                       .method(kClearCall, &T::timedClearMsg);
    return t;
}

void DisplayMsg::displayMsg(const std::string& msg, float timed) {
    Text* label = msgTxt.get();
    if (!label && !m_hasWarnedNoLabel) {
        // Set before logging and not reset here, so a panel without a label warns once, not per
        // message.
        m_hasWarnedNoLabel = true;
        log().warning("DisplayMsg has no msgTxt label: messages are not shown", gameObject());
    }

    if (msg.empty()) {
        if (!lastTimedMsg.empty()) cancelInvoke(kClearCall);
        lastTimedMsg.clear();
        if (label) label->text.clear();
        return;
    }

    if (label) {
        label->text = msg;
        // Brings back a label whose object was switched off. Clearing only empties the text and
        // leaves the object active.
        label->gameObject()->setActive(true);
    }
    if (timed > 0) {
        // Without this, the same text shown for 5 seconds at 0 s and again at 3 s would be blanked
        // at 5 s, not 8 s, since the old clear would find its text still there.
        if (!lastTimedMsg.empty()) cancelInvoke(kClearCall);
        lastTimedMsg = msg;
        invoke(kClearCall, timed);
    }
}

void DisplayMsg::timedClearMsg() {
    Text* label = msgTxt.get();
    if (!label || lastTimedMsg != label->text) return;
    lastTimedMsg.clear();
    label->text.clear();
}

void DisplayMsg::show(const std::string& msg, float timed) {
    if (DisplayMsg* panel = current.get()) panel->displayMsg(msg, timed);
}

void DisplayMsg::showAll(const Scene& scene, const std::string& msg, float timed) {
    for (DisplayMsg* panel : scene.findObjectsOfType<DisplayMsg>(true)) panel->displayMsg(msg, timed);
}

void DisplayMsg::showAll(const std::string& msg, float timed) {
    if (DisplayMsg* panel = current.get()) showAll(panel->scene(), msg, timed);
}

void DisplayMsg::onEnable() {
    if (gameObject()->activeInHierarchy()) current = this;
}
