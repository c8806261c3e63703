/*
 * Collects the session's lap times and renders them as a short text list. While enabled, the
 * component listens for the track's finish event; a finish with a positive lap time is appended to
 * the engine's session numbers and the text is rebuilt from them. Disabling ends the subscription
 * but leaves the stored laps alone, so enabling again shows them at once.
 */
#include "game/lap_list.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/text.h"
#include "track/track_manager.h"

const ComponentType& LapList::type() {
    using T = LapList;
    static const ComponentType t = ComponentType::define<T, Component>("LapList")
                                       .field("track", &T::track)
                                       .field("list", &T::list)
                                       .field("shown", &T::shown);
    return t;
}

std::string LapList::listText(const std::vector<float>& laps, int shown) {
    std::string text;
    writeListText(text, laps, shown);
    return text;
}

void LapList::writeListText(std::string& text, const std::vector<float>& laps, int shown) {
    text.clear();
    if (laps.empty()) {
        text += "No laps yet";
        return;
    }
    // Searched over all laps, not only the shown ones, so no line is marked when the best lap has
    // scrolled out. On a tie the earliest lap wins.
    const auto best = std::min_element(laps.begin(), laps.end());
    const int count = static_cast<int>(laps.size());
    // With 7 laps and shown = 5, i runs from 6 down to 2, giving "Lap 7" to "Lap 3". A shown of 0
    // or less counts as 1.
    for (int i = count - 1; i >= std::max(0, count - std::max(shown, 1)); --i) {
        if (!text.empty()) text += '\n';
        // Piece by piece: each piece is short enough to need no heap of its own.
        text += "Lap ";
        text += std::to_string(i + 1);
        text += "   ";
        text += TrackManager::lapTimeText(laps[static_cast<std::size_t>(i)]);
        if (laps.begin() + i == best) text += "   best";
    }
}

void LapList::onEnable() {
    // Room for a long session's laps and their list, made before the flight.
    constexpr std::size_t kLapRoom = 256;
    constexpr std::size_t kTextRoom = 512;
    std::vector<float>& laps = engine().session().numbers(kSessionKey);
    if (laps.capacity() < kLapRoom) laps.reserve(kLapRoom);
    m_text.reserve(kTextRoom);
    if (Text* label = list.get()) label->text.reserve(kTextRoom);
    // The handler holds a bare this, so onDisable() has to remove it.
    m_subscription = TrackManager::onTrackManagerFinished.add([this] { noteLap(); });
    show();
}

void LapList::onDisable() {
    TrackManager::onTrackManagerFinished.remove(m_subscription);
    m_subscription = 0;
}

void LapList::noteLap() {
    const TrackManager* finished = track.get();
    // A lap that took no rendered frame measured nothing (see TrackManager).
    if (!finished || !(finished->lapTime > 0)) return;
    engine().session().numbers(kSessionKey).push_back(finished->lapTime);
    show();
}

void LapList::show() {
    Text* label = list.get();
    if (!label) return;
    writeListText(m_text, engine().session().numbers(kSessionKey), shown);
    // Copied rather than moved, so m_text keeps its reserved room for the next lap.
    if (label->text != m_text) label->text = m_text;
}
