/*
 * Checks when an AudioSource plays, where in its clip it stands and what the audio service
 * records, without a sound device. The fixture registers a NullAudio with the engine, source()
 * adds a component to a new object, and stepFrames moves time on by 1/64 s a frame, so positions
 * and endings can be worked out exactly. Starts are read back from the service's started() log.
 * Waking matters as well: a source may start by itself then, and a clip given by name is looked up
 * then.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "support/headless_world.h"

namespace {

// A binary fraction, so play positions add up exactly.
constexpr double kFrameSeconds = 1.0 / 64;

AudioClipPtr clipOf(double seconds, const char* name = "test") {
    // Zero samples at 1000 a second, since length and name are what these tests need: 0.25 s gives
    // 250 samples.
    return std::make_shared<const AudioClip>(name, 1000, std::vector<float>(static_cast<std::size_t>(seconds * 1000)));
}

class AudioSourceTest : public HeadlessWorld {
protected:
    void SetUp() override {
        // The engine is rebuilt first, because the service belongs to the engine it is added to
        // and would be lost with the old one.
        rebuildEngine(kFrameSeconds);
        audio = engine().addService(std::make_unique<NullAudio>());
    }

    AudioSource* source(AudioClipPtr clip, bool isLooping, bool isPlayOnAwake = false) {
        // The callback sets the clip and flags before the component wakes, in time for playOnAwake
        // to act on them.
        return create("Speaker")->addComponent<AudioSource>([&](AudioSource& s) {
            s.setClip(std::move(clip));
            s.setLoop(isLooping);
            s.setPlayOnAwake(isPlayOnAwake);
        });
    }

    NullAudio* audio = nullptr;
};

}  // namespace

TEST_F(AudioSourceTest, PlayStartsFromTheBeginningAndStopSilences) {
    AudioSource* s = source(clipOf(1.0), true);
    EXPECT_FALSE(s->isPlaying());

    s->play();
    EXPECT_TRUE(s->isPlaying());
    stepFrames(16);
    // 16 frames of 1/64 s.
    EXPECT_DOUBLE_EQ(s->playPositionSeconds(), 0.25);
    // Playing again while playing goes back to the start.
    s->play();
    EXPECT_DOUBLE_EQ(s->playPositionSeconds(), 0.0);

    // 80 frames are 1.25 s, which leaves 0.25 s into the second round.
    stepFrames(80);  // past the end: the loop wraps
    EXPECT_TRUE(s->isPlaying());
    EXPECT_DOUBLE_EQ(s->playPositionSeconds(), 0.25);

    s->stop();
    EXPECT_FALSE(s->isPlaying());
    stepFrames(1);
    EXPECT_FALSE(s->isPlaying());
}

namespace {

struct EndCase {
    const char* name;
    float pitch;
    // The length divided by the pitch, in frames: 1 s / 2 is 32 frames, 1 s / 0.5 is 128.
    int framesToEnd;   // of a 1 s clip
};

// Failure messages name the case rather than dump its bytes.
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class NonLoopingClip : public AudioSourceTest, public ::testing::WithParamInterface<EndCase> {};

}  // namespace

TEST_P(NonLoopingClip, EndsAfterItsLengthOverThePitch) {
    AudioSource* s = source(clipOf(1.0), false);
    s->setPitch(GetParam().pitch);
    s->play();
    // One frame before the end the clip must still play, and the next frame must end it; this pins
    // the length to the exact frame.
    stepFrames(GetParam().framesToEnd - 1);
    EXPECT_TRUE(s->isPlaying());
    stepFrames(1);
    EXPECT_FALSE(s->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Pitches, NonLoopingClip,
                         ::testing::Values(EndCase{"AtPitchOne", 1, 64}, EndCase{"TwiceAsFastAtPitchTwo", 2, 32},
                                           EndCase{"TwiceAsLongAtPitchHalf", 0.5f, 128}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, PitchAndVolumeChangeEveryFrameWithoutRestartingALoop) {
    AudioSource* s = source(clipOf(1.0), true);
    s->play();
    stepFrames(16);
    for (int frame = 0; frame < 16; ++frame) {
        s->setPitch(2);
        // Runs through 0 to 0.4, so the volume is also zero at times, which must not end the
        // sound.
        s->setVolume(0.1f * static_cast<float>(frame % 5));
        stepFrames(1);
    }
    EXPECT_TRUE(s->isPlaying());
    // 16 frames at pitch 1 give 0.25 s, and 16 at pitch 2 give 0.5 s. The sum stays below the 1 s
    // length, so no wrap can hide a restart.
    EXPECT_DOUBLE_EQ(s->playPositionSeconds(), 0.25 + 0.5);
    EXPECT_EQ(audio->started().size(), 1u);
}

TEST_F(AudioSourceTest, VolumeIsLimitedToZeroToOneAndPitchKeepsAnyPositiveValue) {
    AudioSource* s = source(nullptr, false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN has to read back as 0. It compares false with both limits, so a plain clamp would let it
    // through.
    const struct {
        float set, reads;
    } volumes[] = {{-0.5f, 0}, {0, 0}, {0.35f, 0.35f}, {1, 1}, {3, 1}, {nan, 0}};
    for (auto [set, reads] : volumes) {
        s->setVolume(set);
        EXPECT_EQ(s->volume(), reads) << "volume set to " << set;
    }
    for (float pitch : {0.25f, 1.0f, 2.0f, 3.5f}) {
        s->setPitch(pitch);
        EXPECT_EQ(s->pitch(), pitch);
    }
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheLoopAndStopEndsThemAll) {
    AudioSource* s = source(clipOf(1.0), false);
    // play() has not been called, so isPlaying() answers for the one-shots alone. The long one
    // runs from frame 0 to 64, the short one from 16 to 32; the checks fall at frames 48 and 64.
    s->playOneShot(clipOf(1.0, "long"), 0.5f);
    stepFrames(16);
    s->playOneShot(clipOf(0.25, "short"));
    stepFrames(32);   // the short one is over, the long one is not
    EXPECT_TRUE(s->isPlaying());
    stepFrames(16);
    EXPECT_FALSE(s->isPlaying());

    s->play();
    s->playOneShot(clipOf(0.25));
    s->playOneShot(clipOf(0.25));
    stepFrames(32);   // the one-shots ended; the source's own clip goes on where it was
    EXPECT_TRUE(s->isPlaying());
    EXPECT_DOUBLE_EQ(s->playPositionSeconds(), 0.5);
    // Started right before stop(), so that a one-shot with its full second left has to be cut off
    // too.
    s->playOneShot(clipOf(1.0));
    s->stop();
    EXPECT_FALSE(s->isPlaying());

    ASSERT_GE(audio->started().size(), 2u);
    EXPECT_EQ(audio->started()[0].clipName, "long");
    EXPECT_EQ(audio->started()[0].volumeScale, 0.5f);
    EXPECT_TRUE(audio->started()[0].isOneShot);
    // Frames count from the engine made in SetUp, so a start after 16 steps carries 16.
    EXPECT_EQ(audio->started()[1].frame, 16);
}

TEST_F(AudioSourceTest, DisablingSilencesAndEnablingPlaysOnAwakeAgain) {
    // The two sources differ in playOnAwake alone.
    AudioSource* onAwake = source(clipOf(1.0), true, true);
    AudioSource* manual = source(clipOf(1.0), true, false);
    EXPECT_TRUE(onAwake->isPlaying());
    EXPECT_FALSE(manual->isPlaying());
    manual->play();
    stepFrames(8);

    // One source is silenced through its component and the other through its object; both ways
    // have to stop the sound.
    onAwake->setEnabled(false);
    manual->gameObject()->setActive(false);
    EXPECT_FALSE(onAwake->isPlaying());
    EXPECT_FALSE(manual->isPlaying());
    onAwake->play();   // not active and enabled: ignored
    onAwake->playOneShot(clipOf(1.0));
    stepFrames(1);
    EXPECT_FALSE(onAwake->isPlaying());

    onAwake->setEnabled(true);
    manual->gameObject()->setActive(true);
    // Enabling starts the clip from the beginning instead of resuming after the 8 frames played
    // before. The other source stays silent, as its earlier play() is not remembered.
    EXPECT_TRUE(onAwake->isPlaying());
    EXPECT_DOUBLE_EQ(onAwake->playPositionSeconds(), 0.0);
    EXPECT_FALSE(manual->isPlaying());
}

TEST_F(AudioSourceTest, ClipNamedBySceneDataComesFromTheLibraryWhenItWakes) {
    AudioSource* chime = create("Gate")->addComponent<AudioSource>([](AudioSource& s) { s.setClipName("gate_chime"); });
    ASSERT_NE(chime->clip(), nullptr);
    // Compares pointers: the source holds the library's shared clip and not a copy.
    EXPECT_EQ(chime->clip(), audio->clips().find("gate_chime"));
    EXPECT_TRUE(chime->isPlaying());   // playOnAwake is the default

    AudioSource* unknown = create("Odd")->addComponent<AudioSource>([](AudioSource& s) { s.setClipName("kazoo"); });
    EXPECT_EQ(unknown->clip(), nullptr);
    // Just the one warning from waking, even though playOnAwake is on by default.
    ASSERT_EQ(logged().texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(logged().contains(LogLevel::Warning, "AudioSource: no clip named \"kazoo\"; the source stays silent"));
    EXPECT_EQ(logged().entries().back().context, "Odd");
    unknown->play();   // warns once about the missing clip, however often it is asked
    unknown->play();
    EXPECT_FALSE(unknown->isPlaying());
    // The warning from waking plus one for the two play() calls.
    EXPECT_EQ(logged().texts(LogLevel::Warning).size(), 2u);
}

// The log of started sounds keeps its texts in its own buffer: a fault in
// dropping the oldest starts shows as a wrong or torn path on a kept one.
TEST_F(AudioSourceTest, StartLogKeepsTheNewestStartsWithTheirPathsOnceFull) {
    GameObject* deep = create("Gates");
    // Nests the objects, so the path of the last one holds all the long names.
    for (int i = 0; i < 6; ++i) deep = create("Gate with a long name " + std::to_string(i), deep);
    AudioSource* near = source(nullptr, false);
    AudioSource* far = deep->addComponent<AudioSource>();
    const std::string farPath = deep->path();
    AudioClipPtr chime = clipOf(0.01, "chime");
    AudioClipPtr thud = clipOf(0.01, "a clip whose name is longer than a short string");

    // More than three times what the log may keep, so old starts have to be dropped long before
    // the end.
    const std::size_t total = 3 * NullAudio::kKeptStarts + 7;
    for (std::size_t i = 0; i < total; ++i) {
        // One start in three comes from the deep object with the other clip and volume, so texts
        // mixed up between neighbouring entries are noticed.
        if (i % 3 == 0) far->playOneShot(thud, 0.5f);
        else near->playOneShot(chime);
    }

    const auto& log = audio->started();
    ASSERT_FALSE(log.empty());
    ASSERT_LE(log.size(), NullAudio::kKeptStarts);
    // The kept starts are the newest ones, in the order they started.
    for (std::size_t k = 0; k < log.size(); ++k) {
        // Turns a place in the log back into the number of the start. If the log kept 100 of 307
        // starts, entry 0 would be start 207, a multiple of 3 and so one from the deep object.
        // Using the log's real size allows for it holding fewer than the limit.
        const std::size_t i = total - log.size() + k;
        SCOPED_TRACE(i);
        if (i % 3 == 0) {
            EXPECT_EQ(log[k].objectPath, farPath);
            EXPECT_EQ(log[k].clipName, "a clip whose name is longer than a short string");
            EXPECT_EQ(log[k].volumeScale, 0.5f);
        } else {
            EXPECT_EQ(log[k].objectPath, "Speaker");
            EXPECT_EQ(log[k].clipName, "chime");
        }
    }
}
