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
    if (laps.empty()) return "No laps yet";
    const auto best = std::min_element(laps.begin(), laps.end());
    std::string text;
    const int count = static_cast<int>(laps.size());
    for (int i = count - 1; i >= std::max(0, count - std::max(shown, 1)); --i) {
        if (!text.empty()) text += "\n";
        text += "Lap " + std::to_string(i + 1) + "   " + TrackManager::lapTimeText(laps[static_cast<std::size_t>(i)]);
        if (laps.begin() + i == best) text += "   best";
    }
    return text;
}

void LapList::onEnable() {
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
    if (Text* label = list.get()) label->text = listText(engine().session().numbers(kSessionKey), shown);
}
