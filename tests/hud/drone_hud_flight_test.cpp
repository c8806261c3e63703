/*
 * Checks the DroneHUD instruments one block at a time: heading, turn rate, roll, pitch, altitude,
 * speeds, G load, angle of attack, sideslip and the glide marker. A test wires the display, gets
 * it past its warm-up, sets a reading or moves the tracked object, steps a frame and compares the
 * reading with what the labels and widgets received. Most readings are filtered, moving by a
 * factor of the gap in a step, so the expected numbers depend on the exact count of steps. Case
 * tables hold the numbers, and the last tests cover switched-off blocks, missing widgets and a
 * display with nothing to track.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "drone_hud_world.h"
#include "hud/arrow_indicator.h"
#include "hud/compass_bar.h"
#include "hud/drone_hud.h"
#include "hud/needle_indicator.h"
#include "hud/pointer_indicator.h"
#include "hud/roll_digit_indicator.h"
#include "platform/core/engine.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics_world.h"

namespace {

// A display with every label, element and widget of the flight blocks
// wired, warmed up, so that the next frame is one step of the instruments.
// Cases put a block in a state by setting its readings (a filter factor of
// 0 holds a reading where it is) or by moving the tracked object.
class DroneHudFlight : public DroneHudWorld {
protected:
    // The setup runs while the display is being added, so filter factors and switches hold from
    // its first step. Widgets are wired afterwards, and the warm-up comes last. Readings a test
    // wants to start from must be set after this returns.
    template <class Setup>
    DroneHUD* ready(Setup setup) {
        DroneHUD* hud = add("HUD", setup);
        wire(*hud);
        warmUp();
        return hud;
    }
    DroneHUD* ready() {
        return ready([](DroneHUD&) {});
    }

    // Flies the tracked object at `velocity` (world, per second) for `steps` steps.
    void fly(Vector3 velocity, int steps) {
        // The step is added to the object's present position, so successive calls continue the
        // path. At 2 per second and a step of 0.02 s the object moves 0.04 a step.
        for (int i = 0; i < steps; ++i) stepTo(tracked()->transform().position() + velocity * kStep);
    }
    // Only sets the rotation; the display notices it in the next frame. Turning before ready()
    // gives a settled attitude, turning after it gives a rotation rate in the measured step.
    void turnTo(Vector3 eulerDegrees) { tracked()->transform().setRotation(Quaternion::euler(eulerDegrees)); }

    template <class Widget>
    Widget* widget(const std::string& name) {
        return create(name)->addComponent<Widget>();
    }

    // Every part gets an object of its own, named after the field it fills. It can be called on a
    // display that is already running, since the fields are read again in later steps.
    void wire(DroneHUD& hud) {
        hud.horizonRoll = element("horizonRoll");
        hud.horizonRollTxt = label("horizonRollTxt");
        hud.horizonPitch = element("horizonPitch");
        hud.horizonPitchTxt = label("horizonPitchTxt");
        hud.compassHSI = element("compassHSI");
        hud.headingTxt = label("headingTxt");
        hud.compassBar = widget<CompassBar>("compassBar");
        hud.headingRollDigit = widget<RollDigitIndicator>("headingRollDigit");
        hud.turnRateTxt = label("turnRateTxt");
        hud.turnRateIndicator = widget<ArrowIndicator>("turnRateIndicator");
        hud.turnRatePointer = widget<PointerIndicator>("turnRatePointer");
        hud.altitudeRollDigit = widget<RollDigitIndicator>("altitudeRollDigit");
        hud.altitudePointer = widget<PointerIndicator>("altitudePointer");
        hud.altitudeTxt = label("altitudeTxt");
        hud.speedNeedle = widget<NeedleIndicator>("speedNeedle");
        hud.speedArrow = widget<ArrowIndicator>("speedArrow");
        hud.speedRollDigit = widget<RollDigitIndicator>("speedRollDigit");
        hud.speedPointer = widget<PointerIndicator>("speedPointer");
        hud.speedTxt = label("speedTxt");
        hud.absSpeedTxt = label("absSpeedTxt");
        hud.vvNeedle = widget<NeedleIndicator>("vvNeedle");
        hud.vvArrow = widget<ArrowIndicator>("vvArrow");
        hud.vvRollDigit = widget<RollDigitIndicator>("vvRollDigit");
        hud.verticalSpeedTxt = label("verticalSpeedTxt");
        hud.hvNeedle = widget<NeedleIndicator>("hvNeedle");
        hud.hvArrow = widget<ArrowIndicator>("hvArrow");
        hud.horizontalSpeedTxt = label("horizontalSpeedTxt");
        hud.gForceTxt = label("gForceTxt");
        hud.maxGForceTxt = label("maxGForceTxt");
        hud.minGForceTxt = label("minGForceTxt");
        hud.alphaNeedle = widget<NeedleIndicator>("alphaNeedle");
        hud.alphaArrow = widget<ArrowIndicator>("alphaArrow");
        hud.alphaTxt = label("alphaTxt");
        hud.betaNeedle = widget<NeedleIndicator>("betaNeedle");
        hud.betaArrow = widget<ArrowIndicator>("betaArrow");
        hud.betaTxt = label("betaTxt");
        hud.glidePath = element("glidePath");
    }
};

// ---- heading

struct HeadingCase {
    const char* name;
    float heading;   // the reading before the step
    float yaw;       // where the object points
    // The reading is not forced into 0 to 360: it may be negative, and the rose and the tape get
    // it as it is.
    float expected;  // the reading after one step, sent to the rose and the tape
    const char* text;
    // What the rolling digits get: the same heading brought into 0 to 360, so -1.1 becomes 358.9.
    float digits;
};

class HeadingBlock : public DroneHudFlight, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(HeadingBlock, FollowsTheShorterWayAndLabelsFromNorth) {
    const HeadingCase& c = GetParam();
    // The object points this way all through the warm-up, so the step sees a steady direction and
    // only the filter moves the reading.
    turnTo({0, c.yaw, 0});
    DroneHUD* hud = ready();
    hud->heading = c.heading;
    stepFrames(1);
    EXPECT_NEAR(hud->heading, c.expected, 1e-3f);
    EXPECT_NEAR(hud->compassBar->heading, c.expected, 1e-3f);
    // Rotations are compared by the angle between them, because two quaternions of opposite sign
    // describe the same rotation.
    EXPECT_LT(Quaternion::angle(hud->compassHSI->localRotation(), Quaternion::euler(0, 0, c.expected)), 0.01f);
    EXPECT_NEAR(hud->headingRollDigit->rawValue, c.digits, 1e-3f);
    EXPECT_EQ(hud->headingTxt->text, c.text);
}

// A step closes a tenth of the shorter gap. From 350 to 10 that gap is +20, so the reading becomes
// 352. From 359 to 20 it is +21, giving 361.1, of which 1.1 is kept. From 1 to 340 it is -21,
// giving -1.1, which the label shows as 359. At -10 with the object at 350 there is no gap, so the
// reading stays.
INSTANTIATE_TEST_SUITE_P(
    DroneHudFlight, HeadingBlock,
    ::testing::Values(HeadingCase{"TurningThroughNorthTakesTheShortWay", 350, 10, 352, "352", 352},
                      HeadingCase{"ANegativeHeadingReadsFromNorth", -10, 350, -10, "350", 350},
                      HeadingCase{"PastAFullTurnTheRemainderIsKept", 359, 20, 1.1f, "001", 1.1f},
                      HeadingCase{"TurningLeftPastNorthGoesNegative", 1, 340, -1.1f, "359", 358.9f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- turn rate

struct TurnRateCase {
    const char* name;
    float turnRate;  // the reading before the step
    float factor;
    float yawPerStep;  // degrees the object turns in the step
    float expected;
    const char* text;
};

class TurnRateBlock : public DroneHudFlight, public ::testing::WithParamInterface<TurnRateCase> {};

TEST_P(TurnRateBlock, KeepsHundredthsRoundedHalfAStepUp) {
    const TurnRateCase& c = GetParam();
    // A factor of 0 holds the reading that is set below, which leaves only the rounding to test; a
    // factor of 1 shows the measured rate at once.
    DroneHUD* hud = ready([&](DroneHUD& h) { h.turnRateFilterFactor = c.factor; });
    hud->turnRate = c.turnRate;
    // Turned after the warm-up, so the whole angle falls into the one step that is measured.
    turnTo({0, c.yawPerStep, 0});
    stepFrames(1);
    EXPECT_NEAR(hud->turnRate, c.expected, 1e-4f);
    EXPECT_NEAR(hud->turnRateIndicator->value, c.expected, 1e-4f);
    EXPECT_NEAR(hud->turnRatePointer->rawValue, c.expected, 1e-4f);
    EXPECT_EQ(hud->turnRateTxt->text, c.text);
}

// Half a hundredth is added before rounding, which always pushes upwards: 1.234 becomes 1.239 and
// then 1.24, while -1.234 becomes -1.229 and then -1.23. One degree in 0.02 s is 50 degrees per
// second. A reading that is not a number must recover to 0, since filtering alone would keep it
// that way for good.
INSTANTIATE_TEST_SUITE_P(
    DroneHudFlight, TurnRateBlock,
    ::testing::Values(TurnRateCase{"PositiveRoundsUp", 1.234f, 0, 0, 1.24f, "1"},
                      TurnRateCase{"NegativeRoundsTowardsZero", -1.234f, 0, 0, -1.23f, "-1"},
                      TurnRateCase{"NotANumberReadsZero", NAN, 0.1f, 0, 0, "0"},
                      TurnRateCase{"YawRateInDegreesPerSecond", 0, 1, 1, 50, "50"},
                      // 4 degrees in 0.02 s: smoothed as an angle this would read -160.
                      TurnRateCase{"AFastTurnKeepsItsSign", 0, 1, 4, 200, "200"},
                      TurnRateCase{"AFastTurnIsNotWrapped", 0, 1, 8, 400, "400"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- roll

struct RollCase {
    const char* name;
    float roll;  // the reading before the step; the object is banked the same
    float bank;  // Euler z of the object
    const char* text;
};

class RollBlock : public DroneHudFlight, public ::testing::WithParamInterface<RollCase> {};

TEST_P(RollBlock, LabelsTheBankWithinHalfATurn) {
    const RollCase& c = GetParam();
    turnTo({0, 0, c.bank});
    DroneHUD* hud = ready();
    // Set to the same direction as the bank, so the filter has no gap to close and the reading
    // keeps its value, even outside half a turn.
    hud->roll = c.roll;
    stepFrames(1);
    EXPECT_NEAR(hud->roll, c.roll, 1e-3f);
    // The horizon turns by rollAmplitude (-1) times the reading.
    EXPECT_LT(Quaternion::angle(hud->horizonRoll->localRotation(), Quaternion::euler(0, 0, -c.roll)), 0.01f);
    EXPECT_EQ(hud->horizonRollTxt->text, c.text);
}

// Only the label is brought within half a turn: 190 is written as 190 - 360 = -170, and -200 as
// -200 + 360 = 160. Small angles are padded with a zero to two digits, with the minus sign in
// front of them.
INSTANTIATE_TEST_SUITE_P(DroneHudFlight, RollBlock,
                         ::testing::Values(RollCase{"PastHalfATurnReadsNegative", 190, 190, "-170"},
                                           RollCase{"BelowMinusHalfATurnReadsPositive", -200, 160, "160"},
                                           RollCase{"SmallBankHasTwoDigits", 5, 5, "05"},
                                           RollCase{"SmallLeftBank", -5, 355, "-05"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- pitch

struct PitchCase {
    const char* name;
    float pitch;       // the reading before the step; the nose is held 10 degrees up
    float ladderTilt;  // the ladder's own Euler z
    float xOffSet, yOffSet;
    float expected;
    // Where the ladder should be after the step, as its local position.
    Vector2 ladder;
};

class PitchBlock : public DroneHudFlight, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchBlock, SlidesTheLadderAlongItsOwnVerticalAxis) {
    const PitchCase& c = GetParam();
    // A negative Euler x raises the nose, so -10 here is a pitch reading of +10.
    turnTo({-10, 0, 0});
    DroneHUD* hud = ready([&](DroneHUD& h) {
        h.pitchXOffSet = c.xOffSet;
        h.pitchYOffSet = c.yOffSet;
    });
    hud->pitch = c.pitch;
    // Set after the warm-up and before the step, which must slide the ladder along this tilted
    // axis.
    hud->horizonPitch->setLocalEulerAngles({0, 0, c.ladderTilt});
    stepFrames(1);
    EXPECT_NEAR(hud->pitch, c.expected, 1e-3f);
    const Vector3 at = hud->horizonPitch->localPosition();
    EXPECT_NEAR(at.x, c.ladder.x, 1e-3f);
    EXPECT_NEAR(at.y, c.ladder.y, 1e-3f);
    // The label is the whole number without padding: 1.25 reads 1.
    EXPECT_EQ(hud->horizonPitchTxt->text, std::to_string(static_cast<int>(std::lround(c.expected))));
}

// The step closes an eighth of the gap: 10 / 8 = 1.25. The ladder moves 8.4 down for a degree, so
// 1.25 gives -10.5 and 10 gives -84. An offset of 20 turns -84 into -64. With the ladder tilted by
// 90 degrees, its own downward direction points to +x, so (0, -84) becomes (84, 0).
INSTANTIATE_TEST_SUITE_P(
    DroneHudFlight, PitchBlock,
    ::testing::Values(PitchCase{"NoseUpRaisesTheReadingAnEighthOfTheWay", 0, 0, 0, 0, 1.25f, {0, -10.5f}},
                      PitchCase{"HeldNoseUpSitsBelowTheCentre", 10, 0, 0, 0, 10, {0, -84}},
                      PitchCase{"OffsetsMoveTheZeroPitchPlace", 10, 0, 5, 20, 10, {5, -64}},
                      PitchCase{"ATiltedLadderSlidesSideways", 10, 90, 0, 0, 10, {84, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The ladder's tilt is read again whenever it is turned between steps.
TEST_F(DroneHudFlight, ALadderTurnedInFlightSlidesAlongItsNewAxis) {
    turnTo({-10, 0, 0});
    DroneHUD* hud = ready();
    hud->pitch = 10;
    stepFrames(1);
    EXPECT_NEAR(hud->horizonPitch->localPosition().x, 0, 1e-3f);
    EXPECT_NEAR(hud->horizonPitch->localPosition().y, -84, 1e-3f);
    // The last tilt goes back to 0, which shows that the ladder returns to its upright place and
    // nothing builds up from the turns.
    for (float tilt : {90.0f, -90.0f, 0.0f}) {
        hud->horizonPitch->setLocalEulerAngles({0, 0, tilt});
        stepFrames(1);
        const Vector3 at = hud->horizonPitch->localPosition();
        EXPECT_NEAR(at.x, tilt == 0 ? 0 : (tilt > 0 ? 84 : -84), 1e-3f) << tilt;
        EXPECT_NEAR(at.y, tilt == 0 ? -84 : 0, 1e-3f) << tilt;
    }
}

TEST_F(DroneHudFlight, HeldNoseUpPitchConvergesWithoutWrapping) {
    turnTo({-10, 0, 0});
    DroneHUD* hud = ready();
    // The gap shrinks to seven eighths in a step, so 200 steps leave far less of the 10 degrees
    // than the tolerance. A nose-up attitude is also Euler x 350, so a reading without wrapping
    // would settle a full turn away.
    stepFrames(200);
    EXPECT_NEAR(hud->pitch, 10, 1e-3f);
}

// ---- altitude

TEST_F(DroneHudFlight, AltitudeClosesHalfTheGapEachStep) {
    DroneHUD* hud = ready();
    const Vector3 up{0, 10, 0};
    // The object jumps to 10 and stays there; the second stepTo goes to the same place. The gap of
    // 10 halves to 5 and then to 2.5, so the readings are 5 and 7.5.
    stepTo(up);
    EXPECT_FLOAT_EQ(hud->altitude, 5);
    EXPECT_EQ(hud->altitudeTxt->text, "    5");
    stepTo(up);
    EXPECT_FLOAT_EQ(hud->altitude, 7.5f);
    // The label rounds 7.5 to 8 and pads it to five characters, while the widgets below get the
    // unrounded reading.
    EXPECT_EQ(hud->altitudeTxt->text, "    8");
    EXPECT_FLOAT_EQ(hud->altitudePointer->rawValue, 7.5f);
    EXPECT_FLOAT_EQ(hud->altitudeRollDigit->rawValue, 7.5f);
}

// ---- speed and total speed

struct SpeedCase {
    const char* name;
    Vector3 velocity;  // world, per second; the object faces +z
    float amplitude;
    float expectedSpeed;
    float expectedTotal;
    const char* speedText;
    const char* totalText;
};

class SpeedBlock : public DroneHudFlight, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedBlock, ShowsTheSpeedAlongTheNoseAndTheTotalSigned) {
    const SpeedCase& c = GetParam();
    // ready() is not used, because the object must already be moving at a steady speed during the
    // warm-up. Six of the seven steps are spent there, and the seventh gives the first reading,
    // complete at once because the factor is 1.
    DroneHUD* hud = add("HUD", [&](DroneHUD& h) {
        h.speedFilterFactor = 1;
        h.speedAmplitude = c.amplitude;
    });
    wire(*hud);
    fly(c.velocity, 7);
    EXPECT_NEAR(hud->speed, c.expectedSpeed, 1e-3f);
    EXPECT_NEAR(hud->absSpeed, c.expectedTotal, 1e-3f);
    EXPECT_NEAR(hud->speedNeedle->value, c.expectedSpeed, 1e-3f);
    EXPECT_NEAR(hud->speedArrow->value, c.expectedSpeed, 1e-3f);
    EXPECT_NEAR(hud->speedPointer->rawValue, c.expectedSpeed, 1e-3f);
    EXPECT_NEAR(hud->speedRollDigit->rawValue, c.expectedSpeed, 1e-3f);
    EXPECT_EQ(hud->speedTxt->text, c.speedText);
    EXPECT_EQ(hud->absSpeedTxt->text, c.totalText);
}

// The total is a length and stays positive, but its label takes the sign of the speed along the
// nose: flying backwards at 5, the reading is 5 and the text is -5. Flying sideways moves only the
// total. The amplitude scales both, so 10 becomes 36 with 3.6.
INSTANTIATE_TEST_SUITE_P(
    DroneHudFlight, SpeedBlock,
    ::testing::Values(SpeedCase{"ForwardIsPaddedToFive", {0, 0, 12.4f}, 1, 12.4f, 12.4f, "   12", "   12"},
                      SpeedCase{"BackwardsTheTotalReadsNegative", {0, 0, -5}, 1, -5, 5, "   -5", "   -5"},
                      SpeedCase{"SidewaysOnlyTheTotalMoves", {3, 0, 0}, 1, 0, 3, "    0", "    3"},
                      SpeedCase{"TheGainConvertsUnits", {0, 0, 10}, 3.6f, 36, 36, "   36", "   36"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- vertical and sideways speed read-outs

struct RateTextCase {
    const char* name;
    float value;
    bool isRounded;
    bool showsDecimal;
    // The rounding step. The value is rounded to a multiple of it before it is written.
    float step;
    const char* text;
};

class RateText : public DroneHudFlight, public ::testing::WithParamInterface<RateTextCase> {};

TEST_P(RateText, VerticalAndSidewaysSpeedShareTheRoundingRules) {
    const RateTextCase& c = GetParam();
    DroneHUD* hud = ready([&](DroneHUD& h) {
        // With both factors at 0 the readings set below stay as they are, so the test sees only
        // the formatting.
        h.vvFilterFactor = 0;
        h.roundVV = c.isRounded;
        h.showDecimalVV = c.showsDecimal;
        h.roundFactorVV = c.step;
        h.hvFilterFactor = 0;
        h.roundHV = c.isRounded;
        h.showDecimalHV = c.showsDecimal;
        h.roundFactorHV = c.step;
    });
    hud->vv = c.value;
    hud->hv = c.value;
    stepFrames(1);
    EXPECT_EQ(hud->verticalSpeedTxt->text, c.text);
    EXPECT_EQ(hud->horizontalSpeedTxt->text, c.text);
    // The widgets get the reading itself, not the rounded one.
    EXPECT_FLOAT_EQ(hud->vvNeedle->value, c.value);
    EXPECT_FLOAT_EQ(hud->vvRollDigit->rawValue, c.value);
    EXPECT_FLOAT_EQ(hud->hvArrow->value, c.value);
}

// With a step of 0.5, 1.26 is 2.52 steps, rounded to 3 and shown as 1.5; -0.25 is half a step and
// goes away from zero to -0.5. The width is a minimum, so -12.3 is written in full with five
// characters. A step of 0 cannot be divided by, so the value is shown without step rounding.
INSTANTIATE_TEST_SUITE_P(DroneHudFlight, RateText,
                         ::testing::Values(RateTextCase{"OneDecimalPaddedToFour", 1.26f, true, true, 0.1f, " 1.3"},
                                           RateTextCase{"WholePaddedToThree", 1.26f, true, false, 0.1f, "  1"},
                                           RateTextCase{"UnroundedOneDecimal", 1.26f, false, true, 0.1f, " 1.3"},
                                           RateTextCase{"UnroundedWhole", 1.26f, false, false, 0.1f, "  1"},
                                           RateTextCase{"CoarserStep", 1.26f, true, true, 0.5f, " 1.5"},
                                           RateTextCase{"HalfStepsRoundAwayFromZero", -0.25f, true, true, 0.5f, "-0.5"},
                                           RateTextCase{"SinkingOneDecimal", -1.26f, true, true, 0.1f, "-1.3"},
                                           RateTextCase{"WiderThanFourIsWrittenWhole", -12.34f, true, true, 0.1f, "-12.3"},
                                           RateTextCase{"AZeroStepShowsTheReadingAsItIs", 1.26f, true, true, 0, " 1.3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DroneHudFlight, ClimbIsOverTheWorldAndSlipInTheObjectsAxes) {
    turnTo({0, 90, 0});   // nose to +x, right wing to -z
    DroneHUD* hud = add("HUD", [](DroneHUD& h) {
        h.vvFilterFactor = 1;
        h.hvFilterFactor = 1;
    });
    wire(*hud);
    // The move is along -z, which is to the right of an object facing +x, so the slip is +3. The
    // climb of 2 does not depend on the heading. The seventh step is the first after the warm-up.
    fly({0, 2, -3}, 7);
    EXPECT_NEAR(hud->vv, 2, 1e-3f);
    EXPECT_NEAR(hud->hv, 3, 1e-3f);
    EXPECT_EQ(hud->verticalSpeedTxt->text, " 2.0");
    EXPECT_EQ(hud->horizontalSpeedTxt->text, " 3.0");
}

// ---- G load

struct LoadCase {
    const char* name;
    Vector3 attitude;  // Euler degrees, held still
    float climbStart;  // upward speed (per second) the object takes in the step
    float expected;
};

class LoadBlock : public DroneHudFlight, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadBlock, ReadsGravityInTheObjectsAxesPlusItsAcceleration) {
    const LoadCase& c = GetParam();
    // Held through the warm-up, so the turn itself adds nothing to the load in the measured step.
    turnTo(c.attitude);
    DroneHUD* hud = ready([](DroneHUD& h) { h.gForceFilterFactor = 1; });
    // The object was at rest, so this single move is a jump in speed. A climbStart of 1 moves it
    // 0.02 up; 0 leaves it where it is.
    stepTo({0, c.climbStart * kStep, 0});
    EXPECT_NEAR(hud->gForce, c.expected, 1e-3f);
}

// The load is taken along the object's own up axis and divided by gravity. Upside down that axis
// points down, giving -1; with the nose straight down it is level and gravity adds nothing, giving
// 0. The climbing case comes to (50 + 9.81) / 9.81, about 6.1.
INSTANTIATE_TEST_SUITE_P(
    DroneHudFlight, LoadBlock,
    ::testing::Values(LoadCase{"LevelAtRestIsOne", {0, 0, 0}, 0, 1},
                      LoadCase{"UpsideDownIsMinusOne", {0, 0, 180}, 0, -1},
                      LoadCase{"NoseStraightDownIsZero", {90, 0, 0}, 0, 0},
                      // 1 m/s gained in 0.02 s is 50 m/s² on top of gravity.
                      LoadCase{"StartingToClimbAddsTheAcceleration", {0, 0, 0}, 1, (50 + 9.81f) / 9.81f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DroneHudFlight, LoadExtremesRestartWithEveryReset) {
    DroneHUD* hud = ready([](DroneHUD& h) { h.gForceFilterFactor = 1; });
    stepFrames(1);
    EXPECT_EQ(hud->gForceTxt->text, "1.0");
    EXPECT_EQ(hud->maxGForceTxt->text, "1.0");

    hud->ResetHud();
    EXPECT_EQ(hud->maxGForceTxt->text, "0.0");
    // The reset starts the warm-up again, so the extremes stay at 0.0 until it is over and one
    // more step has run.
    warmUp();
    stepFrames(1);
    // The same load as before the reset is a new maximum all the same.
    EXPECT_FLOAT_EQ(hud->maxGForce, 1);
    EXPECT_EQ(hud->maxGForceTxt->text, "1.0");
    EXPECT_EQ(hud->minGForceTxt->text, "0.0");   // the minimum waits for a load below 0

    turnTo({0, 0, 180});
    stepFrames(1);
    EXPECT_EQ(hud->gForceTxt->text, "-1.0");
    EXPECT_EQ(hud->minGForceTxt->text, "-1.0");
    // The maximum stays where it was when the load turns negative; each extreme moves only its own
    // way.
    EXPECT_EQ(hud->maxGForceTxt->text, "1.0");
}

TEST_F(DroneHudFlight, LoadFollowsItsFactorFromZero) {
    DroneHUD* hud = ready();
    stepFrames(1);
    // The default factor is a quarter and the load at rest is 1, so the first step from 0 gives
    // 0.25.
    EXPECT_NEAR(hud->gForce, 0.25f, 1e-5f);
    EXPECT_EQ(hud->gForceTxt->text, "0.3");   // padded to three: already three wide
}

TEST_F(DroneHudFlight, WithoutGravityTheLoadReadsZero) {
    // The physics service's gravity counts; without one the load uses 9.81 down.
    engine().addService(std::make_unique<PhysicsWorld>())->setGravity({0, 0, 0});
    DroneHUD* hud = ready([](DroneHUD& h) { h.gForceFilterFactor = 1; });
    stepTo({0, 1 * kStep, 0});   // accelerating: without the guard an infinite load
    EXPECT_FLOAT_EQ(hud->gForce, 0);
    EXPECT_EQ(hud->gForceTxt->text, "0.0");
    // The object stops in this step, which is an acceleration the other way; the load must read 0
    // for that too.
    stepFrames(1);
    EXPECT_FLOAT_EQ(hud->gForce, 0);
    EXPECT_FLOAT_EQ(hud->maxGForce, 0);
}

// ---- angle of attack and sideslip

struct AlphaBetaCase {
    const char* name;
    Vector3 velocity;  // world, per second; the object faces +z
    float alpha;
    float beta;
    const char* alphaText;
    const char* betaText;
};

// Angle of attack is measured between the nose and the vertical part of the motion, positive when
// sinking; sideslip between the nose and the sideways part, positive to the right.
class AlphaBetaBlock : public DroneHudFlight, public ::testing::WithParamInterface<AlphaBetaCase> {};

TEST_P(AlphaBetaBlock, MeasuresTheMotionAgainstTheNose) {
    const AlphaBetaCase& c = GetParam();
    DroneHUD* hud = add("HUD", [](DroneHUD& h) {
        h.alphaFilterFactor = 1;
        h.betaFilterFactor = 1;
    });
    wire(*hud);
    // Flown steadily through the six warm-up steps, with the seventh giving the reading; a factor
    // of 1 leaves no filter lag.
    fly(c.velocity, 7);
    EXPECT_NEAR(hud->alpha, c.alpha, 1e-3f);
    EXPECT_NEAR(hud->beta, c.beta, 1e-3f);
    EXPECT_NEAR(hud->alphaNeedle->value, c.alpha, 1e-3f);
    EXPECT_NEAR(hud->alphaArrow->value, c.alpha, 1e-3f);
    EXPECT_NEAR(hud->betaNeedle->value, c.beta, 1e-3f);
    EXPECT_NEAR(hud->betaArrow->value, c.beta, 1e-3f);
    EXPECT_EQ(hud->alphaTxt->text, c.alphaText);
    EXPECT_EQ(hud->betaTxt->text, c.betaText);
}

// Sinking 3 while moving 3 forward gives 45, and sinking alone gives 90. The drift case moves at
// about 0.04 m/s and must read 0, where its bare direction would give large, jumping angles.
// Straight backwards lies on the border between 180 and -180, and both angles must come out
// positive.
INSTANTIATE_TEST_SUITE_P(
    DroneHudFlight, AlphaBetaBlock,
    ::testing::Values(AlphaBetaCase{"AtRestBothAreZero", {0, 0, 0}, 0, 0, "  0", "  0"},
                      // A hover's drift of centimetres a second has no direction worth showing.
                      AlphaBetaCase{"AHoversDriftIsNoMotion", {0.02f, -0.03f, 0.01f}, 0, 0, "  0", "  0"},
                      AlphaBetaCase{"SinkingStraightDownIsPlusNinety", {0, -2, 0}, 90, 0, " 90", "  0"},
                      AlphaBetaCase{"ForwardAndDownAtFortyFive", {0, -3, 3}, 45, 0, " 45", "  0"},
                      AlphaBetaCase{"ClimbingStraightUpIsMinusNinety", {0, 2, 0}, -90, 0, "-90", "  0"},
                      AlphaBetaCase{"SlippingRightIsPositive", {3, 0, 3}, 0, 45, "  0", " 45"},
                      AlphaBetaCase{"StraightLeftIsMinusNinety", {-2, 0, 0}, 0, -90, "  0", "-90"},
                      AlphaBetaCase{"BackwardsIsAHalfTurnPositive", {0, 0, -2}, 180, 180, "180", "180"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the marker should be for angles that are held still, starting from the centre.
struct GlideCase {
    const char* name;
    float alpha, beta;  // held readings
    float factor;
    Vector2 marker;
};

class GlideMarker : public DroneHudFlight, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(GlideMarker, SitsWhereTheFlightPathPoints) {
    const GlideCase& c = GetParam();
    DroneHUD* hud = ready([&](DroneHUD& h) {
        // The angle filters are stopped so that the values set below last through the step; only
        // the marker's own factor is at work.
        h.alphaFilterFactor = 0;
        h.betaFilterFactor = 0;
        h.glidePathFilterFactor = c.factor;
    });
    hud->alpha = c.alpha;
    hud->beta = c.beta;
    stepFrames(1);
    const Vector3 at = hud->glidePath->localPosition();
    EXPECT_NEAR(at.x, c.marker.x, 1e-3f);
    EXPECT_NEAR(at.y, c.marker.y, 1e-3f);
}

// A degree moves the marker 8.4: angle of attack downwards, slip to the right sideways. So 10
// gives 84, and a factor of 0.1 covers 8.4 of that in one step. At 100 degrees the 840 is cut to
// 700 vertically and 600 sideways.
INSTANTIATE_TEST_SUITE_P(DroneHudFlight, GlideMarker,
                         ::testing::Values(GlideCase{"AngleOfAttackPutsItBelow", 10, 0, 1, {0, -84}},
                                           GlideCase{"SlipToTheRightPutsItRight", 0, 10, 1, {84, 0}},
                                           GlideCase{"ItMovesATenthOfTheWayByDefault", 10, 0, 0.1f, {0, -8.4f}},
                                           GlideCase{"UpDownIsClamped", 100, 0, 1, {0, -700}},
                                           GlideCase{"SidewaysIsClamped", 0, -100, 1, {-600, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- switches, missing widgets, nothing tracked

struct SwitchCase {
    const char* name;
    bool DroneHudFlightFields::*useBlock;
    Ref<Text> DroneHudFlightFields::*label;
    // The block's reading, which keeps its value (none where another block
    // still uses it).
    float DroneHudFlightFields::*reading;
};

class BlockSwitch : public DroneHudFlight, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(BlockSwitch, ABlockSwitchedOffLeavesItsReadingAndLabelAlone) {
    const SwitchCase& c = GetParam();
    // The block is off from the start, so neither the warm-up nor the wiring has written to its
    // label.
    DroneHUD* hud = ready([&](DroneHUD& h) { h.*c.useBlock = false; });
    const Vector3 ladderAt = hud->horizonPitch->localPosition();
    (hud->*c.label)->text = "untouched";
    if (c.reading) hud->*c.reading = 42;
    hud->alpha = 42;   // would move the glide marker
    // Moves along three axes at once, so the speed, climb, slip and angle blocks would change
    // their readings if they ran.
    fly({1, -1, 2}, 1);
    EXPECT_EQ((hud->*c.label)->text, "untouched");
    if (c.reading) {
        EXPECT_FLOAT_EQ(hud->*c.reading, 42);
    }
    // The others go on.
    for (Ref<Text> DroneHudFlightFields::*other : {&DroneHudFlightFields::headingTxt, &DroneHudFlightFields::altitudeTxt,
                                                    &DroneHudFlightFields::gForceTxt})
        if (other != c.label) {
            EXPECT_NE((hud->*other)->text, "") << "a block that is on";
        }
    // The pitch block moves an element besides writing its label, so the ladder must also have
    // stayed in place.
    if (c.useBlock == &DroneHudFlightFields::usePitch) {
        EXPECT_EQ(hud->horizonPitch->localPosition(), ladderAt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    DroneHudFlight, BlockSwitch,
    ::testing::Values(
        SwitchCase{"Heading", &DroneHudFlightFields::useHeading, &DroneHudFlightFields::headingTxt,
                   &DroneHudFlightFields::heading},
        SwitchCase{"TurnRate", &DroneHudFlightFields::useTurnRate, &DroneHudFlightFields::turnRateTxt,
                   &DroneHudFlightFields::turnRate},
        SwitchCase{"Roll", &DroneHudFlightFields::useRoll, &DroneHudFlightFields::horizonRollTxt,
                   &DroneHudFlightFields::roll},
        SwitchCase{"Pitch", &DroneHudFlightFields::usePitch, &DroneHudFlightFields::horizonPitchTxt,
                   &DroneHudFlightFields::pitch},
        SwitchCase{"Altitude", &DroneHudFlightFields::useAltitude, &DroneHudFlightFields::altitudeTxt,
                   &DroneHudFlightFields::altitude},
        SwitchCase{"Speed", &DroneHudFlightFields::useSpeed, &DroneHudFlightFields::absSpeedTxt,
                   &DroneHudFlightFields::absSpeed},
        SwitchCase{"VerticalSpeed", &DroneHudFlightFields::useVV, &DroneHudFlightFields::verticalSpeedTxt,
                   &DroneHudFlightFields::vv},
        SwitchCase{"HorizontalSpeed", &DroneHudFlightFields::useHV, &DroneHudFlightFields::horizontalSpeedTxt,
                   &DroneHudFlightFields::hv},
        SwitchCase{"GLoad", &DroneHudFlightFields::useGForce, &DroneHudFlightFields::gForceTxt,
                   &DroneHudFlightFields::gForce},
        // The glide marker still follows the angle of attack.
        SwitchCase{"AlphaBeta", &DroneHudFlightFields::useAlphaBeta, &DroneHudFlightFields::alphaTxt, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DroneHudFlight, TheGlideMarkerHasItsOwnSwitch) {
    DroneHUD* hud = ready([](DroneHUD& h) {
        h.useGlidePath = false;
        h.alphaFilterFactor = 1;
    });
    // Placed away from the centre, so a marker that is moved or put back to zero would be noticed.
    hud->glidePath->setLocalPosition({5, 5, 0});
    fly({0, -2, 0}, 1);
    EXPECT_EQ(hud->glidePath->localPosition(), (Vector3{5, 5, 0}));
    EXPECT_EQ(hud->alphaTxt->text, " 90");   // the angle of attack goes on
}

TEST_F(DroneHudFlight, AlphaAndBetaStillFeedTheGlideMarkerWhenTheirBlockIsOff) {
    DroneHUD* hud = ready([](DroneHUD& h) {
        h.useAlphaBeta = false;
        h.alphaFilterFactor = 1;
        h.glidePathFilterFactor = 1;
    });
    hud->alphaTxt->text = "untouched";
    fly({0, -3, 3}, 1);
    EXPECT_NEAR(hud->alpha, 45, 1e-3f);
    // 45 degrees at 8.4 a degree is 378 down, inside the limit of 700.
    EXPECT_NEAR(hud->glidePath->localPosition().y, 45 * -8.4f, 1e-2f);
    EXPECT_EQ(hud->alphaTxt->text, "untouched");
    // The switch stops the label and the needle, not the angle itself, which the marker still
    // needs.
    EXPECT_FLOAT_EQ(hud->alphaNeedle->value, 0);
}

TEST_F(DroneHudFlight, MissingWidgetsAreSkippedAndTheReadingsGoOn) {
    DroneHUD* hud = add();   // nothing wired
    warmUp();
    const Vector3 up{0, 10, 0};
    stepTo(up);
    EXPECT_FLOAT_EQ(hud->altitude, 5);
    // A widget or label whose object is gone counts as missing.
    wire(*hud);
    // destroy() takes effect at the end of a frame, so the first step below still finds the
    // objects and the second runs without them. Both must go through.
    hud->altitudeTxt->gameObject()->destroy();
    hud->compassHSI->gameObject()->destroy();
    hud->speedNeedle->gameObject()->destroy();
    stepTo(up);
    stepTo(up);
    EXPECT_EQ(hud->altitudeTxt.get(), nullptr);
    // Three steps towards 10 give 5, 7.5 and 8.75. The reading goes on although its label is gone,
    // and the heading label is still written without its rose.
    EXPECT_FLOAT_EQ(hud->altitude, 8.75f);
    EXPECT_EQ(hud->headingTxt->text, "000");
}

TEST_F(DroneHudFlight, NothingTrackedSettlesAtTheOffsetsWithoutANumberMissing) {
    DroneHUD* hud = ready([](DroneHUD& h) {
        h.aircraft = nullptr;
        h.altitudeOffSet = 3;
        h.speedOffSet = 2;
        h.vvOffSet = 1;
        h.gForceOffSet = 0.5f;
        h.alphaOffSet = 4;
    });
    // Each filtered reading closes only part of its gap in a step; 300 steps bring them within the
    // tolerance of their offsets.
    stepFrames(300);
    EXPECT_NEAR(hud->altitude, 3, 1e-3f);
    EXPECT_NEAR(hud->speed, 2, 1e-3f);
    // The total speed takes the same offset as the speed along the nose.
    EXPECT_NEAR(hud->absSpeed, 2, 1e-3f);
    EXPECT_NEAR(hud->vv, 1, 1e-3f);
    EXPECT_NEAR(hud->gForce, 0.5f, 1e-3f);   // no gravity term without an object
    EXPECT_NEAR(hud->alpha, 4, 1e-3f);
    // Never sampled, the rotation reads as level and facing north.
    EXPECT_FLOAT_EQ(hud->heading, 0);
    EXPECT_FLOAT_EQ(hud->roll, 0);
    EXPECT_FLOAT_EQ(hud->pitch, 0);
    EXPECT_FLOAT_EQ(hud->turnRate, 0);
    for (Ref<Text> DroneHudFlightFields::*label :
         {&DroneHudFlightFields::headingTxt, &DroneHudFlightFields::turnRateTxt, &DroneHudFlightFields::horizonRollTxt,
          &DroneHudFlightFields::horizonPitchTxt, &DroneHudFlightFields::altitudeTxt, &DroneHudFlightFields::speedTxt,
          &DroneHudFlightFields::absSpeedTxt, &DroneHudFlightFields::verticalSpeedTxt,
          &DroneHudFlightFields::horizontalSpeedTxt, &DroneHudFlightFields::gForceTxt, &DroneHudFlightFields::alphaTxt,
          &DroneHudFlightFields::betaTxt}) {
        const std::string& text = (hud->*label)->text;
        EXPECT_FALSE(text.empty());
        // Allows only the characters of a plain number and its padding, so a text such as nan or
        // inf fails.
        EXPECT_EQ(text.find_first_not_of(" -.0123456789"), std::string::npos) << text;
    }
    EXPECT_EQ(hud->headingTxt->text, "000");
    EXPECT_EQ(hud->altitudeTxt->text, "    3");
    EXPECT_EQ(hud->gForceTxt->text, "0.5");
}

}  // namespace
