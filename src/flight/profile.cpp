/*
 * Lists a profile's fields for scene loading and derives an adjusted copy for the player's rates.
 * withRates scales three force limits and passes three stick curves through withExpo, which bakes
 * expoStick into a new set of curve keys. The baking happens up front, so reading the result costs
 * one ordinary curve evaluation. Source profiles and curves are left unchanged.
 */
#include "flight/profile.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/fields/field_codec.h"

const RecordType& Profile::fieldTable() {
    static const RecordType t = RecordType::define<Profile>("Profile")
                                    .field("maxSpeed", &Profile::maxSpeed)
                                    .field("maxThrottleForce", &Profile::maxThrottleForce)
                                    .field("maxPitchForce", &Profile::maxPitchForce)
                                    .field("maxRollForce", &Profile::maxRollForce)
                                    .field("maxRotateForce", &Profile::maxRotateForce)
                                    .field("angleLocked", &Profile::angleLocked)
                                    .field("angleLimit", &Profile::angleLimit)
                                    .field("dronePitchAmplifier", &Profile::dronePitchAmplifier)
                                    .field("soundMultiplier", &Profile::soundMultiplier)
                                    .field("angularSoundMultiplier", &Profile::angularSoundMultiplier)
                                    .field("staticSoundMultiplier", &Profile::staticSoundMultiplier)
                                    .field("staticSoundStartPos", &Profile::staticSoundStartPos)
                                    .field("minDrag", &Profile::minDrag)
                                    .field("maxDrag", &Profile::maxDrag)
                                    .field("speedValueCurve", &Profile::speedValueCurve)
                                    .field("inputThrottleCurve", &Profile::inputThrottleCurve)
                                    .field("inputPitchThrottleCurve", &Profile::inputPitchThrottleCurve)
                                    .field("inputYawThrottleCurve", &Profile::inputYawThrottleCurve)
                                    .field("inputRollThrottleCurve", &Profile::inputRollThrottleCurve)
                                    .field("maxAngularDrag", &Profile::maxAngularDrag)
                                    .field("minAngularDrag", &Profile::minAngularDrag)
                                    .field("angularDragZeroingTime", &Profile::angularDragZeroingTime)
                                    .field("rotationSlowDown", &Profile::rotationSlowDown);
    return t;
}

float expoStick(float deflection, float expo) {
    // Clamping keeps both weights between 0 and 1, so a deflection of 0..1 stays in that range.
    const float e = std::clamp(expo, 0.0f, 1.0f);
    // With deflection 0.5 and expo 0.4 this gives 0.6 * 0.5 + 0.4 * 0.125 = 0.35.
    return (1 - e) * deflection + e * deflection * deflection * deflection;
}

CurveRef withExpo(const CurveRef& curve, float expo) {
    // Written as a negated comparison so that a NaN expo also returns the original curve, as zero
    // and negative values do.
    if (!curve || !(expo > 0)) return curve;
    // Enough keys that the Hermite pieces follow the composed curve within
    // about a thousandth; it is built once per change and read every step.
    constexpr int kSegments = 32;
    constexpr float kSlopeStep = 1e-3f;
    // Only the upper bound is needed here, since the check above has already turned away zero,
    // negatives and NaN.
    const float e = std::min(expo, 1.0f);
    std::vector<CurveKey> keys;
    keys.reserve(kSegments + 1);
    for (int i = 0; i <= kSegments; ++i) {
        const float x = static_cast<float>(i) / kSegments;
        const float g = expoStick(x, e);
        // The two probe points stay inside 0..1, so at either end the difference becomes
        // one-sided. At x = 0 they are 0 and 0.001; dividing by their real distance keeps the
        // slope right, and that distance cannot be zero.
        const float below = std::max(g - kSlopeStep, 0.0f);
        const float above = std::min(g + kSlopeStep, 1.0f);
        const float curveSlope = (curve->evaluate(above) - curve->evaluate(below)) / (above - below);
        // Chain rule: the curve's slope at g times the slope of expoStick at x. For x = 0.5 and e
        // = 0.4 the second factor is 0.6 + 1.2 * 0.25 = 0.9.
        const float slope = curveSlope * ((1 - e) + 3 * e * x * x);
        keys.push_back({x, curve->evaluate(g), slope, slope});
    }
    return std::make_shared<const ResponseCurve>(std::move(keys));
}

// Works on a copy, so it must be called on the unscaled profile: calling it on its own result
// would multiply the gains and apply the expo a second time.
Profile Profile::withRates(float factor, float expo) const {
    Profile p = *this;
    // Plain products: a factor of 1 keeps the scene's numbers bit for bit.
    p.maxPitchForce *= factor;
    p.maxRollForce *= factor;
    p.maxRotateForce *= factor;
    p.inputPitchThrottleCurve = withExpo(inputPitchThrottleCurve, expo);
    p.inputRollThrottleCurve = withExpo(inputRollThrottleCurve, expo);
    p.inputYawThrottleCurve = withExpo(inputYawThrottleCurve, expo);
    return p;
}
