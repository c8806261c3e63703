#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drone_hud_world.h"
#include "hud/drone_hud.h"
#include "hud/flash_img.h"
#include "hud/pointer_indicator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/procedural_clips.h"
#include "platform/core/log.h"
#include "platform/core/number_format.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "scene/snd_player.h"

namespace {

// The display world with keys, null audio and a sound player whose list
// holds the gear sound (3, "bump") and the flap sound (4, "hit").
class DroneHudSystems : public DroneHudWorld {
protected:
    DroneHudSystems() {
        input = engine().addService(std::make_unique<Input>(engine().log()));
        keys = input->addDevice(std::make_unique<ScriptedInput>());
        audio = engine().addService(std::make_unique<NullAudio>());
        GameObject* sounds = create("Sounds");
        sounds->addComponent<AudioSource>([](AudioSource& s) { s.setPlayOnAwake(false); });
        sounds->addComponent<SndPlayer>([](SndPlayer& p) {
            p.sounds = {nullptr, nullptr, nullptr, generateProceduralClip("bump"), generateProceduralClip("hit")};
        });
    }

    // How often `clip` was started so far.
    int plays(const std::string& clip) const {
        int n = 0;
        for (const NullAudio::Started& s : audio->started()) n += s.clipName == clip;
        return n;
    }
    // Held during the next frame only.
    void tap(KeyCode key) {
        keys->press(key, engine().time().frameCount());
        keys->release(key, engine().time().frameCount());
    }
    // Runs the warm-up, then `steps` steps of the systems.
    void runSystems(int steps) {
        warmUp();
        stepFrames(steps);
    }

