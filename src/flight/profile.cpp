#include "flight/profile.h"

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
