#pragma once
#include "platform/core/object_ref.h"

class ArrowIndicator;
class CompassBar;
class NeedleIndicator;
class PointerIndicator;
class RectTransform;
class RollDigitIndicator;
class Text;

// The scene fields of the head-up display's flight instruments, one group
// per block, each behind its `use...` switch. Every widget and label is
// optional: an empty one is skipped. Each reading is smoothed once per
// physics step by its block's filter factor (a fraction of the gap closed
// per step, clamped to 0..1), so the readings are the filters' memory and
// carry over when one display layout hands over to another.
//
// A plain record that DroneHUD derives from, so that the fields keep their
// flat scene names while each block group's code lives in a file of its own
// (drone_hud_flight.cpp).
struct DroneHudFlightFields {
    // ---- roll: the horizon turns by rollAmplitude × bank
    bool useRoll = true;
    float rollAmplitude = -1;
    float rollOffSet = 0;
    float rollFilterFactor = 0.25f;
    Ref<RectTransform> horizonRoll;
    Ref<Text> horizonRollTxt;

    // ---- pitch: the ladder slides pitchAmplitude UI units per degree along
    // its own (possibly tilted) vertical axis; also the glide marker's scale
    bool usePitch = true;
    float pitchAmplitude = -8.4f;
    float pitchOffSet = 0;
    float pitchXOffSet = 0;
    float pitchYOffSet = 0;
    float pitchFilterFactor = 0.125f;
    Ref<RectTransform> horizonPitch;
    Ref<Text> horizonPitchTxt;

    // ---- heading
    bool useHeading = true;
    float headingAmplitude = 1;
    float headingOffSet = 0;
    float headingFilterFactor = 0.1f;
    Ref<RectTransform> compassHSI;
    Ref<Text> headingTxt;
    Ref<CompassBar> compassBar;
    Ref<RollDigitIndicator> headingRollDigit;

    // ---- turn rate, degrees per second
    bool useTurnRate = true;
    float turnRateAmplitude = 1;
    float turnRateOffSet = 0;
    float turnRateFilterFactor = 0.1f;
    Ref<Text> turnRateTxt;
    Ref<ArrowIndicator> turnRateIndicator;
    Ref<PointerIndicator> turnRatePointer;

    // ---- altitude: the tracked object's world height
    bool useAltitude = true;
    float altitudeAmplitude = 1;
    float altitudeOffSet = 0;
    float altitudeFilterFactor = 0.5f;
    Ref<RollDigitIndicator> altitudeRollDigit;
    Ref<PointerIndicator> altitudePointer;
    Ref<Text> altitudeTxt;

    // ---- speed along the nose and total speed; the gain is the unit conversion
    bool useSpeed = true;
    float speedAmplitude = 1;
    float speedOffSet = 0;
    float speedFilterFactor = 0.25f;
    Ref<NeedleIndicator> speedNeedle;
    Ref<ArrowIndicator> speedArrow;
    Ref<RollDigitIndicator> speedRollDigit;
    Ref<PointerIndicator> speedPointer;
    Ref<Text> speedTxt;
    Ref<Text> absSpeedTxt;

    // ---- vertical speed over the world, climbing positive
    bool useVV = true;
    float vvAmplitude = 1;
    float vvOffSet = 0;
    float vvFilterFactor = 0.1f;
    Ref<NeedleIndicator> vvNeedle;
    Ref<ArrowIndicator> vvArrow;
    Ref<RollDigitIndicator> vvRollDigit;
    // The read-out is quantised to steps of roundFactorVV.
    bool roundVV = true;
    bool showDecimalVV = true;
    float roundFactorVV = 0.1f;
    Ref<Text> verticalSpeedTxt;

    // ---- sideways speed in the object's frame, rightwards positive
    bool useHV = true;
    float hvAmplitude = 1;
    float hvOffSet = 0;
    float hvFilterFactor = 0.1f;
    Ref<NeedleIndicator> hvNeedle;
    Ref<ArrowIndicator> hvArrow;
    bool roundHV = true;
    bool showDecimalHV = true;
    float roundFactorHV = 0.1f;
    Ref<Text> horizontalSpeedTxt;

    // ---- load factor; the extremes restart at 0 with every reset
    bool useGForce = true;
    float gForceAmplitude = 1;
    float gForceOffSet = 0;
    float gForceFilterFactor = 0.25f;
    Ref<Text> gForceTxt;
    Ref<Text> maxGForceTxt;
    Ref<Text> minGForceTxt;

    // ---- angle of attack and sideslip, degrees
    bool useAlphaBeta = true;
    float alphaAmplitude = 1;
    float alphaOffSet = 0;
    float alphaFilterFactor = 0.25f;
    Ref<NeedleIndicator> alphaNeedle;
    Ref<ArrowIndicator> alphaArrow;
    Ref<Text> alphaTxt;
    float betaAmplitude = 1;
    float betaOffSet = 0;
    float betaFilterFactor = 0.25f;
    Ref<NeedleIndicator> betaNeedle;
    Ref<ArrowIndicator> betaArrow;
    Ref<Text> betaTxt;

    // ---- flight-path marker, offsets in UI units
    bool useGlidePath = true;
    float glidePathFilterFactor = 0.1f;
    float glideXDeltaClamp = 600;
    float glideYDeltaClamp = 700;
    Ref<RectTransform> glidePath;

    // ---- readings (public: the hand-over copies them, the drone reads
    // absSpeed with speedAmplitude)
    float speed = 0;      // forward, signed
    float absSpeed = 0;   // total over the world
    float altitude = 0;
    float pitch = 0;      // nose up positive, not wrapped
    float roll = 0;
    float heading = 0;
    float turnRate = 0;
    float gForce = 0;
    float maxGForce = 0;
    float minGForce = 0;
    float alpha = 0;
    float beta = 0;
    float vv = 0;
    float hv = 0;
};
