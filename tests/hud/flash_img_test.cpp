/*
 * Drives one FlashImg on a lamp image through whole frames of game time and checks its length,
 * colours, sound and behaviour when hidden. The fixture builds the scene with the lamp still
 * inactive; addFlash() configures the component and then shows the lamp, which is what starts a
 * flash. From there the tests step frames and read isFlashing, the lamp's colour, the clips the
 * null audio recorded and the count of running routines. Tests that need their own random seed
 * rebuild the engine and must call build() again before adding a flash.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hud/flash_img.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/procedural_clips.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/ui/ui_image.h"
#include "scene/snd_player.h"
#include "support/headless_world.h"

namespace {

const Color kNormal{0.1f, 0.2f, 0.3f, 1};
const Color kFlash{1, 0.5f, 0, 1};

// A headless world (60 frames per game second) with null audio, a sound
// player whose list names clip 3, and a lamp image to flash.
class FlashWorld : public HeadlessWorld {
protected:
    FlashWorld() { build(); }

    // Also called after rebuildEngine(), so that audio, lampObject and lamp point into the new
    // engine and not into the one the constructor filled.
    void build() {
        audio = engine().addService(std::make_unique<NullAudio>());
        GameObject* sounds = create("Sounds");
        sounds->addComponent<AudioSource>();
        sounds->addComponent<SndPlayer>([](SndPlayer& p) {
            // The three null entries put the chime at index 3, the index the sound test asks for.
            p.sounds = {nullptr, nullptr, nullptr, generateProceduralClip("gate_chime")};
        });
        lampObject = create("Lamp");
        // Hidden before the components go on, so that a FlashImg added later is fully configured
        // before it is first enabled.
        lampObject->setActive(false);
        lamp = lampObject->addComponent<UiImage>([](UiImage& i) { i.color = kNormal; });
    }
    // On the lamp, shown at once: flashOnEnable starts it.
    FlashImg* addFlash(const std::function<void(FlashImg&)>& configure = {}) {
        auto* f = lampObject->addComponent<FlashImg>([&](FlashImg& flash) {
            flash.normalColor = kNormal;
            flash.flashColor = kFlash;
            // Runs last, so a test can override the two colours as well as set the timing.
            if (configure) configure(flash);
        });
        // The flash starts inside this call, before a frame is stepped, which is why tests may
        // check isFlashing right after addFlash().
        lampObject->setActive(true);
        return f;
    }
    // Game seconds from now until isFlashing clears (at most `limit`).
    double secondsFlashing(const FlashImg& f, double limit = 10) {
        // Measured on the game clock in whole frames, so the result can exceed the true length by
        // up to a frame. A flash that never ends returns at about `limit` with isFlashing still
        // set.
        const double from = engine().time().timeAsDouble();
        while (f.isFlashing && engine().time().timeAsDouble() - from < limit) stepFrames(1);
        return engine().time().timeAsDouble() - from;
    }
    std::vector<std::string> clipsPlayed() const {
        std::vector<std::string> out;
        for (const NullAudio::Started& s : audio->started()) out.emplace_back(s.clipName);
        return out;
    }

    NullAudio* audio = nullptr;
    GameObject* lampObject = nullptr;
    UiImage* lamp = nullptr;
};

// For a length of -1 the two bounds are not read, which is why that case leaves them at 0.
struct DurationCase {
    const char* name;
    float seconds;
    float secondsRand;
    std::uint64_t seed;
    // Bounds of the flash before the fade, in game seconds.
    double shortest;
    // Leaves two frames of slack: 2 s plus a 0.5 s spread plus 2/60 s is about 2.533 s.
    double longest;
};

class FlashDuration : public FlashWorld, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(FlashDuration, LastsSecondsPlusTheRandomSpread) {
    const DurationCase& c = GetParam();
    // The fixture's constructor has already built a world, but the seed can be given only when the
    // engine is made, so the world is built a second time.
    rebuildEngine(1.0 / 60.0, c.seed);
    build();
    FlashImg* f = addFlash([&](FlashImg& flash) {
        flash.seconds = c.seconds;
        flash.secondsRand = c.secondsRand;
    });
    EXPECT_TRUE(f->isFlashing);
    const double lasted = secondsFlashing(*f);
    // A length of -1 has no end: the wait above gives up at its 10 s limit and the flag must still
    // be set, even though this case also has a spread.
    if (c.seconds == -1) {
        EXPECT_TRUE(f->isFlashing) << "still flashing after " << lasted << " s";
        return;
    }
    EXPECT_GE(lasted, c.shortest);
    EXPECT_LE(lasted, c.longest);
    if (c.secondsRand > 0) {
        // The bounds alone would also accept a flash of exactly 2 s, so this shows that a spread
        // was really drawn.
        EXPECT_NE(f->randomTime(), 0);
        // The clock adds whole frames: the flash ends on the first frame past its length.
        EXPECT_NEAR(lasted, c.seconds + f->randomTime(), 2.0 / 60.0);
    } else {
        // A spread of zero and a negative one both add exactly nothing.
        EXPECT_EQ(f->randomTime(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(FlashImg, FlashDuration,
                         ::testing::Values(DurationCase{"SpreadSeed1", 2, 0.5f, 1, 1.5, 2.5 + 2.0 / 60},
                                           DurationCase{"SpreadSeed7", 2, 0.5f, 7, 1.5, 2.5 + 2.0 / 60},
                                           DurationCase{"SpreadSeed42", 2, 0.5f, 42, 1.5, 2.5 + 2.0 / 60},
                                           DurationCase{"NoSpreadAtZero", 2, 0, 1, 2, 2 + 2.0 / 60},
                                           DurationCase{"NoSpreadBelowZero", 2, -1, 1, 2, 2 + 2.0 / 60},
                                           DurationCase{"MinusOneFlashesUntilStopped", -1, 0.5f, 1, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlashWorld, PulsesOnTheTriangleWaveThenFadesBackToNormal) {
    FlashImg* f = addFlash([](FlashImg& flash) { flash.seconds = 1; });
    // 20 frames are a third of a second; at 3 wave units per second that is 1 unit, the top of the
    // wave, where the lamp is furthest from normal.
    stepFrames(20);
    const float t = engine().time().time();
    // The expected colour comes from the engine's clock, not from the time since the flash began.
    EXPECT_TRUE(Color::approximately(lamp->color, Color::lerp(kNormal, kFlash, Mathf::triangleWave(t * 3)), 1e-5f));
    EXPECT_FALSE(Color::approximately(lamp->color, kNormal));

    secondsFlashing(*f);
    stepFrames(1);
    EXPECT_FALSE(Color::approximately(lamp->color, kNormal)) << "fades, does not jump";
    // Five game seconds let the fade run out; after it no routine may be left behind.
    stepFrames(60 * 5);
    EXPECT_TRUE(Color::approximately(lamp->color, kNormal));
    EXPECT_FALSE(f->isFlashing);
    EXPECT_EQ(engine().routines().runningCount(), 0u);
}

TEST_F(FlashWorld, StopFlashEndsAnEndlessFlashWithTheFade) {
    FlashImg* f = addFlash();
    stepFrames(30);
    f->stopFlash();
    stepFrames(60 * 5);
    EXPECT_TRUE(Color::approximately(lamp->color, kNormal));
    EXPECT_EQ(engine().routines().runningCount(), 0u);
}

TEST_F(FlashWorld, SoundIndexPlaysTheListSoundAndIgnoresTheClip) {
    addFlash([](FlashImg& flash) {
        flash.indexSnd = 3;
        flash.flashSnd = generateProceduralClip("hit");
    });
    // Nothing has been stepped yet, so showing the lamp must not play the sound by itself.
    EXPECT_TRUE(clipsPlayed().empty()) << "the sound comes one frame after the start";
    stepFrames(2);
    // Both sounds were set, so a list of exactly one name also shows that the clip is not played
    // in addition.
    EXPECT_EQ(clipsPlayed(), (std::vector<std::string>{"gate_chime"}));
}

TEST_F(FlashWorld, IndexZeroPlaysTheClipAtItsVolume) {
    addFlash([](FlashImg& flash) {
        flash.flashSnd = generateProceduralClip("hit");
        flash.volume = 0.4f;
    });
    stepFrames(2);
    // An ASSERT, because started()[0] below needs an entry to exist.
    ASSERT_EQ(clipsPlayed(), (std::vector<std::string>{"hit"}));
    EXPECT_FLOAT_EQ(audio->started()[0].volumeScale, 0.4f);
}

struct DisableCase {
    const char* name;
    bool disableOnDisable;
    bool flashesAgain;
};

class FlashDisable : public FlashWorld, public ::testing::WithParamInterface<DisableCase> {};

TEST_P(FlashDisable, ShowsNormalAtOnceAndResumesOnlyWithoutDisableOnDisable) {
    FlashImg* f = addFlash([this](FlashImg& flash) {
        // Without this, showing the lamp again would start a new flash and hide whether the old
        // one was kept.
        flash.flashOnEnable = false;
        flash.disableOnDisable = GetParam().disableOnDisable;
    });
    EXPECT_FALSE(f->isFlashing) << "not flashing until asked";
    f->flash();
    stepFrames(20);
    ASSERT_FALSE(Color::approximately(lamp->color, kNormal));

    lampObject->setActive(false);
    // No frame runs between hiding and this check, so the colour is put back during the disable
    // itself, without a fade.
    EXPECT_EQ(lamp->color, kNormal);
    EXPECT_EQ(f->isFlashing, GetParam().flashesAgain);

    lampObject->setActive(true);
    stepFrames(10);   // half way up the wave (not 20: at 2 wave units it is back at normal)
    EXPECT_EQ(f->isFlashing, GetParam().flashesAgain);
    // The clock has run on to 30 frames, 0.5 s or 1.5 wave units, so a kept flash is clearly
    // visible here and a stopped one shows plain normal.
    EXPECT_EQ(!Color::approximately(lamp->color, kNormal), GetParam().flashesAgain);
}

INSTANTIATE_TEST_SUITE_P(FlashImg, FlashDisable,
                         ::testing::Values(DisableCase{"KeepsTheFlashForTheNextEnable", false, true},
                                           DisableCase{"StopsForGoodWithDisableOnDisable", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlashWorld, DefaultsFlashEveryTimeTheObjectIsShown) {
    // Hiding clears the flash because of this flag, so the last check sees a new start and not the
    // old flash carried over.
    FlashImg* f = addFlash([](FlashImg& flash) { flash.disableOnDisable = true; });
    EXPECT_TRUE(f->isFlashing);
    lampObject->setActive(false);
    EXPECT_FALSE(f->isFlashing);
    lampObject->setActive(true);
    EXPECT_TRUE(f->isFlashing);
}

TEST_F(FlashWorld, WithoutAnImageTheFlashStillEnds) {
    GameObject* bare = create("Bare");
    // The object is already active, so the flash starts as it is added; its half second and what
    // follows must be over within the one second stepped.
    auto* f = bare->addComponent<FlashImg>([](FlashImg& flash) { flash.seconds = 0.5f; });
    stepFor(1);
    EXPECT_FALSE(f->isFlashing);
    EXPECT_EQ(engine().routines().runningCount(), 0u);
}

}  // namespace
