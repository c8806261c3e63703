#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/lap_list.h"
#include "platform/ui/text.h"
#include "track/track_world.h"

// The laps flown since the game started, newest first with the fastest
// marked: a restart of the race keeps them, a new start of the game does not.

namespace {

class LapWorld : public TrackWorld {
protected:
    void SetUp() override {
        restart();
        race();
    }
    // The race scene again in the same engine (Restart), or after restart() a new game.
    void race() {
        engine().resetScene("race");
        track = {};
        buildTrack();
        makePlayerDrone();
        label = create("Pause/Laps/List")->addComponent<Text>();
        list = track.root->addComponent<LapList>([&](LapList& l) {
            l.track = track.manager;
            l.list = label;
        });
        stepFrames(1);
    }

    Text* label = nullptr;
    LapList* list = nullptr;
};

TEST_F(LapWorld, EveryCompletedLapIsListedNewestFirstWithTheFastestMarked) {
    EXPECT_EQ(label->text, "No laps yet");
    flyLap(10);   // 3 × 11 frames of 0.02 s
    flyLap(4);
    flyLap(20);
    EXPECT_EQ(label->text, "Lap 3   1.26 sec\nLap 2   0.30 sec   best\nLap 1   0.66 sec");
}

TEST_F(LapWorld, ARestartKeepsTheLapsAndANewGameStartsWithNone) {
    flyLap(10);
    race();
    EXPECT_EQ(label->text, "Lap 1   0.66 sec   best");
    flyLap(4);
    EXPECT_EQ(label->text, "Lap 2   0.30 sec   best\nLap 1   0.66 sec");
    restart();
    race();
    EXPECT_EQ(label->text, "No laps yet");
}

struct ListCase {
    const char* name;
    std::vector<float> laps;
    int shown;
    const char* expected;
};

class LapListText : public ::testing::TestWithParam<ListCase> {};

TEST_P(LapListText, ShowsTheLastLapsNumberedFromTheFirst) {
    EXPECT_EQ(LapList::listText(GetParam().laps, GetParam().shown), GetParam().expected);
}

const ListCase kLists[] = {
    {"None", {}, 5, "No laps yet"},
    {"OneIsTheBest", {27.5f}, 5, "Lap 1   27.50 sec   best"},
    {"OnlyTheLastShown", {30, 29, 28, 31}, 2, "Lap 4   31.00 sec\nLap 3   28.00 sec   best"},
    {"ABestScrolledOffIsNotMarked", {20, 29, 28}, 2, "Lap 3   28.00 sec\nLap 2   29.00 sec"},
    {"ATieMarksTheFirst", {25, 25}, 5, "Lap 2   25.00 sec\nLap 1   25.00 sec   best"},
    {"NoRoomStillShowsTheLast", {25, 24}, 0, "Lap 2   24.00 sec   best"},
};
INSTANTIATE_TEST_SUITE_P(Cases, LapListText, ::testing::ValuesIn(kLists),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
