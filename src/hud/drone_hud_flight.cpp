#include "hud/drone_hud.h"

#include <cmath>
#include <cstring>
#include <string>
#include <tuple>

#include "hud/arrow_indicator.h"
#include "hud/compass_bar.h"
#include "hud/needle_indicator.h"
#include "hud/pointer_indicator.h"
#include "hud/roll_digit_indicator.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/vector2.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shown_value.h"
#include "platform/ui/text.h"

// Every reading is smoothed once per physics step by its own factor (a
// fraction of the gap closed per step), so the flight blocks do not use dt:
// a step of another length closes the same fraction.

namespace {

// How each read-out writes its number. The labels show what the custom
// patterns "000", "00", "0" and "0.0" gave, padded on the left to a width.
constexpr ReadoutFormat kHeadingText{0, 3, 0};
constexpr ReadoutFormat kTurnRateText{0, 1, 0};
constexpr ReadoutFormat kRollText{0, 2, 0};
constexpr ReadoutFormat kPitchText{0, 1, 0};
constexpr ReadoutFormat kSpeedText{0, 1, 5};          // altitude and both speeds
constexpr ReadoutFormat kRateDecimalText{1, 1, 4};    // vertical and sideways speed
constexpr ReadoutFormat kRateWholeText{0, 1, 3};
constexpr ReadoutFormat kLoadText{1, 1, 3};
constexpr ReadoutFormat kAngleText{0, 1, 3};          // angle of attack and sideslip

// The labels' places in DroneHUD::m_flightNumbers.
enum FlightNumber : std::size_t {
    kHeadingNumber,
    kTurnRateNumber,
    kRollNumber,
    kPitchNumber,
    kAltitudeNumber,
    kSpeedNumber,
    kAbsSpeedNumber,
    kVerticalSpeedNumber,
    kHorizontalSpeedNumber,
    kLoadNumber,
    kAlphaNumber,
    kBetaNumber,
    kFlightNumberCount
};

template <class... Widget>
void feed(float value, const Ref<Widget>&... widgets) {
    ((widgets ? widgets->setValue(value) : void()), ...);
}

// The unsigned angle between a and b (0 when either is zero) with the sign
// of their 2-D cross product, zero counting positive.
float signedAngle(Vector2 a, Vector2 b) { return Vector2::angle(a, b) * Mathf::sign(a.x * b.y - a.y * b.x); }

// Below this speed (units per second) the direction of motion is noise: a
// hovering body drifts by millimetres a second in every direction, and the
// angle of attack and sideslip would swing through ±90 degrees at rest.
// The direction counts as none, as for a body standing still.
constexpr float kStillSpeed = 0.05f;

float motionAngle(Vector2 motion, Vector2 reference) {
    return motion.length() < kStillSpeed ? 0.0f : signedAngle(motion, reference);
}

// The climb and sideways rate read-outs: quantised to steps of `step` when
// `isRounded`, the step product in double so that 13 steps of 0.1 read
// 1.3 rather than the float just above. A step of 0 (or one too small for
// the value) has no quantised value: the reading is shown as it is.
void showRate(Text* label, ShownNumber& shown, float value, bool isRounded, bool isDecimal, float step) {
    double x = value;
    if (isRounded) {
        const float steps = std::round(value / step);   // halves away from zero
        if (std::isfinite(steps)) x = static_cast<double>(steps) * static_cast<double>(step);
    }
    shown.show(label, x, isDecimal ? kRateDecimalText : kRateWholeText);
}

void updateHeading(DroneHUD& hud, float eulerY, ShownNumber& shown) {
    const float target = hud.headingOffSet + hud.headingAmplitude * eulerY;
    // The shorter way through north; the rose and the tape take the
    // remainder as it is (-10 as well as 350), the digits and label 0..360.
    hud.heading = Mathf::truncRemainder(Mathf::lerpAngle(hud.heading, target, hud.headingFilterFactor), 360);
    if (RectTransform* rose = hud.compassHSI.get()) rose->setLocalRotation(Quaternion::eulerZ(hud.heading));
    feed(hud.heading, hud.compassBar);
    const float shownHeading = hud.heading < 0 ? hud.heading + 360 : hud.heading;
    feed(shownHeading, hud.headingRollDigit);
    shown.show(hud.headingTxt.get(), shownHeading, kHeadingText);
}

void updateTurnRate(DroneHUD& hud, ShownNumber& shown) {
    const Vector3& w = hud.angularSpeed;
    // The yaw rate plus a twentieth of the roll rate taken against it.
    const float target =
        hud.turnRateOffSet + hud.turnRateAmplitude * (w.y + w.z * -0.05f) * Mathf::kRad2Deg;
    // A rate is not an angle: smoothed the shorter way round, a turn of
    // 200 degrees per second from rest would read -160 and one of 400 would
    // read 40, so the rate is smoothed plainly and never wrapped.
    const float smoothed = Mathf::lerp(hud.turnRate, target, hud.turnRateFilterFactor);
    // Hundredths, half a hundredth up first: 1.234 is kept as 1.24, -1.234 as -1.23.
    const float rate = Mathf::roundToEven(100 * smoothed + 0.5f) / 100;
    hud.turnRate = std::isfinite(rate) ? rate : 0;
    feed(hud.turnRate, hud.turnRateIndicator, hud.turnRatePointer);
    shown.show(hud.turnRateTxt.get(), hud.turnRate, kTurnRateText);
}

void updateRoll(DroneHUD& hud, float eulerZ, ShownNumber& shown) {
    hud.roll = Mathf::truncRemainder(Mathf::lerpAngle(hud.roll, eulerZ + hud.rollOffSet, hud.rollFilterFactor), 360);
    if (RectTransform* horizon = hud.horizonRoll.get())
        horizon->setLocalRotation(Quaternion::eulerZ(hud.rollAmplitude * hud.roll));
    const float bank = hud.roll > 180 ? hud.roll - 360 : (hud.roll < -180 ? hud.roll + 360 : hud.roll);
    shown.show(hud.horizonRollTxt.get(), bank, kRollText);
}

// The sine and cosine of the ladder's tilt in radians, as read now.
template <class Tilt>
void readTilt(const RectTransform& ladder, Tilt& tilt) {
    const Quaternion rotation = ladder.localRotation();
    if (tilt.ladder == &ladder && std::memcmp(&tilt.rotation, &rotation, sizeof rotation) == 0) return;
    const float angle = ladder.localEulerAngles().z * Mathf::kDeg2Rad;
    tilt = {&ladder, rotation, std::sin(angle), std::cos(angle)};
}

template <class Tilt>
void updatePitch(DroneHUD& hud, float eulerX, ShownNumber& shown, Tilt& tilt) {
    // Euler x is nose down positive, 0..360. Not wrapped: the shorter-way
    // step keeps the reading continuous near its last value (nose up 10
    // reads 10, not 370 or -350).
    hud.pitch = Mathf::lerpAngle(hud.pitch, hud.pitchOffSet - eulerX, hud.pitchFilterFactor);
    if (RectTransform* ladder = hud.horizonPitch.get()) {
        // Along the ladder's own vertical axis, which may be tilted.
        readTilt(*ladder, tilt);
        const float shift = hud.pitchAmplitude * hud.pitch;
        ladder->setLocalPosition({hud.pitchXOffSet - shift * tilt.sine, shift * tilt.cosine + hud.pitchYOffSet, 0});
    }
    shown.show(hud.horizonPitchTxt.get(), hud.pitch, kPitchText);
}

void updateAltitude(DroneHUD& hud, ShownNumber& shown) {
    const float target = hud.altitudeOffSet + hud.altitudeAmplitude * hud.currentPosition.y;
    hud.altitude = Mathf::lerp(hud.altitude, target, hud.altitudeFilterFactor);
    feed(hud.altitude, hud.altitudeRollDigit, hud.altitudePointer);
    shown.show(hud.altitudeTxt.get(), hud.altitude, kSpeedText);
}

void updateSpeed(DroneHUD& hud, ShownNumber& shownSpeed, ShownNumber& shownTotal) {
    hud.speed = Mathf::lerp(hud.speed, hud.speedOffSet + hud.speedAmplitude * hud.relativeSpeed.z,
                            hud.speedFilterFactor);
    hud.absSpeed = Mathf::lerp(hud.absSpeed, hud.speedOffSet + hud.speedAmplitude * hud.absoluteSpeed.length(),
                               hud.speedFilterFactor);
    feed(hud.speed, hud.speedNeedle, hud.speedArrow, hud.speedRollDigit, hud.speedPointer);
    shownSpeed.show(hud.speedTxt.get(), hud.speed, kSpeedText);
    // Flying backwards shows a negative total speed.
    shownTotal.show(hud.absSpeedTxt.get(), Mathf::sign(hud.speed) * hud.absSpeed, kSpeedText);
}

void updateVerticalSpeed(DroneHUD& hud, ShownNumber& shown) {
    hud.vv = Mathf::lerp(hud.vv, hud.vvOffSet + hud.vvAmplitude * hud.absoluteSpeed.y, hud.vvFilterFactor);
    feed(hud.vv, hud.vvNeedle, hud.vvArrow, hud.vvRollDigit);
    showRate(hud.verticalSpeedTxt.get(), shown, hud.vv, hud.roundVV, hud.showDecimalVV, hud.roundFactorVV);
}

void updateHorizontalSpeed(DroneHUD& hud, ShownNumber& shown) {
    hud.hv = Mathf::lerp(hud.hv, hud.hvOffSet + hud.hvAmplitude * hud.relativeSpeed.x, hud.hvFilterFactor);
    feed(hud.hv, hud.hvNeedle, hud.hvArrow);
    showRate(hud.horizontalSpeedTxt.get(), shown, hud.hv, hud.roundHV, hud.showDecimalHV, hud.roundFactorHV);
}

void updateLoad(DroneHUD& hud, Vector3 gravity, ShownNumber& shown) {
    // The acceleration along the object's up axis plus the centripetal part
    // of a pitching turn (pitch rate times forward speed); the gravity term
    // is not scaled by the gain. Without a tracked object there is no axis
    // to turn gravity into, and the load settles at the offset.
    float raw = hud.gForceAmplitude *
                (hud.relativeAccel.y - hud.angularSpeed.x * std::fabs(hud.relativeSpeed.z));
    if (GameObject* tracked = hud.aircraft.get()) raw -= tracked->transform().inverseTransformDirection(gravity).y;
    // Without gravity there is no load factor: 0 rather than an infinity,
    // which the next step would turn into NaN.
    const float load = Mathf::lerp(hud.gForce, raw / gravity.length() + hud.gForceOffSet, hud.gForceFilterFactor);
    hud.gForce = std::isfinite(load) ? load : 0;
    shown.show(hud.gForceTxt.get(), hud.gForce, kLoadText);
    // Written only when an extreme moves: ResetHud writes "0.0" on both
    // labels, so a remembered text could no longer be trusted.
    if (hud.gForce > hud.maxGForce) {
        hud.maxGForce = hud.gForce;
        if (Text* label = hud.maxGForceTxt.get()) showReadout(label->text, hud.maxGForce, kLoadText);
    }
    if (hud.gForce < hud.minGForce) {
        hud.minGForce = hud.gForce;
        if (Text* label = hud.minGForceTxt.get()) showReadout(label->text, hud.minGForce, kLoadText);
    }
}

void updateAlphaBeta(DroneHUD& hud, ShownNumber& shownAlpha, ShownNumber& shownBeta) {
    const Vector3& v = hud.relativeSpeed;
    // Positive when the object moves below its nose line / slips to its right.
    hud.alpha = Mathf::lerp(hud.alpha, hud.alphaOffSet + hud.alphaAmplitude * motionAngle({v.z, v.y}, {1, 0}),
                            hud.alphaFilterFactor);
    hud.beta = Mathf::lerp(hud.beta, hud.betaOffSet + hud.betaAmplitude * motionAngle({v.x, v.z}, {0, 1}),
                           hud.betaFilterFactor);
    if (hud.useGlidePath) {
        if (RectTransform* marker = hud.glidePath.get()) {
            // With the default negative scale a positive angle of attack
            // puts the marker below the centre, where the flight path lies.
            const float x = Mathf::clamp(-hud.beta * hud.pitchAmplitude, -hud.glideXDeltaClamp, hud.glideXDeltaClamp);
            const float y = Mathf::clamp(hud.alpha * hud.pitchAmplitude, -hud.glideYDeltaClamp, hud.glideYDeltaClamp);
            const Vector3 at = marker->localPosition();
            const float f = hud.glidePathFilterFactor;
            marker->setLocalPosition({Mathf::lerp(at.x, x, f), Mathf::lerp(at.y, y, f), Mathf::lerp(at.z, 0, f)});
        }
    }
    if (hud.useAlphaBeta) {
        feed(hud.alpha, hud.alphaNeedle, hud.alphaArrow);
        feed(hud.beta, hud.betaNeedle, hud.betaArrow);
        shownAlpha.show(hud.alphaTxt.get(), hud.alpha, kAngleText);
        shownBeta.show(hud.betaTxt.get(), hud.beta, kAngleText);
    }
}

}  // namespace

