/*
 * Samples the motion of a tracked object at the fixed rate, drives the readings of a cockpit
 * display from it, and restyles the widgets below its panel on request. Each fixedUpdate shifts
 * the last samples, takes new ones in sampleMotion and, once the warm-up count has run out, passes
 * the step to the flight instruments and then to the systems. Displays share `current`, the one in
 * charge: a display being enabled may take over its readings through synchronizeValues, and then
 * calls ResetHud, which restarts the warm-up. If nothing is tracked, the motion samples are zero.
 */
#include "hud/drone_hud.h"

#include "hud/flash_img.h"
#include "hud/arrow_indicator.h"
#include "hud/color_img.h"
#include "hud/color_txt.h"
#include "hud/compass_bar.h"
#include "hud/needle_indicator.h"
#include "hud/pointer_indicator.h"
#include "hud/roll_digit_indicator.h"
#include "hud/toogle_img.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"
#include "platform/input/key_code_codec.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/outline.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "scene/display_msg.h"
#include "scene/snd_player.h"

namespace {
// The fields of the block records, seen as members of the display, so that
// the type table binds them to the component (a member of a base is a
// member of the derived class).
template <class V, class Block>
constexpr V DroneHUD::*own(V Block::*member) {
    // &T::useRoll has the type of the base that declares useRoll, even when spelled through
    // DroneHUD, so Block is deduced as that base. The conversion on return compiles only while the
    // block is an accessible, unambiguous and non-virtual base.
    return member;
}

constexpr float kMessageSeconds = 5;
// Fixed steps that are sampled but not shown after a reset. A pause leaves an old position behind:
// 100 units moved meanwhile, over a step of 0.02 s, read as 5000 units per second. Without a
// rigidbody the first sample then has a wrong speed and the second still a wrong acceleration, as
// it subtracts that speed, so a count below 2 would let the jump through.
constexpr int kWarmUpSteps = 6;
}  // namespace

