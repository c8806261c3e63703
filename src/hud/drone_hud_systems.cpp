#include <algorithm>
#include <cmath>
#include <string>

#include "hud/drone_hud.h"
#include "hud/flash_img.h"
#include "hud/pointer_indicator.h"
#include "hud/roll_digit_indicator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/ui/shown_value.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "scene/snd_player.h"

namespace {
// Entries of the scene's sound list.
constexpr int kFlapSound = 4;
constexpr int kGearSound = 3;
// An engine below 1 % of full scale is stopped (sound off, and a target of
// 0 snaps the reading to 0); a battery below 1 % cannot drive it.
constexpr float kStoppedLevel = 0.01f;
// `gear` while the commanded position has not been shown since a reset or
// a hand-over: the next step shows it without a sound or a flash.
constexpr float kGearNotShown = 0.5f;

// a / b, but 0 for a zero scale (an amplitude or a full-scale reading of 0
// shows nothing instead of infinities and NaN).
float ratio(float a, float b) { return b != 0 ? a / b : 0; }

// One gauge: digits and pointer take their own values, bar and fill the
// fraction of full scale.
void showGauge(RollDigitIndicator* digits, float digitsValue, PointerIndicator* pointer, float pointerValue,
               Slider* bar, UiImage* fill, float fraction) {
    if (digits) digits->setValue(digitsValue);
    if (pointer) pointer->setValue(pointerValue);
    if (bar) bar->setValue(fraction);
    if (fill) fill->setFillAmount(fraction);
}

// Whole units, and the battery use per second with one decimal.
constexpr ReadoutFormat kWholeText{0, 1, 0};
constexpr ReadoutFormat kTenthsText{1, 1, 0};

// The valid flap settings are 0..last; an empty list keeps the command at 0.
int lastFlap(const DroneHudSystemsFields& s) { return std::max(static_cast<int>(s.flaps.size()) - 1, 0); }
int clampedFlap(const DroneHudSystemsFields& s) { return Mathf::clamp(s.flapsIndex, 0, lastFlap(s)); }

// Minutes a full charge lasts at engine level `level`: fuelMaxTime at 0,
// fuelMinTime at 1, between them by the square of the level.
float enduranceMinutes(const DroneHudSystemsFields& s, float level) {
    return s.fuelMaxTime - level * level * (s.fuelMaxTime - s.fuelMinTime);
}

void runEngine(DroneHudSystemsFields& s, ShownNumber& shown) {
    // The battery figure is the previous step's: the battery block runs later.
    if (s.useFuel && s.fuelReNormalized < kStoppedLevel) s.engineTarget = 0;
    s.engineTarget = Mathf::clamp01(std::fabs(s.engineTarget));
    s.engine = Mathf::lerp(s.engine, s.engineAmplitude * Mathf::clamp01(s.engineTarget + s.engineOffSet),
                           s.engineFilterFactor);
    if (s.engineTarget == 0 && s.engine < kStoppedLevel) s.engine = 0;
    s.engineReNormalized = Mathf::clamp01(ratio(s.engine - s.engineOffSet, s.engineAmplitude));
    // An empty battery stops the engine at once; the level above stays for
    // this step's sound and temperature.
    if (s.useFuel && s.fuel == 0) {
        s.engineTarget = 0;
        s.engine = 0;
    }

    if (AudioSource* sound = s.EngineAS.get(); sound && sound->isActiveAndEnabled()) {
        // Starting a sound that this step would stop again is left out: it
        // would only restart the clip from its beginning.
        if (s.engineReNormalized > kStoppedLevel) {
            if (s.engineTarget > 0 && !sound->isPlaying()) sound->play();
            sound->setPitch(Mathf::lerp(s.minPitch, s.maxPitch, s.engineReNormalized));
        } else {
            if (sound->isPlaying()) sound->stop();
            sound->setPitch(1);
        }
    }

    showGauge(s.engineRollDigit.get(), s.engine, s.enginePointer.get(), s.engine, s.engineSliderUI.get(),
              s.engineFillUI.get(), ratio(s.engine, s.maxEngine));
    shown.show(s.engineTxt.get(), s.engine, kWholeText);
}

void runBattery(DroneHudSystemsFields& s, float dt, ShownNumber& fuelShown, ShownNumber& flowShown) {
    s.fuelFlow = 0;
    if (s.autoFuel && (s.fuelMaxTime > 0 || s.fuelMinTime > 0) && s.engine != 0) {
        const float minutes = enduranceMinutes(s, s.engineReNormalized);
        // A charge that lasts no time at this level is gone in this step
        // (the limit of the drain as the time shrinks to 0), not an infinite
        // or negative drain.
        s.fuelFlow = minutes > 0 ? dt / (minutes * 60) : std::max(s.fuelTarget, 0.0f);
        s.fuelTarget -= s.fuelFlow;
    }
    if (s.fuelTarget < 0) s.fuelTarget = 0;
    s.fuel = std::max(Mathf::lerp(s.fuel, s.fuelAmplitude * s.fuelTarget, s.fuelFilterFactor), 0.0f);
    // Exactly 0 is what stops the engine and cools it: the slow reading
    // would otherwise only approach it.
    if (s.fuel < kStoppedLevel && s.fuelTarget == 0) s.fuel = 0;
    s.fuelReNormalized = ratio(s.fuel, s.fuelAmplitude);

    showGauge(s.fuelRollDigit.get(), s.fuel, s.fuelPointer.get(), s.fuel, s.fuelSliderUI.get(), s.fuelFillUI.get(),
              ratio(s.fuel, s.maxFuel));
    fuelShown.show(s.fuelTxt.get(), s.fuel, kWholeText);
    // 1 at full engine; fuelMinTime / fuelMaxTime at level 0.
    if (UiImage* fill = s.fuelFlowFillUI.get()) fill->setFillAmount(s.fuelFlow * s.fuelMinTime * 60 / dt);
    // Reading units used per second.
    flowShown.show(s.fuelFlowTxt.get(), s.fuelAmplitude * s.fuelFlow * s.fuelFlowAmplitude / dt, kTenthsText);
}

// Change of the normalised temperature T per minute.
float temperatureRate(const DroneHudSystemsFields& s, float t) {
    const float level = s.engineReNormalized;
    const float idle = ratio(s.idleTemperature, s.temperatureAmplitude);
    // An engine without a reading scale never reaches the critical reading.
    const bool isCritical = s.engineAmplitude != 0 && level >= s.criticalEngine / s.engineAmplitude;
    if (s.useFuel && s.fuel == 0) return -3 * s.tempFlow * t;
    // Overheating climbs without settling.
    if (isCritical) return 1.5f * level * s.tempFlow;
    if (s.engineTarget == 0) return -3 * s.tempFlow * t;
    if (level < idle || level < t) return 3 * s.tempFlow * (idle - t);
    return s.tempFlow * (level - t);
}

void runTemperature(DroneHudSystemsFields& s, float dt, ShownNumber& shown) {
    float t = s.temperatureTarget;
    if (s.autoTemperature) t += dt * temperatureRate(s, t) / 60;
    s.temperatureTarget = Mathf::clamp01(t);
    s.temperature = Mathf::lerp(s.temperature, s.temperatureTarget * s.temperatureAmplitude + s.temperatureOffSet,
                                s.temperatureFilterFactor);
    const float fraction = ratio(s.temperature, s.maxTemperature);
    // The temperature pointer takes the fraction: scenes scale it so.
    showGauge(s.temperatureRollDigit.get(), s.temperature, s.temperaturePointer.get(), fraction,
              s.temperatureSliderUI.get(), s.temperatureFillUI.get(), fraction);
    shown.show(s.temperatureTxt.get(), s.temperature, kWholeText);
}

void runFlaps(DroneHudSystemsFields& s) {
    // The command is brought into the list first, so that a command set out
    // of range neither sounds without a change nor reads past the labels.
    s.flapsIndex = clampedFlap(s);
    if (s.flap != s.flapsIndex) {
        if (s.flap != -1) SndPlayer::play(kFlapSound);
        s.flap = s.flapsIndex;
    }
    s.currentFlap = Mathf::lerp(s.currentFlap, static_cast<float>(s.flap) / static_cast<float>(std::max(lastFlap(s), 1)),
                                s.flapsFilterFactor);
    if (Slider* bar = s.flapsSliderUI.get()) bar->setValue(s.currentFlap);
    if (UiImage* fill = s.flapsFillUI.get()) fill->setFillAmount(s.currentFlap);
    if (Text* label = s.flapsTxt.get(); label && !s.flaps.empty()) {
        const std::string& shown = s.flaps[static_cast<std::size_t>(s.flapsIndex)];
        if (label->text != shown) label->text = shown;
    }
}

void showGear(DroneHudSystemsFields& s, bool isDown) {
    const bool isChange = s.gear != kGearNotShown;
    if (isChange)
        for (const Ref<FlashImg>& light : s.gearFlashLights)
            if (FlashImg* f = light.get()) f->flash();
    for (const Ref<GameObject>& light : s.gearLights)
        if (GameObject* o = light.get()) o->setActive(isDown);
    if (isChange) SndPlayer::play(kGearSound);
    s.gear = isDown ? 1.0f : 0.0f;
    if (Text* label = s.gearTxt.get()) label->text = isDown ? "DOWN" : "UP";
}

void runGear(DroneHudSystemsFields& s) {
    if (s.gearDown && s.gear < 1)
        showGear(s, true);
    else if (!s.gearDown && s.gear > 0)
        showGear(s, false);
}
}  // namespace