void DroneHUD::updateFlightInstruments(float /*dt*/) {
    static_assert(kFlightNumberCount == std::tuple_size_v<decltype(m_flightNumbers)>);
    auto& shown = m_flightNumbers;
    // Degrees 0..360. The rotation is all zero until something is sampled,
    // which reads as level and facing north.
    const Vector3 euler = useHeading || useRoll || usePitch ? currentRotation.eulerAngles() : Vector3::zero();
    if (useHeading) updateHeading(*this, euler.y, shown[kHeadingNumber]);
    if (useTurnRate) updateTurnRate(*this, shown[kTurnRateNumber]);
    if (useRoll) updateRoll(*this, euler.z, shown[kRollNumber]);
    if (usePitch) updatePitch(*this, euler.x, shown[kPitchNumber], m_ladderTilt);
    if (useAltitude) updateAltitude(*this, shown[kAltitudeNumber]);
    if (useSpeed) updateSpeed(*this, shown[kSpeedNumber], shown[kAbsSpeedNumber]);
    if (useVV) updateVerticalSpeed(*this, shown[kVerticalSpeedNumber]);
    if (useHV) updateHorizontalSpeed(*this, shown[kHorizontalSpeedNumber]);
    if (useGForce) {
        const PhysicsWorld* physics = m_physics.get(Component::engine());
        updateLoad(*this, physics ? physics->gravity() : Vector3{0, -9.81f, 0}, shown[kLoadNumber]);
    }
    if (useAlphaBeta || useGlidePath) updateAlphaBeta(*this, shown[kAlphaNumber], shown[kBetaNumber]);
}