const ComponentType& DroneHUD::type() {
    using T = DroneHUD;
    // Built once, on the first call. The quoted name and the member pointer are independent, so
    // renaming a member leaves the registered name as it was. synchronizeValues is overloaded, and
    // the cast selects the version without arguments.
    static const ComponentType t =
        ComponentType::define<T, Component>("DroneHUD")
            // core
            .field("isActive", &T::isActive)
            .field("aircraft", &T::aircraft)
            .field("aircraftRB", &T::aircraftRB)
            .field("activeMsg", &T::activeMsg)
            .field("consoleMsg", &T::consoleMsg)
            .field("mainPanel", &T::mainPanel)
            // roll
            .field("useRoll", own(&T::useRoll))
            .field("rollAmplitude", own(&T::rollAmplitude))
            .field("rollOffSet", own(&T::rollOffSet))
            .field("rollFilterFactor", own(&T::rollFilterFactor))
            .field("horizonRoll", own(&T::horizonRoll))
            .field("horizonRollTxt", own(&T::horizonRollTxt))
            // pitch
            .field("usePitch", own(&T::usePitch))
            .field("pitchAmplitude", own(&T::pitchAmplitude))
            .field("pitchOffSet", own(&T::pitchOffSet))
            .field("pitchXOffSet", own(&T::pitchXOffSet))
            .field("pitchYOffSet", own(&T::pitchYOffSet))
            .field("pitchFilterFactor", own(&T::pitchFilterFactor))
            .field("horizonPitch", own(&T::horizonPitch))
            .field("horizonPitchTxt", own(&T::horizonPitchTxt))
            // heading
            .field("useHeading", own(&T::useHeading))
            .field("headingAmplitude", own(&T::headingAmplitude))
            .field("headingOffSet", own(&T::headingOffSet))
            .field("headingFilterFactor", own(&T::headingFilterFactor))
            .field("compassHSI", own(&T::compassHSI))
            .field("headingTxt", own(&T::headingTxt))
            .field("compassBar", own(&T::compassBar))
            .field("headingRollDigit", own(&T::headingRollDigit))
            // turn rate
            .field("useTurnRate", own(&T::useTurnRate))
            .field("turnRateAmplitude", own(&T::turnRateAmplitude))
            .field("turnRateOffSet", own(&T::turnRateOffSet))
            .field("turnRateFilterFactor", own(&T::turnRateFilterFactor))
            .field("turnRateTxt", own(&T::turnRateTxt))
            .field("turnRateIndicator", own(&T::turnRateIndicator))
            .field("turnRatePointer", own(&T::turnRatePointer))
            // altitude
            .field("useAltitude", own(&T::useAltitude))
            .field("altitudeAmplitude", own(&T::altitudeAmplitude))
            .field("altitudeOffSet", own(&T::altitudeOffSet))
            .field("altitudeFilterFactor", own(&T::altitudeFilterFactor))
            .field("altitudeRollDigit", own(&T::altitudeRollDigit))
            .field("altitudePointer", own(&T::altitudePointer))
            .field("altitudeTxt", own(&T::altitudeTxt))
            // speed
            .field("useSpeed", own(&T::useSpeed))
            .field("speedAmplitude", own(&T::speedAmplitude))
            .field("speedOffSet", own(&T::speedOffSet))
            .field("speedFilterFactor", own(&T::speedFilterFactor))
            .field("speedNeedle", own(&T::speedNeedle))
            .field("speedArrow", own(&T::speedArrow))
            .field("speedRollDigit", own(&T::speedRollDigit))
            .field("speedPointer", own(&T::speedPointer))
            .field("speedTxt", own(&T::speedTxt))
            .field("absSpeedTxt", own(&T::absSpeedTxt))
            // vertical speed
            .field("useVV", own(&T::useVV))
            .field("vvAmplitude", own(&T::vvAmplitude))
            .field("vvOffSet", own(&T::vvOffSet))
            .field("vvFilterFactor", own(&T::vvFilterFactor))
            .field("vvNeedle", own(&T::vvNeedle))
            .field("vvArrow", own(&T::vvArrow))
            .field("vvRollDigit", own(&T::vvRollDigit))
            .field("roundVV", own(&T::roundVV))
            .field("showDecimalVV", own(&T::showDecimalVV))
            .field("roundFactorVV", own(&T::roundFactorVV))
            .field("verticalSpeedTxt", own(&T::verticalSpeedTxt))
            // horizontal speed
            .field("useHV", own(&T::useHV))
            .field("hvAmplitude", own(&T::hvAmplitude))
            .field("hvOffSet", own(&T::hvOffSet))
            .field("hvFilterFactor", own(&T::hvFilterFactor))
            .field("hvNeedle", own(&T::hvNeedle))
            .field("hvArrow", own(&T::hvArrow))
            .field("roundHV", own(&T::roundHV))
            .field("showDecimalHV", own(&T::showDecimalHV))
            .field("roundFactorHV", own(&T::roundFactorHV))
            .field("horizontalSpeedTxt", own(&T::horizontalSpeedTxt))
            // G load
            .field("useGForce", own(&T::useGForce))
            .field("gForceAmplitude", own(&T::gForceAmplitude))
            .field("gForceOffSet", own(&T::gForceOffSet))
            .field("gForceFilterFactor", own(&T::gForceFilterFactor))
            .field("gForceTxt", own(&T::gForceTxt))
            .field("maxGForceTxt", own(&T::maxGForceTxt))
            .field("minGForceTxt", own(&T::minGForceTxt))
            // angle of attack and sideslip
            .field("useAlphaBeta", own(&T::useAlphaBeta))
            .field("alphaAmplitude", own(&T::alphaAmplitude))
            .field("alphaOffSet", own(&T::alphaOffSet))
            .field("alphaFilterFactor", own(&T::alphaFilterFactor))
            .field("alphaNeedle", own(&T::alphaNeedle))
            .field("alphaArrow", own(&T::alphaArrow))
            .field("alphaTxt", own(&T::alphaTxt))
            .field("betaAmplitude", own(&T::betaAmplitude))
            .field("betaOffSet", own(&T::betaOffSet))
            .field("betaFilterFactor", own(&T::betaFilterFactor))
            .field("betaNeedle", own(&T::betaNeedle))
            .field("betaArrow", own(&T::betaArrow))
            .field("betaTxt", own(&T::betaTxt))
            // glide path
            .field("useGlidePath", own(&T::useGlidePath))
            .field("glidePathFilterFactor", own(&T::glidePathFilterFactor))
            .field("glideXDeltaClamp", own(&T::glideXDeltaClamp))
            .field("glideYDeltaClamp", own(&T::glideYDeltaClamp))
            .field("glidePath", own(&T::glidePath))
            // engine
            .field("useEngine", own(&T::useEngine))
            .field("engineAmplitude", own(&T::engineAmplitude))
            .field("engineOffSet", own(&T::engineOffSet))
            .field("engineFilterFactor", own(&T::engineFilterFactor))
            .field("enginePointer", own(&T::enginePointer))
            .field("engineRollDigit", own(&T::engineRollDigit))
            .field("engineSliderUI", own(&T::engineSliderUI))
            .field("engineFillUI", own(&T::engineFillUI))
            .field("engineTxt", own(&T::engineTxt))
            // battery
            .field("useFuel", own(&T::useFuel))
            .field("fuelAmplitude", own(&T::fuelAmplitude))
            .field("fuelFilterFactor", own(&T::fuelFilterFactor))
            .field("fuelPointer", own(&T::fuelPointer))
            .field("fuelRollDigit", own(&T::fuelRollDigit))
            .field("fuelSliderUI", own(&T::fuelSliderUI))
            .field("fuelFillUI", own(&T::fuelFillUI))
            .field("fuelTxt", own(&T::fuelTxt))
            .field("fuelFlowAmplitude", own(&T::fuelFlowAmplitude))
            .field("fuelFlowFillUI", own(&T::fuelFlowFillUI))
            .field("fuelFlowTxt", own(&T::fuelFlowTxt))
            // temperature
            .field("useTemperature", own(&T::useTemperature))
            .field("temperatureAmplitude", own(&T::temperatureAmplitude))
            .field("temperatureOffSet", own(&T::temperatureOffSet))
            .field("temperatureFilterFactor", own(&T::temperatureFilterFactor))
            .field("temperatureRollDigit", own(&T::temperatureRollDigit))
            .field("temperaturePointer", own(&T::temperaturePointer))
            .field("temperatureSliderUI", own(&T::temperatureSliderUI))
            .field("temperatureFillUI", own(&T::temperatureFillUI))
            .field("temperatureTxt", own(&T::temperatureTxt))
            // flaps
            .field("useFlaps", own(&T::useFlaps))
            .field("flapsFilterFactor", own(&T::flapsFilterFactor))
            .field("flapsSliderUI", own(&T::flapsSliderUI))
            .field("flapsFillUI", own(&T::flapsFillUI))
            .field("flapsTxt", own(&T::flapsTxt))
            // gear and the flap command
            .field("useGear", own(&T::useGear))
            .field("gearLights", own(&T::gearLights))
            .field("gearFlashLights", own(&T::gearFlashLights))
            .field("gearTxt", own(&T::gearTxt))
            .field("gearDown", own(&T::gearDown))
            .field("flapsIndex", own(&T::flapsIndex))
            .field("flaps", own(&T::flaps))
            // system settings
            .field("autoRPM", own(&T::autoRPM))
            .field("maxEngine", own(&T::maxEngine))
            .field("maxSpeed", own(&T::maxSpeed))
            .field("engineTarget", own(&T::engineTarget))
            .field("idleEngine", own(&T::idleEngine))
            .field("criticalEngine", own(&T::criticalEngine))
            .field("EngineAS", own(&T::EngineAS))
            .field("minPitch", own(&T::minPitch))
            .field("maxPitch", own(&T::maxPitch))
            .field("autoTemperature", own(&T::autoTemperature))
            .field("maxTemperature", own(&T::maxTemperature))
            .field("temperatureTarget", own(&T::temperatureTarget))
            .field("idleTemperature", own(&T::idleTemperature))
            .field("tempFlow", own(&T::tempFlow))
            .field("autoFuel", own(&T::autoFuel))
            .field("maxFuel", own(&T::maxFuel))
            .field("fuelTarget", own(&T::fuelTarget))
            .field("fuelMaxTime", own(&T::fuelMaxTime))
            .field("fuelMinTime", own(&T::fuelMinTime))
            // keys
            .field("useKeys", own(&T::useKeys))
            .field("gearKey", own(&T::gearKey))
            .field("flapsUpKey", own(&T::flapsUpKey))
            .field("flapsDownKey", own(&T::flapsDownKey))
            .field("resetKey", own(&T::resetKey))
            // readings
            .field("flap", own(&T::flap))
            .field("currentFlap", own(&T::currentFlap))
            .field("gear", own(&T::gear))
            .field("speed", own(&T::speed))
            .field("absSpeed", own(&T::absSpeed))
            .field("altitude", own(&T::altitude))
            .field("pitch", own(&T::pitch))
            .field("roll", own(&T::roll))
            .field("heading", own(&T::heading))
            .field("turnRate", own(&T::turnRate))
            .field("gForce", own(&T::gForce))
            .field("maxGForce", own(&T::maxGForce))
            .field("minGForce", own(&T::minGForce))
            .field("alpha", own(&T::alpha))
            .field("beta", own(&T::beta))
            .field("vv", own(&T::vv))
            .field("hv", own(&T::hv))
            .field("engine", own(&T::engine))
            .field("fuel", own(&T::fuel))
            .field("fuelFlow", own(&T::fuelFlow))
            .field("temperature", own(&T::temperature))
            // working values, for reports and the inspector
            .state("currentPosition", &T::currentPosition)
            .state("relativeSpeed", &T::relativeSpeed)
            .state("absoluteSpeed", &T::absoluteSpeed)
            .state("relativeAccel", &T::relativeAccel)
            .state("angularSpeed", &T::angularSpeed)
            .state("waitInit", &T::waitInit)
            .state("engineReNormalized", own(&T::engineReNormalized))
            .state("fuelReNormalized", own(&T::fuelReNormalized))
            .method("ResetHud", &T::ResetHud)
            .method("synchronizeValues", static_cast<void (T::*)()>(&T::synchronizeValues))
            .method("toogleMFD", &T::toogleMFD)
            .method("setTextOutline", &T::setTextOutline)
            .method("setGaugesColor", &T::setGaugesColor)
            .method("setTextColor", &T::setTextColor)
            .method("setBackgroundBlack", &T::setBackgroundBlack)
            .method("flapsUp", &T::flapsUp)
            .method("flapsDown", &T::flapsDown)
            .method("toogleGear", &T::toogleGear);
    return t;
}

