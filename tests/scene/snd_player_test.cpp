/*
 * Checks which player SndPlayer's static operations reach, and with which clip and volume. Sounds
 * go to the null audio of SceneWorld, which records each start, so the tests read back clip name,
 * scale and object path without a sound device. The state shared by the tests is
 * SndPlayer::current: a player takes it over on being enabled, so the order in which players are
 * made or switched on decides who answers.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "scene/snd_player.h"
#include "scene_world.h"

namespace {

class SoundPlayer : public SceneWorld {
protected:
    // A player on its own object with hover, click and effect sounds.
    SndPlayer* makePlayer(const std::string& name, const std::function<void(SndPlayer&)>& tune = {}) {
        // The AudioSource comes with play-on-awake off, so the recorded starts come from the
        // player alone.
        GameObject* o = create(name);
        o->addComponent<AudioSource>([](AudioSource& s) { s.setPlayOnAwake(false); });
        // The list is filled before tune runs, so a tune can shorten it. Both run before the
        // player is enabled, which is why playOnEnable set in a tune already takes effect.
        return o->addComponent<SndPlayer>([&](SndPlayer& p) {
            p.sounds = {clip("ui_hover"), clip("ui_click"), clip("gate_chime")};
            if (tune) tune(p);
        });
    }
    AudioClipPtr clip(const std::string& name) { return audio->clips().find(name); }

    // Every static operation once.
    void playAllStatics() {
        SndPlayer::play(clip("bump"), 1);
        SndPlayer::play(2);
        SndPlayer::playHover();
        SndPlayer::playClick();
        SndPlayer::playEffect();
    }
};

TEST_F(SoundPlayer, StaticOperationsDoNothingWithoutALivePlayer) {
    playAllStatics();
    EXPECT_TRUE(soundsPlayed().empty());

    SndPlayer* p = makePlayer("Sounds");
    ASSERT_EQ(SndPlayer::current.get(), p);
    // After the destruction and one frame, current tests false without anyone resetting it, and
    // the static calls must then return quietly.
    p->gameObject()->destroy();
    stepFrames(1);
    EXPECT_FALSE(SndPlayer::current);
    playAllStatics();
    EXPECT_TRUE(soundsPlayed().empty());
}

TEST_F(SoundPlayer, ThePlayerEnabledLastIsCurrentAndDisablingKeepsIt) {
    SndPlayer* first = makePlayer("First");
    SndPlayer* second = makePlayer("Second");
    EXPECT_EQ(SndPlayer::current.get(), second);

    // Disabling the current player does not hand over to First, so the click is still expected on
    // "Second".
    second->setEnabled(false);
    EXPECT_EQ(SndPlayer::current.get(), second);
    SndPlayer::playClick();
    ASSERT_EQ(audio->started().size(), 1u);
    EXPECT_EQ(audio->started()[0].objectPath, "Second");

    // First is already enabled, so it has to go off and on again to claim current.
    first->setEnabled(false);
    first->setEnabled(true);
    EXPECT_EQ(SndPlayer::current.get(), first);
}

struct StaticCase {
    const char* name;
    float playerVolume;
    // Gets the library's "bump" clip for the operation that takes a clip.
    std::function<void(const AudioClipPtr& bump)> call;
    const char* clipName;
    float volumeScale;
};
// GoogleTest finds this by argument lookup and prints the case's name in failure messages in place
// of the struct's raw bytes.
void PrintTo(const StaticCase& c, std::ostream* os) { *os << c.name; }

class SoundPlayerStatics : public SoundPlayer, public ::testing::WithParamInterface<StaticCase> {};

// Only list sounds take the player's volume.
TEST_P(SoundPlayerStatics, FireOneShotOfTheRightClipAtTheRightVolume) {
    makePlayer("Sounds", [](SndPlayer& p) { p.volume = GetParam().playerVolume; });
    GetParam().call(clip("bump"));
    ASSERT_EQ(audio->started().size(), 1u);
    const NullAudio::Started& s = audio->started()[0];
    EXPECT_EQ(s.clipName, GetParam().clipName);
    EXPECT_FLOAT_EQ(s.volumeScale, GetParam().volumeScale);
    EXPECT_TRUE(s.isOneShot);
}

// In the first case a player volume of 0 would turn 0.3 into 0 if it were applied, so the expected
// 0.3 shows that it is not. The other cases leave the scale to the player, so 0.25 arrives.
INSTANTIATE_TEST_SUITE_P(
    SoundPlayer, SoundPlayerStatics,
    ::testing::Values(
        StaticCase{"ClipAtItsOwnScaleEvenAtPlayerVolumeZero", 0,
                   [](const AudioClipPtr& bump) { SndPlayer::play(bump, 0.3f); }, "bump", 0.3f},
        StaticCase{"ByIndex", 0.25f, [](const AudioClipPtr&) { SndPlayer::play(2); }, "gate_chime", 0.25f},
        StaticCase{"Hover", 0.25f, [](const AudioClipPtr&) { SndPlayer::playHover(); }, "ui_hover", 0.25f},
        StaticCase{"Click", 0.25f, [](const AudioClipPtr&) { SndPlayer::playClick(); }, "ui_click", 0.25f},
        StaticCase{"Effect", 0.25f, [](const AudioClipPtr&) { SndPlayer::playEffect(); }, "gate_chime", 0.25f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundPlayer, PlayOnEnablePlaysItsSoundAndAMutedPlayerStaysSilent) {
    makePlayer("Loud", [](SndPlayer& p) {
        p.playOnEnable = true;
        p.enableIndex = 2;
    });
    // Entry 2 of the list is the chime. No frame has been stepped, so it must have started while
    // the player was being made.
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"gate_chime"});

    makePlayer("Muted", [](SndPlayer& p) {
        p.mute = true;
        p.playOnEnable = true;
    });
    // Muted was enabled last and so receives these calls. The unchanged list shows that mute also
    // silences the call that brings its own clip.
    playAllStatics();
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"gate_chime"});
}

TEST_F(SoundPlayer, IndexOutsideTheListPlaysNothingAndLogsAnError) {
    // The braces copy the first clip before the assignment replaces the list, which leaves one
    // sound with index 0.
    makePlayer("Sounds", [](SndPlayer& p) { p.sounds = {p.sounds[0]}; });
    SndPlayer::play(5);
    SndPlayer::play(-1);
    // A click is entry 1, which this list lacks, hence the third error below.
    SndPlayer::playClick();
    EXPECT_TRUE(soundsPlayed().empty());
    EXPECT_EQ(logged().texts(LogLevel::Error),
              (std::vector<std::string>{"SndPlayer: sound index 5 is outside the list of 1 sounds",
                                        "SndPlayer: sound index -1 is outside the list of 1 sounds",
                                        "SndPlayer: sound index 1 is outside the list of 1 sounds"}));
}

}  // namespace
