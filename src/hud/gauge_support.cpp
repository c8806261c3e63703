/*
 * Holds the out-of-line helpers of the gauge widgets: the three-digit label, the one-time range
 * warning and the text that describes a looping chain.
 */
#include "hud/gauge_support.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/shown_value.h"
#include "platform/ui/text.h"

void showGaugeNumber(Text* label, float value) {
    // The pattern "000"'s text, built without a string per call.
    if (label) showReadout(label->text, value, ReadoutFormat{0, 3, 0});
}

bool GaugeRangeGuard::refuse(const Component& owner, const char* what) {
    if (!m_hasWarned) {
        m_hasWarned = true;
        const GameObject* object = owner.gameObject();
        owner.log().warning(std::string(owner.componentType().name) + " on '" + (object ? object->path() : "?") +
                                "': " + what + ", so it cannot place its element; the element stays where it is",
                            object);
    }
    // The constant false becomes the result of accepts(), so the caller skips placing its element
    // on every refusal, warned or not.
    return false;
}

std::string describeChainLoop(const std::vector<const GameObject*>& loop) {
    std::string text;
    for (const GameObject* o : loop) text += (o ? o->path() : std::string("?")) + " -> ";
    // Repeating the first path closes the loop: A and B give "A -> B -> A".
    if (!loop.empty()) text += loop.front() ? loop.front()->path() : std::string("?");
    return text;
}