namespace {
GameObject* mainCameraObject(const Scene& scene) {
    // Null when the scene has no main camera; callers store the result as it is, and sampleMotion
    // copes with a display that tracks nothing.
    Camera* camera = Camera::main(scene);
    return camera ? camera->gameObject() : nullptr;
}
}  // namespace

void DroneHUD::awake() {
    if (!current) current = this;
    if (!mainPanel) mainPanel = gameObject()->getComponent<RectTransform>();
    // The camera stands in only when neither reference is set. Were the test on `aircraft` alone,
    // a scene that sets just aircraftRB would get the camera here, and position would come from
    // the body but rotation from the camera.
    if (!aircraft && !aircraftRB) aircraft = mainCameraObject(scene());
    if (!aircraft && aircraftRB) aircraft = aircraftRB->gameObject();
}

void DroneHUD::onEnable() {
    if (!aircraft && !aircraftRB) aircraft = mainCameraObject(scene());
    if (!current) {
        current = this;
    } else if (current.get() != this) {
        // Only a display that is still showing hands over its readings and is hidden. If the
        // current one is already off, this display just takes its place and keeps its own
        // readings.
        if (current->gameObject()->activeInHierarchy())
            synchronizeValues(true, true);
        else
            current = this;
    }
    // Comes after the hand-over so that the flap label is written from the flapsIndex just taken
    // over.
    ResetHud();
}

