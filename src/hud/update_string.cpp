/*
 * Writes a fixed text or another label's text into a target label. awake() fills in a missing
 * target, and onEnable(), update() and updateString() all go through copy(), whose argument tells
 * only how a missing target is reported. updateString() does not look at isActive, so a direct
 * call copies while the component is off.
 */
#include "hud/update_string.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/text.h"

const ComponentType& UpdateString::type() {
    using T = UpdateString;
    static const ComponentType t = ComponentType::define<T, Component>("UpdateString")
                                       .field("isActive", &T::isActive)
                                       .field("onEnable", &T::copyOnEnable)
                                       .field("update", &T::copyEveryFrame)
                                       .field("toString", &T::toString)
                                       .field("fromString", &T::fromString)
                                       .field("useCustomString", &T::useCustomString)
                                       .field("customString", &T::customString)
                                       .method("updateString", &T::updateString);
    return t;
}

void UpdateString::awake() {
    // A target set by the scene is kept. If the object has no Text either, toString stays null and
    // copy() reports it.
    if (!toString) toString = gameObject()->getComponent<Text>();
}

void UpdateString::onEnable() {
    if (gameObject()->activeInHierarchy() && isActive && copyOnEnable) copy(false);
}

void UpdateString::update() {
    if (isActive && copyEveryFrame) copy(true);
}

void UpdateString::updateString() { copy(false); }

void UpdateString::copy(bool isEveryFrame) {
    Text* target = toString.get();
    if (!target) {
        // Once for the copy of every frame: nothing logs every frame.
        if (!isEveryFrame || !m_hasReportedNoTarget) log().warning(name() + " : null toString!", gameObject());
        // Only the copy of every frame sets this, so an earlier warning from a direct call does
        // not use up its single report.
        if (isEveryFrame) m_hasReportedNoTarget = true;
        return;
    }
    // The fixed text takes precedence, so fromString is ignored while useCustomString is on.
    if (useCustomString)
        target->text = customString;
    else if (const Text* source = fromString.get())
        target->text = source->text;
    else
        target->text.clear();
}