    Input* input = nullptr;
    ScriptedInput* keys = nullptr;
    NullAudio* audio = nullptr;
};

// ---- battery

constexpr float kOneStep = 0.02f;   // the world's physics step

struct EnduranceCase {
    const char* name;
    float level;
    float fuelMaxTime;
    float fuelMinTime;
    float seconds;       // a full charge lasts
    float flowFill;      // consumption gauge
    const char* flowTxt;   // reading units per second
};
void PrintTo(const EnduranceCase& c, std::ostream* os) { *os << c.name; }

class BatteryEndurance : public DroneHudSystems, public ::testing::WithParamInterface<EnduranceCase> {};

// The engine reading is held at a non-zero value (a stopped engine draws
// nothing) and its level is set directly, so the drain alone is measured.
TEST_P(BatteryEndurance, FullChargeLastsBySquareOfEngineLevel) {
    const EnduranceCase& c = GetParam();
    Text* flowTxt = label("FlowTxt");
    UiImage* flowFill = element("FlowFill")->gameObject()->addComponent<UiImage>();
    DroneHUD* hud = add("HUD", [&](DroneHUD& h) {
        h.useEngine = false;
        h.fuelMaxTime = c.fuelMaxTime;
        h.fuelMinTime = c.fuelMinTime;
        h.fuelFlowTxt = flowTxt;
        h.fuelFlowFillUI = flowFill;
    });
    warmUp();
    hud->fuelTarget = 1;
    hud->engine = 1;
    hud->engineReNormalized = c.level;
    stepFrames(1);
    EXPECT_NEAR(flowFill->fillAmount(), c.flowFill, 1e-3f);
    EXPECT_EQ(flowTxt->text, c.flowTxt);

    int steps = 1;
    while (hud->fuelTarget > 0 && steps < 100000) {
        stepFrames(1);
        ++steps;
    }
    EXPECT_NEAR(steps * kStep, c.seconds, c.seconds * 1e-3f);   // float sums over thousands of steps
    // The slow reading then snaps to exactly 0, the figure that stops the engine.
    stepFrames(1000);
    EXPECT_EQ(hud->fuel, 0);
}

INSTANTIATE_TEST_SUITE_P(
    DroneHudSystems, BatteryEndurance,
    ::testing::Values(EnduranceCase{"Idle", 0, 8, 1.6666666f, 480, 1.6666666f / 8, "0.2"},
                      EnduranceCase{"Full", 1, 8, 1.6666666f, 100, 1, "1.0"},
                      EnduranceCase{"Half", 0.5f, 8, 1.6666666f, 385, 100.0f / 385, "0.3"},
                      // A charge set to last no time empties in one step
                      // instead of an infinite drain.
                      EnduranceCase{"NoTimeAtFull", 1, 8, 0, kOneStep, 0, "5000.0"},
                      EnduranceCase{"NoTimeAtIdle", 0, 0, 1.6666666f, kOneStep, 1, "5000.0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DroneHudSystems, BatteryReadingEasesToTheChargeAndTheEngineStaysOffWithoutAWriter) {
    Text* fuelTxt = label("FuelTxt");
    DroneHUD* hud = add("HUD", [&](DroneHUD& h) { h.fuelTxt = fuelTxt; });
    runSystems(1);
    // The first engine step found no battery figure yet.
    EXPECT_EQ(hud->engineTarget, 0);
    EXPECT_FLOAT_EQ(hud->fuel, 1);   // 1.25 % of the gap to 80
    stepFrames(1);
    EXPECT_FLOAT_EQ(hud->fuel, 1 + 79 * 0.0125f);
    EXPECT_EQ(fuelTxt->text, "2");

    stepFrames(98);
    EXPECT_NEAR(hud->fuel, 80 * (1 - std::pow(1 - 0.0125f, 100.0f)), 1e-2f);
    EXPECT_EQ(hud->engineTarget, 0);
    EXPECT_EQ(hud->engine, 0);
    EXPECT_FLOAT_EQ(hud->fuelTarget, 0.8f);   // a stopped engine draws nothing
    stepFrames(2000);
    EXPECT_NEAR(hud->fuel, 80, 1e-3f);
    EXPECT_EQ(fuelTxt->text, "80");
}

// ---- engine and its sound

struct EngineCase {
    const char* name;
    float level;    // written as the target before every step, as the drone does
    float charge;
    bool isSounding;
    float pitch;
    const char* engineTxt;
};
void PrintTo(const EngineCase& c, std::ostream* os) { *os << c.name; }

class EngineSound : public DroneHudSystems, public ::testing::WithParamInterface<EngineCase> {};

TEST_P(EngineSound, FollowsTheEngineLevel) {
    const EngineCase& c = GetParam();
    GameObject* motor = create("Motor");
    AudioSource* sound = motor->addComponent<AudioSource>([](AudioSource& s) {
        s.setPlayOnAwake(false);
        s.setLoop(true);
        s.setClip(generateProceduralClip("motor_hum"));
    });
    Text* engineTxt = label("EngineTxt");
    DroneHUD* hud = add("HUD", [&](DroneHUD& h) {
        h.EngineAS = sound;
        h.engineTxt = engineTxt;
        h.engineFilterFactor = 1;
        h.fuelTarget = c.charge;
        h.fuel = c.charge * 100;
    });
    warmUp();
    hud->engineTarget = c.level;
    stepFrames(1);
    // The battery had not run yet: the first step stops the engine.
    EXPECT_EQ(hud->engine, 0);
    EXPECT_FALSE(sound->isPlaying());
    for (int i = 0; i < 20; ++i) {
        hud->engineTarget = c.level;
        stepFrames(1);
    }
    EXPECT_EQ(sound->isPlaying(), c.isSounding);
    EXPECT_FLOAT_EQ(sound->pitch(), c.pitch);
    EXPECT_EQ(engineTxt->text, c.engineTxt);
    EXPECT_EQ(plays("motor_hum"), c.isSounding ? 1 : 0);

    // Without a writer the target falls to 0 and the sound stops.
    hud->engineTarget = 0;
    stepFrames(1);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_FLOAT_EQ(sound->pitch(), 1);
}

INSTANTIATE_TEST_SUITE_P(DroneHudSystems, EngineSound,
                         ::testing::Values(EngineCase{"Full", 1, 1, true, 2, "100"},
                                           EngineCase{"Half", 0.5f, 1, true, 1.125f, "50"},
                                           EngineCase{"BelowOnePercent", 0.008f, 1, false, 1, "1"},
                                           EngineCase{"EmptyBattery", 1, 0, false, 1, "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- temperature

struct TemperatureCase {
    const char* name;
    float level;
    float target;
    float seconds;
    float expected;   // normalised
};
void PrintTo(const TemperatureCase& c, std::ostream* os) { *os << c.name; }

class TemperatureModel : public DroneHudSystems, public ::testing::WithParamInterface<TemperatureCase> {};

// The engine figures are set directly and the battery is off, so only the
// model runs; from the default 0.5.
TEST_P(TemperatureModel, FollowsTheEngineFromHalf) {
    const TemperatureCase& c = GetParam();
    auto* pointer = element("TemperaturePointer")->gameObject()->addComponent<PointerIndicator>();
    Text* temperatureTxt = label("TemperatureTxt");
    DroneHUD* hud = add("HUD", [&](DroneHUD& h) {
        h.useEngine = false;
        h.useFuel = false;
        h.useTemperature = true;
        h.autoTemperature = true;
        h.temperaturePointer = pointer;
        h.temperatureTxt = temperatureTxt;
    });
    warmUp();
    hud->engineReNormalized = c.level;
    hud->engineTarget = c.target;
    stepFrames(static_cast<int>(std::lround(c.seconds / kStep)));
    EXPECT_NEAR(hud->temperatureTarget, c.expected, 2e-4f);
    // Let the reading settle on the state.
    const float state = hud->temperatureTarget;
    hud->autoTemperature = false;
    stepFrames(100);
    EXPECT_EQ(temperatureTxt->text, formatPattern(state * 120, "##0"));
    // The pointer takes the reading over maxTemperature, not the reading.
    EXPECT_NEAR(pointer->rawValue, state, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    DroneHudSystems, TemperatureModel,
    ::testing::Values(
        // 0.025 per second at full engine, also above 1 (clamped).
        TemperatureCase{"FullEngineClimbsTenSeconds", 1, 1, 10, 0.75f},
        TemperatureCase{"FullEngineReachesTheTopInTwentySeconds", 1, 1, 20, 1},
        // From the critical 90 % the temperature climbs at 1.5 × level per minute.
        TemperatureCase{"CriticalLevelClimbs", 0.9f, 0.9f, 10, 0.725f},
        // 5 % of the value per second.
        TemperatureCase{"StoppedEngineCools", 0, 0, 1, 0.5f * std::exp(-0.05f)},
        // Idle 35 of 120.
        TemperatureCase{"LowPowerSettlesToIdle", 0.2f, 0.2f, 300, 35.0f / 120}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- flaps and gear

struct Lights {
    GameObject* gear[2];
    FlashImg* flash[2];
};

class FlapsAndGear : public DroneHudSystems {
protected:
    DroneHUD* addWithFlapsAndGear(int flapsIndex, bool gearDown) {
        for (int i = 0; i < 2; ++i) {
            lights.gear[i] = create("GearLight" + std::to_string(i));
            GameObject* lamp = create("GearFlash" + std::to_string(i));
            lamp->addComponent<UiImage>();
            lights.flash[i] = lamp->addComponent<FlashImg>([](FlashImg& f) { f.flashOnEnable = false; });
        }
        flapsTxt = label("FlapsTxt");
        gearTxt = label("GearTxt");
        return add("HUD", [&](DroneHUD& h) {
            h.useFlaps = true;
            h.useGear = true;
            h.flapsTxt = flapsTxt;
            h.gearTxt = gearTxt;
            h.gearLights = {lights.gear[0], lights.gear[1]};
            h.gearFlashLights = {lights.flash[0], lights.flash[1]};
            h.flapsIndex = flapsIndex;
            h.gearDown = gearDown;
        });
    }
    void expectGear(bool isDown) {
        EXPECT_EQ(gearTxt->text, isDown ? "DOWN" : "UP");
        for (GameObject* light : lights.gear) EXPECT_EQ(light->activeSelf(), isDown);
    }
    bool anyFlashing() const { return lights.flash[0]->isFlashing || lights.flash[1]->isFlashing; }

    Lights lights{};
    Text* flapsTxt = nullptr;
    Text* gearTxt = nullptr;
};

TEST_F(FlapsAndGear, RedrawSilentlyAfterEveryReset) {
    DroneHUD* hud = addWithFlapsAndGear(2, true);
    runSystems(1);
    EXPECT_EQ(flapsTxt->text, "15");
    expectGear(true);
    EXPECT_TRUE(audio->started().empty());
    EXPECT_FALSE(anyFlashing());

    tap(KeyCode::T);
    stepFrames(1);
    for (GameObject* light : lights.gear) light->setActive(false);
    hud->flapsIndex = 9;   // out of range: shows the last setting
    runSystems(2);
    EXPECT_EQ(hud->flapsIndex, 3);
    EXPECT_EQ(flapsTxt->text, "25");
    expectGear(true);
    EXPECT_TRUE(audio->started().empty());
    EXPECT_FALSE(anyFlashing());
}

TEST_F(FlapsAndGear, EachLaterFlapChangePlaysItsSoundOnce) {
    DroneHUD* hud = addWithFlapsAndGear(0, false);
    runSystems(1);
    struct Step {
        std::function<void(DroneHUD&)> command;
        int index;
        const char* label;
        int sounds;
    };
    const std::vector<Step> steps = {
        {[](DroneHUD& h) { h.flapsDown(); }, 1, "10", 1},
        {[](DroneHUD& h) { h.flapsIndex = 3; }, 3, "25", 2},
        {[](DroneHUD& h) { h.flapsDown(); }, 3, "25", 2},   // already the last
        {[](DroneHUD& h) { h.flapsIndex = 7; }, 3, "25", 2},   // out of range: no change to sound
        // One press moves one shown setting, also from a command out of range.
        {[](DroneHUD& h) {
             h.flapsIndex = 7;
             h.flapsUp();
         },
         2, "15", 3},
        {[](DroneHUD& h) { h.flapsIndex = -1; }, 0, "0", 4},
        {[](DroneHUD& h) { h.flapsUp(); }, 0, "0", 4},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        steps[i].command(*hud);
        stepFrames(1);
        EXPECT_EQ(hud->flapsIndex, steps[i].index);
        EXPECT_EQ(flapsTxt->text, steps[i].label);
        EXPECT_EQ(plays("hit"), steps[i].sounds);
    }
    EXPECT_EQ(plays("bump"), 0);
}

TEST_F(FlapsAndGear, FlapPositionMovesTowardsIndexOverLast) {
    Slider* bar = element("FlapsBar")->gameObject()->addComponent<Slider>();
    DroneHUD* hud = addWithFlapsAndGear(0, false);
    hud->flapsSliderUI = bar;
    hud->flapsFilterFactor = 0.5f;
    runSystems(1);
    hud->flapsDown();
    stepFrames(1);
    EXPECT_FLOAT_EQ(hud->currentFlap, 0.5f / 3);
    stepFrames(40);
    EXPECT_NEAR(bar->value(), 1.0f / 3, 1e-5f);
}

TEST_F(FlapsAndGear, EachGearChangeFlashesSwitchesTheLightsAndPlaysItsSoundOnce) {
    DroneHUD* hud = addWithFlapsAndGear(0, false);
    runSystems(1);
    expectGear(false);
    for (const bool isDown : {true, false}) {
        SCOPED_TRACE(isDown ? "down" : "up");
        for (FlashImg* f : lights.flash) f->stopFlash();
        hud->toogleGear();
        stepFrames(1);
        expectGear(isDown);
        EXPECT_TRUE(lights.flash[0]->isFlashing && lights.flash[1]->isFlashing);
        const int sounds = plays("bump");
        stepFrames(5);   // nothing more while the position is shown
        EXPECT_EQ(plays("bump"), sounds);
    }
    EXPECT_EQ(plays("bump"), 2);
    EXPECT_EQ(plays("hit"), 0);
}

TEST_F(DroneHudSystems, AnEmptyFlapsListKeepsSettingZeroAndIsReportedOnce) {
    Text* flapsTxt = label("FlapsTxt");
    flapsTxt->text = "-";
    DroneHUD* hud = add("HUD", [&](DroneHUD& h) {
        h.useFlaps = true;
        h.flapsTxt = flapsTxt;
        h.flaps.clear();
    });
    runSystems(1);
    hud->flapsDown();
    stepFrames(3);
    EXPECT_EQ(hud->flapsIndex, 0);
    EXPECT_EQ(hud->currentFlap, 0);
    EXPECT_EQ(flapsTxt->text, "-");
    EXPECT_TRUE(audio->started().empty());
    EXPECT_EQ(logged().texts(LogLevel::Warning),
              std::vector<std::string>{
                  "DroneHUD on 'HUDLayout/HUD': the flaps list is empty, so the flap setting stays 0 and its label as it is"});
}

// ---- keys

TEST_F(DroneHudSystems, KeysCommandWhileOnAndButtonsAlsoWhileOff) {
    // A panel of its own: switched off, the display itself still runs its frames.
    RectTransform* panel = element("Panel");
    DroneHUD* hud = add("HUD", [&](DroneHUD& h) { h.mainPanel = panel; });
    runSystems(1);
    tap(KeyCode::PageDown);
    stepFrames(2);
    tap(KeyCode::G);
    stepFrames(2);
    EXPECT_EQ(hud->flapsIndex, 1);
    EXPECT_TRUE(hud->gearDown);
    tap(KeyCode::PageUp);
    stepFrames(2);
    EXPECT_EQ(hud->flapsIndex, 0);
    tap(KeyCode::T);
    stepFrames(1);
    EXPECT_EQ(hud->waitInit, 6);

    hud->toogleMFD();
    ASSERT_FALSE(hud->isActive);
    ASSERT_TRUE(hud->isActiveAndEnabled());
    for (KeyCode key : {KeyCode::PageDown, KeyCode::G, KeyCode::T}) {
        tap(key);
        stepFrames(2);
    }
    EXPECT_EQ(hud->flapsIndex, 0);
    EXPECT_TRUE(hud->gearDown);
    EXPECT_FALSE(hud->isActive);

    hud->flapsDown();
    hud->toogleGear();
    EXPECT_EQ(hud->flapsIndex, 1);
    EXPECT_FALSE(hud->gearDown);
}

TEST_F(DroneHudSystems, KeysAreReadOnlyWithUseKeys) {
    DroneHUD* hud = add("HUD", [](DroneHUD& h) { h.useKeys = false; });
    runSystems(1);
    tap(KeyCode::G);
    stepFrames(2);
    EXPECT_FALSE(hud->gearDown);
}

// ---- scales of zero

struct ZeroScaleCase {
    const char* name;
    std::function<void(DroneHUD&)> setup;
};
void PrintTo(const ZeroScaleCase& c, std::ostream* os) { *os << c.name; }

class ZeroScale : public DroneHudSystems, public ::testing::WithParamInterface<ZeroScaleCase> {};

// A scale of 0 shows 0, not an infinite or NaN reading that would spread
// to the engine's cut-off and the temperature model.
TEST_P(ZeroScale, ShowsZeroInsteadOfNaN) {
    Text* txt[4] = {label("E"), label("F"), label("Flow"), label("T")};
    UiImage* fill[4];
    for (int i = 0; i < 4; ++i) fill[i] = element("Fill" + std::to_string(i))->gameObject()->addComponent<UiImage>();
    DroneHUD* hud = add("HUD", [&](DroneHUD& h) {
        h.useTemperature = true;
        h.autoTemperature = true;
        h.engineFilterFactor = 1;
        h.fuelTarget = 1;
        h.fuel = 100;
        h.engineTxt = txt[0];
        h.fuelTxt = txt[1];
        h.fuelFlowTxt = txt[2];
        h.temperatureTxt = txt[3];
        h.engineFillUI = fill[0];
        h.fuelFillUI = fill[1];
        h.fuelFlowFillUI = fill[2];
        h.temperatureFillUI = fill[3];
        GetParam().setup(h);
    });
    warmUp();
    // From the first step on: the engine starts from 0 (a 0 / 0).
    for (int step = 0; step < 50; ++step) {
        hud->engineTarget = 1;
        stepFrames(1);
        bool isFinite = true;
        for (float v : {hud->engine, hud->engineReNormalized, hud->fuel, hud->fuelReNormalized, hud->fuelFlow,
                        hud->fuelTarget, hud->temperature, hud->temperatureTarget})
            isFinite = isFinite && std::isfinite(v);
        for (int i = 0; i < 4; ++i)
            isFinite = isFinite && std::isfinite(fill[i]->fillAmount()) &&
                       txt[i]->text.find_first_of("NI") == std::string::npos;
        ASSERT_TRUE(isFinite) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(
    DroneHudSystems, ZeroScale,
    ::testing::Values(ZeroScaleCase{"EngineAmplitude", [](DroneHUD& h) { h.engineAmplitude = 0; }},
                      ZeroScaleCase{"FuelAmplitude", [](DroneHUD& h) { h.fuelAmplitude = 0; }},
                      ZeroScaleCase{"FullScales",
                                    [](DroneHUD& h) {
                                        h.maxEngine = 0;
                                        h.maxFuel = 0;
                                        h.maxTemperature = 0;
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