// Copies from the current display into this one; the flags choose whether this one then becomes
// current and whether the other is hidden.
void DroneHUD::synchronizeValues(bool updateCurrent, bool disablePrevious) {
    DroneHUD* from = current.get();
    if (!from) return;
    if (from != this) {
        // Commands, readings and system targets carry over, so the new layout goes on from the
        // same state. Amplitudes, offsets and widget references stay each layout's own, and the
        // position and speed samples are built up afresh in the warm-up.
        flapsIndex = from->flapsIndex;
        currentFlap = from->currentFlap;
        gearDown = from->gearDown;
        speed = from->speed;
        altitude = from->altitude;
        pitch = from->pitch;
        roll = from->roll;
        heading = from->heading;
        turnRate = from->turnRate;
        gForce = from->gForce;
        maxGForce = from->maxGForce;
        minGForce = from->minGForce;
        alpha = from->alpha;
        beta = from->beta;
        vv = from->vv;
        hv = from->hv;
        engineTarget = from->engineTarget;
        engine = from->engine;
        fuelTarget = from->fuelTarget;
        fuel = from->fuel;
        fuelFlow = from->fuelFlow;
        temperatureTarget = from->temperatureTarget;
        temperature = from->temperature;
    }
    // Neither value is inherited: -1 lies outside the indices of `flaps`, and ResetHud gives
    // `gear` the same 0.5.
    flap = -1;
    gear = 0.5f;
    // A display that sits at the top of the scene has no parent to hide;
    // hiding its own object instead keeps two layouts from showing at once.
    // Hiding this display's own parent (a hand-over to itself) is refused:
    // the display would switch itself off.
    if (disablePrevious && from != this) {
        GameObject* own = from->gameObject();
        GameObject* hide = own->parent() ? own->parent() : own;
        // With two displays under one common parent, `hide` is an ancestor of this object too, and
        // switching it off would take this display down as well, so it stays on.
        if (!hide->isAncestorOf(*gameObject()) && hide != gameObject()) hide->setActive(false);
    }
    if (updateCurrent) current = this;
}