void DroneHUD::updateSystems(float dt) {
    if (useEngine) runEngine(*this, m_engineShown);
    if (useFuel) runBattery(*this, dt, m_fuelShown, m_fuelFlowShown);
    if (useTemperature) runTemperature(*this, dt, m_temperatureShown);
    if (useFlaps) {
        if (flaps.empty() && !m_hasReportedNoFlaps) {
            m_hasReportedNoFlaps = true;
            log().warning("DroneHUD on '" + gameObject()->path() +
                              "': the flaps list is empty, so the flap setting stays 0 and its label as it is",
                          gameObject());
        }
        runFlaps(*this);
    }
    if (useGear) runGear(*this);
}

void DroneHUD::update() {
    if (!isActive || !useKeys) return;
    const Input* input = m_input.get(Component::engine());
    if (!input) return;
    if (input->getKeyDown(resetKey)) ResetHud();
    if (input->getKeyDown(flapsUpKey)) flapsUp();
    if (input->getKeyDown(flapsDownKey)) flapsDown();
    if (input->getKeyDown(gearKey)) toogleGear();
}

// Commands from the same range as the flaps block, so one press always
// moves one setting that the display can show.
void DroneHUD::flapsUp() { flapsIndex = std::max(clampedFlap(*this) - 1, 0); }
void DroneHUD::flapsDown() { flapsIndex = std::min(clampedFlap(*this) + 1, lastFlap(*this)); }
void DroneHUD::toogleGear() { gearDown = !gearDown; }
