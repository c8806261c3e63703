#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class Text;
class TrackManager;

// The laps flown since the game started: every lap the track completes is
// kept in the engine's session memory (so a restart of the race keeps the
// list, and the next start of the game begins a new one; nothing is stored)
// and `list` shows the last `shown` of them, newest first, numbered from the
// first lap of the session, the fastest of them all marked " best".
class LapList : public Component {
public:
    DRONESIM_COMPONENT(LapList)

    static constexpr const char* kSessionKey = "laps";

    // scene-settable fields
    Ref<TrackManager> track;
    Ref<Text> list;
    int shown = 5;

    // The text for `laps` (seconds, oldest first).
    static std::string listText(const std::vector<float>& laps, int shown);
    // The same, written into `text` (whose room is kept: a lap end in a
    // steady race allocates nothing).
    static void writeListText(std::string& text, const std::vector<float>& laps, int shown);

    void onEnable() override;
    void onDisable() override;

private:
    void noteLap();
    void show();

    int m_subscription = 0;
    std::string m_text;
};