void DroneHUD::ResetHud() {
    // sampleMotion treats a missing `aircraft` as nothing to track even when a body is set, so a
    // body assigned after waking has to fill it in here.
    if (!aircraft && aircraftRB) aircraft = aircraftRB->gameObject();
    waitInit = kWarmUpSteps;
    if (useGForce) {
        // The labels are written here because the instruments are not updated during the warm-up,
        // and the old peaks would stay on screen until it ends.
        maxGForce = 0;
        minGForce = 0;
        if (Text* t = maxGForceTxt.get()) t->text = "0.0";
        if (Text* t = minGForceTxt.get()) t->text = "0.0";
    }
    if (useFlaps) {
        flap = -1;
        // An index outside the list leaves the label as it is: with three names, 0 to 2 are
        // accepted, while -1 and 3 are not. The cast to int keeps the comparison signed.
        if (Text* t = flapsTxt.get(); t && flapsIndex >= 0 && flapsIndex < static_cast<int>(flaps.size()))
            t->text = flaps[static_cast<std::size_t>(flapsIndex)];
    }
    if (useGear) gear = 0.5f;
    // Lets fixedUpdate run again after toogleMFD has stopped it. As onEnable ends here, enabling
    // the display also overrides an isActive the scene set to false.
    isActive = true;
    showMessage(activeMsg);
}

void DroneHUD::showMessage(const std::string& msg) {
    if (DisplayMsg* panel = consoleMsg.get())
        panel->displayMsg(msg, kMessageSeconds);
    else
        DisplayMsg::showAll(scene(), msg, kMessageSeconds);
}

void DroneHUD::fixedUpdate() {
    if (!isActive) return;
    const float dt = time().fixedDeltaTime();
    // The old samples have to be saved before sampleMotion overwrites them; saved afterwards, each
    // difference would be zero.
    lastPosition = currentPosition;
    lastSpeed = relativeSpeed;
    lastRotation = currentRotation;
    sampleMotion(dt);
    // Sampling comes before this test, so the history fills while the instruments wait. Starting
    // at 6, six steps count down to 0 and return, and the seventh is the first to reach the
    // instruments.
    if (waitInit >= 1) {
        --waitInit;
        return;
    }
    updateFlightInstruments(dt);
    updateSystems(dt);
}

