/*
 * Checks how the drone's three sounds follow its inputs and its rotation rate. The table cases
 * work on a bare drone: each puts it into a state, calls DroneSound once and compares the levels
 * of sources the test owns. The world cases build a full drone with child objects instead, so the
 * sources must be found on waking and then updated as frames run. Both use the same gains, so the
 * arithmetic of the table also explains the numbers in the frame loop.
 */
#include <initializer_list>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "flight_world.h"
#include "platform/audio/audio_source.h"

namespace {

// Gains chosen so no expected volume reaches the source's limit of 1.
void setSoundGains(DroneMovementScript& d) {
    // An engine input sum of 1 gives pitch 1 + 2 × 1 = 3 and volume 0.25 × 1 = 0.25. The static
    // pitch starts at 0.8 and gains 0.5 per unit of rotation rate.
    d.dronePitchAmplifier = 2;
    d.soundMultiplier = 0.25f;
    d.angularSoundMultiplier = 0.5f;
    d.staticSoundMultiplier = 0.5f;
    d.staticSoundStartPos = 0.8f;
}

// ------------------------------------------------------------ the formulas

struct SoundCase {
    // Becomes part of the test's name, so it must be unique in the table and a valid gtest name,
    // without spaces or dashes.
    const char* name;
    // Puts the drone into the state to be heard.
    void (*prepare)(DroneMovementScript&);
    float enginePitch;
    float engineVolume;
    float angularVolume;
    float staticPitch;
};

// Runs the input conditioning long enough for eased keyboard values to settle.
void condition(DroneMovementScript& d) {
    d.fixedDeltaTime = 0.02f;
    // 200 × 0.02 s is four seconds of input. The feed cases run this too, so that the feed values
    // are in the input pairs before DroneSound is called.
    for (int i = 0; i < 200; ++i) d.SettingControllerToInputSettings();
}

class DroneSoundLevels : public ::testing::TestWithParam<SoundCase> {};

TEST_P(DroneSoundLevels, FollowCommandsAndRotationRate) {
    const SoundCase& c = GetParam();
    AudioSource engineSound, angularSound, staticSound;
    // What the scene set and the sound code must leave alone.
    angularSound.setPitch(1.3f);
    staticSound.setVolume(0.7f);
    // Declared after the sources, so they outlive the drone that refers to them.
    DroneMovementScript d;
    setSoundGains(d);
    d.droneSound = &engineSound;
    d.droneAngularSound = &angularSound;
    d.droneStaticSound = &staticSound;
    c.prepare(d);

    d.DroneSound();
    EXPECT_NEAR(engineSound.pitch(), c.enginePitch, 1e-5f);
    EXPECT_NEAR(engineSound.volume(), c.engineVolume, 1e-5f);
    EXPECT_NEAR(angularSound.volume(), c.angularVolume, 1e-5f);
    EXPECT_NEAR(staticSound.pitch(), c.staticPitch, 1e-5f);
    // Neither 1.3 nor 0.7 is a level this table expects elsewhere, so an unwanted write to them
    // would show.
    EXPECT_FLOAT_EQ(angularSound.pitch(), 1.3f);
    EXPECT_FLOAT_EQ(staticSound.volume(), 0.7f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DroneSoundLevels,
    ::testing::Values(
        SoundCase{"NoInputIdles", [](DroneMovementScript&) {}, 1, 0, 0, 0.8f},
        SoundCase{"KeyboardThrottleHeldToFull",
                  [](DroneMovementScript& d) {
                      d.I = true;
                      condition(d);
                  },
                  3, 0.25f, 0, 0.8f},
        SoundCase{"KeyboardThrottleDownRaisesItAsMuch",
                  [](DroneMovementScript& d) {
                      d.K = true;
                      condition(d);
                  },
                  3, 0.25f, 0, 0.8f},
        // The controller and the custom feed write both members of a pair.
        SoundCase{"HalfThrottleStickCountsTwice",
                  [](DroneMovementScript& d) {
                      // 0.5 lands in both throttle members, so the sum is 1 and the levels equal
                      // those of a key held to full.
                      d.customFeed = true;
                      d.CustomFeed_throttle = 0.5f;
                      condition(d);
                  },
                  3, 0.25f, 0, 0.8f},
        SoundCase{"YawIsPartOfTheEngineSound",
                  [](DroneMovementScript& d) {
                      // The size counts, not the sign: 2 × 0.25 = 0.5 gives pitch 1 + 2 × 0.5 = 2
                      // and volume 0.25 × 0.5 = 0.125.
                      d.customFeed = true;
                      d.CustomFeed_yaw = -0.25f;
                      condition(d);
                  },
                  2, 0.125f, 0, 0.8f},
        SoundCase{"PitchAndRollOnlyRaiseTheAngularVolume",
                  [](DroneMovementScript& d) {
                      // Sizes add up per axis: 2 × 0.4 + 2 × 0.2 = 1.2, times 0.5 is 0.6. If the
                      // signs were kept, roll would cancel part of pitch and leave 0.2.
                      d.customFeed = true;
                      d.CustomFeed_pitch = 0.4f;
                      d.CustomFeed_roll = -0.2f;
                      condition(d);
                  },
                  1, 0, 0.6f, 0.8f},
        SoundCase{"RotationRateRaisesTheStaticPitch", [](DroneMovementScript& d) { d.angularVelocity = 2; }, 1, 0, 0,
                  1.8f}),
    [](const auto& info) { return std::string(info.param.name); });

// With two of the three sources unset the call must still reach the last one: 0.8 + 0.5 × 1 = 1.3.
TEST(DroneSoundLevels, MissingSourcesAreSkipped) {
    AudioSource staticSound;
    DroneMovementScript d;
    setSoundGains(d);
    d.droneStaticSound = &staticSound;
    d.angularVelocity = 1;
    d.DroneSound();
    EXPECT_FLOAT_EQ(staticSound.pitch(), 1.3f);
}

// ------------------------------------------------- lookup and the frame loop

class DroneSoundChildren : public FlightWorld {
protected:
    // The sound children must exist before the drone wakes; `withSource`
    // false gives the child no audio source.
    DroneMovement* makeDroneWithChildren(std::initializer_list<std::pair<const char*, bool>> children) {
        // The callback runs while the component is being added, when the "Drone" object already
        // exists but the component has not yet woken. Children created after makeDrone returns
        // would come too late for the lookup.
        return makeDrone([&](DroneMovement& d) {
            setSoundGains(d);
            GameObject* droneObject = scene().find("Drone");
            for (auto [name, withSource] : children) {
                GameObject* child = create(name, droneObject);
                if (withSource) child->addComponent<AudioSource>();
            }
        });
    }
    // Only for children the test has created, because the result of findChild is used unchecked.
    AudioSource* sourceOn(const char* child) {
        return drone->gameObject()->findChild(child)->getComponent<AudioSource>();
    }
};

TEST_F(DroneSoundChildren, SoundsFoundOnWakingFollowTheFeedEveryFrame) {
    makeDroneWithChildren({{"drone_sound", true}, {"drone_angularSound", true}, {"drone_staticSound", true}});
    EXPECT_EQ(drone->droneSound.get(), sourceOn("drone_sound"));
    EXPECT_EQ(drone->droneAngularSound.get(), sourceOn("drone_angularSound"));
    EXPECT_EQ(drone->droneStaticSound.get(), sourceOn("drone_staticSound"));

    hoverOnFeed(*drone);
    drone->CustomFeed_pitch = 0.2f;
    // Gives the body a spin, so the static sound has a rate to follow.
    body->setAngularVelocity({0, 1, 0});
    stepFrames(2);
    // Hover throttle 0.5 counts twice, so the pitch is 2 × 1 + 1 = 3. The feed pitch of 0.2
    // likewise counts as 0.4 in the angular volume.
    EXPECT_NEAR(drone->droneSound->pitch(), 2 * (2 * kHoverThrottle) + 1, 1e-5f);
    EXPECT_NEAR(drone->droneAngularSound->volume(), 0.5f * 0.4f, 1e-5f);
    EXPECT_NEAR(drone->droneStaticSound->pitch(), 0.8f + 0.5f * drone->angularVelocity, 1e-5f);
    // Without this the static pitch check would also pass for a drone that registers no rotation
    // at all.
    EXPECT_GT(drone->angularVelocity, 0.1f);

    // Levels are set anew from the current input, so they fall back to idle rather than keep their
    // last value.
    drone->CustomFeed_throttle = 0;
    stepFrames(2);
    EXPECT_NEAR(drone->droneSound->pitch(), 1, 1e-5f);
    EXPECT_NEAR(drone->droneSound->volume(), 0, 1e-5f);
}

TEST_F(DroneSoundChildren, EachChildIsLookedUpOnItsOwnAndFailuresAreLoggedOnce) {
    makeDroneWithChildren({{"drone_sound", false}, {"drone_angularSound", true}});
    stepFrames(5);
    EXPECT_FALSE(drone->droneSound);
    EXPECT_EQ(drone->droneAngularSound.get(), sourceOn("drone_angularSound"));
    EXPECT_FALSE(drone->droneStaticSound);

    // A child without a source and a child that is absent are reported differently: the first as a
    // warning, the second as an info text.
    EXPECT_TRUE(logged().contains(LogLevel::Warning, "Found drone_sound but it has no AudioSource component."));
    int missing = 0;
    // After five frames there must be one such text in total, about the static sound. A lookup
    // repeated every frame would log more.
    for (const std::string& text : logged().texts(LogLevel::Info))
        if (text.starts_with("No Sound Child GameObject ->")) {
            ++missing;
            EXPECT_NE(text.find("drone_staticSound"), std::string::npos) << text;
        }
    EXPECT_EQ(missing, 1);

    // Roll 0.5 counts twice, so the volume is 0.5 × 1 = 0.5.
    drone->CustomFeed_roll = 0.5f;
    drone->customFeed = true;
    stepFrames(2);
    EXPECT_NEAR(drone->droneAngularSound->volume(), 0.5f, 1e-5f) << "the sound that was found still follows";
}

}  // namespace