void DroneHUD::sampleMotion(float dt) {
    GameObject* tracked = aircraft.get();
    if (!tracked) {
        currentPosition = Vector3::zero();
        // The world speed too: a tracked object that is destroyed in flight
        // would otherwise leave the vertical speed reading its last climb.
        absoluteSpeed = Vector3::zero();
        relativeSpeed = Vector3::zero();
        relativeAccel = Vector3::zero();
        angularSpeed = Vector3::zero();
        // Previous and current samples are made equal, so a difference taken later in this step is
        // zero.
        lastPosition = currentPosition;
        lastSpeed = relativeSpeed;
        lastRotation = currentRotation;
        return;
    }
    const Transform& own = tracked->transform();
    // With a body, position and velocity are read from the body's object but the rotation from
    // `aircraft`, which may be a different object.
    if (const Rigidbody* body = aircraftRB.get()) {
        const Transform& bodyObject = body->transform();
        currentPosition = bodyObject.position();
        // The world speed comes from the change of position, not from the body's velocity: 0.5
        // units in a step of 0.02 s give 25 units per second. The step length must not be zero.
        absoluteSpeed = (currentPosition - lastPosition) / dt;
        relativeSpeed = bodyObject.inverseTransformDirection(body->velocity());
        // Both speeds are in the object's own axes, each in those of its own step. Constant
        // forward speed through a turn therefore gives zero here, since the change of direction
        // does not show in these axes.
        relativeAccel = (relativeSpeed - lastSpeed) / dt;
        currentRotation = own.rotation();
        angularSpeed = body->angularVelocity();
        return;
    }
    currentPosition = own.position();
    absoluteSpeed = (currentPosition - lastPosition) / dt;
    relativeSpeed = own.inverseTransformDirection(absoluteSpeed);
    relativeAccel = (relativeSpeed - lastSpeed) / dt;
    currentRotation = own.rotation();
    // The turn that leads from the last rotation to the present one, since delta * last = current.
    // In this order its axis is in world axes, which is why the result is turned into the object's
    // own axes below.
    deltaTemp = currentRotation * Quaternion::inverse(lastRotation);
    angleTemp = 0;
    axisTemp = Vector3::zero();
    deltaTemp.toAngleAxis(angleTemp, axisTemp);
    // A turn through north can flip the sign of the sampled quaternion, and
    // the angle of the change then reads as nearly a whole turn the other
    // way: the rotation rate would jump to hundreds of degrees per step.
    // The same rotation the short way round is what the object did.
    if (angleTemp > 180) angleTemp -= 360;
    // Degrees per step become radians per second. A sampled angle of 359 is -1 by now, and with a
    // step of 0.02 s gives -1 * 0.01745 / 0.02, about -0.87 rad/s; left at 359 it would read about
    // 313.
    angularSpeed = own.inverseTransformDirection(axisTemp * angleTemp) * Mathf::kDeg2Rad / dt;
}

void DroneHUD::toogleMFD() {
    SndPlayer::playClick();
    RectTransform* panel = mainPanel.get();
    if (!panel) return;
    GameObject* panelObject = panel->gameObject();
    panelObject->setActive(!panelObject->activeSelf());
    if (panelObject->activeSelf()) {
        // If this component sits on or below the panel, switching the panel on may already have
        // run onEnable and with it ResetHud; isActive is then true, and a second reset and message
        // are avoided.
        if (!isActive) ResetHud();
        return;
    }
    // Stops fixedUpdate even when the component lives outside the panel and so stays enabled
    // itself.
    isActive = false;
    // With no current display, the next one enabled claims the place in onEnable without copying
    // any readings.
    current = nullptr;
    showMessage("MFD Disabled");
}

namespace {
template <class Widget, class Apply>
void forEachBelow(const RectTransform* panel, Apply apply) {
    if (!panel) return;
    // The widgets are collected anew on each call, so ones added at run time are included. The
    // pointers are dereferenced unchecked and must not be null.
    for (Widget* w : panel->gameObject()->getComponentsInChildren<Widget>(true)) apply(*w);
}

// The palette widgets' rule: -1 toggles, any other index picks that colour.
template <class Palette>
void pickColor(const RectTransform* panel, int index) {
    // -1 has to be caught here, because setColor of both palette widgets ignores negative indices.
    // Each widget toggles from its own indexColor: one at 0 goes to 1 while one at 2 goes to 0. An
    // index of 2 is ignored by a palette of two colours and applied by one of three.
    forEachBelow<Palette>(panel, [index](Palette& p) {
        if (index == -1)
            p.toogleColor();
        else
            p.setColor(index);
    });
}
}  // namespace

void DroneHUD::setTextOutline(bool active) {
    forEachBelow<Outline>(mainPanel.get(), [active](Outline& o) { o.setEnabled(active); });
}

void DroneHUD::setGaugesColor(int index) { pickColor<ColorImg>(mainPanel.get(), index); }

void DroneHUD::setTextColor(int index) { pickColor<ColorTxt>(mainPanel.get(), index); }

void DroneHUD::setBackgroundBlack(bool black) {
    // The flag is inverted on the way: black on means mask graph off. Each call asks for a
    // definite state and does not toggle, so the caller need not know the present one.
    forEachBelow<ToogleImg>(mainPanel.get(), [black](ToogleImg& t) {
        if (black)
            t.disableMaskGraph();
        else
            t.enableMaskGraph();
    });
}
