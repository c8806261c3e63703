/*
 * Checks how the arrow, needle, pointer, compass and circle widgets turn a value into a position,
 * an angle or a texture offset. Each test makes an element or strip, wires it into a widget while
 * that is being configured, sends a value with setValue() and reads the result straight back from
 * the element and the reading text. Most case tables leave the ranges at their defaults, so the
 * expected numbers also pin those defaults down. A frame is stepped only for the compass, which
 * reads its tape's starting place in start.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "gauge_world.h"
#include "hud/arrow_indicator.h"
#include "hud/circle_indicator.h"
#include "hud/compass_bar.h"
#include "hud/needle_indicator.h"
#include "hud/pointer_indicator.h"
#include "hud/vector2_feed.h"
#include "platform/math/quaternion.h"

namespace {

// Works for any case struct with a `name`. Google Test takes only letters, digits and underscores
// in these names and needs them unique within a suite.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// The angle about the screen normal that a widget's element shows, -180..180.
float screenAngle(const RectTransform* r) {
    // Angles above 180 are turned into their negative twin, so 270 comes back as -90 and can be
    // compared with what the widget was asked for.
    float z = r->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

// ---------------------------------------------------------------- arrow

struct ArrowCase {
    const char* name;
    bool moveY;
    float input;
    // Multiplies the input before it is mapped, and so also changes the text.
    float valueFactor;
    float position;   // along the moving axis
    const char* text;
};

class ArrowSlides : public GaugeWorld, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowSlides, InProportionToTheValueWithinTheTravel) {
    const ArrowCase& c = GetParam();
    RectTransform* marker = element("Marker");
    // Three different coordinates, so that a change on an axis that should stay put cannot go
    // unnoticed.
    marker->setLocalPosition({3, 4, 5});
    auto* arrow = widget<ArrowIndicator>("Arrow", [&](ArrowIndicator& a) {
        a.arrow = marker;
        a.valueTxt = label("Reading");
        a.moveX = !c.moveY;
        a.moveY = c.moveY;
        a.valueFactor = c.valueFactor;
    });
    arrow->setValue(c.input);
    const Vector3 at = marker->localPosition();
    EXPECT_NEAR(c.moveY ? at.y : at.x, c.position, 1e-4f);
    EXPECT_FLOAT_EQ(c.moveY ? at.x : at.y, c.moveY ? 3.0f : 4.0f);   // the other axis stays
    EXPECT_FLOAT_EQ(at.z, 5);
    EXPECT_EQ(arrow->valueTxt->text, c.text);
}

// By default -100 to 100 covers -115 to 115, or 1.15 units per step: 50 lands on 57.5, and 10
// scaled by 2.5 gives 25 and lands on 28.75. Only the position is clamped; the text still reads
// 150. It has at least three digits, with a minus sign placed in front of them.
const ArrowCase kArrowCases[] = {
    {"HalfTheRange", false, 50, 1, 57.5f, "050"},
    {"PastTheTopStopsAtMaxX", false, 150, 1, 115, "150"},
    {"PastTheBottomStopsAtMinX", false, -150, 1, -115, "-150"},
    {"ScaledBeforeMapping", false, 10, 2.5f, 28.75f, "025"},
    {"AlongYWhenAsked", true, -40, 1, -46, "-040"},
};
INSTANTIATE_TEST_SUITE_P(Defaults, ArrowSlides, ::testing::ValuesIn(kArrowCases), caseName<ArrowCase>);

class ArrowIndicatorTest : public GaugeWorld {};

TEST_F(ArrowIndicatorTest, NaNPositionLeavesTheArrowWhereItWas) {
    RectTransform* marker = element("Marker");
    auto* arrow = widget<ArrowIndicator>("Arrow", [&](ArrowIndicator& a) { a.arrow = marker; });
    // Placed after the widget exists, because enabling the widget applies its stored value and
    // could move the marker.
    marker->setLocalPosition({12, 0, 0});
    arrow->setValue(std::nanf(""));
    // The bad result is kept in currentX but not written to the marker.
    EXPECT_TRUE(std::isnan(arrow->currentX));
    EXPECT_FLOAT_EQ(marker->localPosition().x, 12);
}

TEST_F(ArrowIndicatorTest, InactiveStoresNothingAndEnableReappliesTheScaledValue) {
    RectTransform* marker = element("Marker");
    auto* arrow = widget<ArrowIndicator>("Arrow", [&](ArrowIndicator& a) {
        a.arrow = marker;
        a.valueFactor = 2;
    });
    arrow->setValue(10);   // value 20, x 23
    arrow->isActive = false;
    arrow->setValue(40);
    // Had the call been accepted, the value would now be 80.
    EXPECT_FLOAT_EQ(arrow->value, 20);
    arrow->isActive = true;
    arrow->setEnabled(false);
    arrow->setEnabled(true);   // the stored 20 is scaled once more: 40, x 46
    EXPECT_FLOAT_EQ(arrow->value, 40);
    EXPECT_FLOAT_EQ(marker->localPosition().x, 46);
}

// --------------------------------------------------------------- needle

struct AngleCase {
    const char* name;
    float input;
    float angle;
    const char* text;
};

class NeedleTurns : public GaugeWorld, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(NeedleTurns, ByTheAngleSpanOverTheValueSpanAndShowsTheUnscaledInput) {
    const AngleCase& c = GetParam();
    RectTransform* hand = element("Hand");
    // A tilt about another axis, which must survive: the needle replaces only the turn about z.
    hand->setLocalEulerAngles({0, 30, 0});
    auto* needle = widget<NeedleIndicator>("Needle", [&](NeedleIndicator& n) {
        n.needle = hand;
        n.valueTxt = label("Reading");
    });
    needle->setValue(c.input);
    EXPECT_NEAR(needle->currentAngle, c.angle, 1e-4f);
    // Compares rotations and not Euler angles, which can read 270 where -90 was set.
    EXPECT_LT(Quaternion::angle(hand->localRotation(), Quaternion::euler(0, 30, c.angle)), 0.01f);
    EXPECT_EQ(needle->valueTxt->text, c.text);
}

// One unit of value is 90 degrees, with the angle held between -90 and 90. The text shows the
// input before clamping, rounded to a whole number with halves away from zero, so 0.5 reads 001.
const AngleCase kNeedleCases[] = {
    {"HalfOfTheTop", 0.5f, 45, "001"},
    {"PastTheTopStopsAtMaxAngle", 2, 90, "002"},
    {"PastTheBottomStopsAtMinAngle", -3, -90, "-003"},
};
INSTANTIATE_TEST_SUITE_P(Defaults, NeedleTurns, ::testing::ValuesIn(kNeedleCases), caseName<AngleCase>);

TEST_F(GaugeWorld, NeedleOffsetsAddDegreesAndAnUnclampedNeedleTurnsOn) {
    RectTransform* hand = element("Hand");
    auto* needle = widget<NeedleIndicator>("Needle", [&](NeedleIndicator& n) {
        n.needle = hand;
        n.valueOffSet = 10;
        n.angleOffSet = 5;
        n.clampAngle = false;
    });
    needle->setValue(2);
    // 2 * 90 + 10 + 5 = 195. Both offsets are degrees added after the mapping, and without the
    // clamp the needle passes its 90 degree end.
    EXPECT_FLOAT_EQ(needle->currentAngle, 195);
}

// -------------------------------------------------------------- pointer

class PointerTurns : public GaugeWorld, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(PointerTurns, ClockwiseFromMinAngleAndClampedToOneTurn) {
    const AngleCase& c = GetParam();
    RectTransform* hand = element("Hand");
    auto* pointer = widget<PointerIndicator>("Pointer", [&](PointerIndicator& p) {
        p.pointer = hand;
        p.valueTxt = label("Reading");
    });
    pointer->setValue(c.input);
    // This is the check that tells a full turn from none: -360 and 0 are the same rotation, so the
    // comparison of the hand below cannot.
    EXPECT_NEAR(pointer->currentAngle, c.angle, 1e-4f);
    // Degrees per unit of value; the default range from 0 to 1 covers one whole turn.
    EXPECT_FLOAT_EQ(pointer->APV, 360);
    EXPECT_LT(Quaternion::angle(hand->localRotation(), Quaternion::euler(0, 0, c.angle)), 0.01f);
    EXPECT_EQ(pointer->valueTxt->text, c.text);
}

// Halves round away from zero here too: 1.5 reads 002 and -0.5 reads -001, while the hand stops at
// the ends of its range.
const AngleCase kPointerCases[] = {
    {"QuarterTurn", 0.25f, -90, "000"},
    {"PastOneTurnStopsThere", 1.5f, -360, "002"},
    {"BelowTheRangeStopsAtMinAngle", -0.5f, 0, "-001"},
};
INSTANTIATE_TEST_SUITE_P(Defaults, PointerTurns, ::testing::ValuesIn(kPointerCases), caseName<AngleCase>);

struct ChainCase {
    const char* name;
    bool sendValueTo;
    bool sendRaw;
    // The raw value the second pointer ends up with; 0 means that nothing reached it.
    float received;
};

class PointerChain : public GaugeWorld, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(PointerChain, ForwardsTheMappedOrTheRawValue) {
    const ChainCase& c = GetParam();
    // Made first, because the other pointer is linked to it while being configured.
    auto* next = widget<PointerIndicator>("Minutes", [](PointerIndicator&) {});
    auto* first = widget<PointerIndicator>("Hours", [&](PointerIndicator& p) {
        p.factorValue = 4;
        p.valueOffSet = 1;
        p.sendValueTo = c.sendValueTo;
        p.sendRaw = c.sendRaw;
        p.toPointer = next;
    });
    first->setValue(0.5f);   // value 1 + 4 * 0.5 = 3
    EXPECT_FLOAT_EQ(first->value, 3);
    EXPECT_FLOAT_EQ(next->rawValue, c.received);
}

// The last case leaves sendRaw on to show that it has no effect by itself; sendValueTo decides
// whether a value is passed at all.
const ChainCase kChainCases[] = {
    {"MappedValue", true, false, 3},
    {"RawInput", true, true, 0.5f},
    {"NotForwardedUnlessAsked", false, true, 0},
};
INSTANTIATE_TEST_SUITE_P(Links, PointerChain, ::testing::ValuesIn(kChainCases), caseName<ChainCase>);

TEST_F(GaugeWorld, PointerClampsBetweenItsAnglesGivenInEitherOrder) {
    RectTransform* hand = element("Hand");
    auto* pointer = widget<PointerIndicator>("Pointer", [&](PointerIndicator& p) {
        p.pointer = hand;
        p.minAngle = 30;
        p.maxAngle = 120;   // counter-clockwise range
        // A positive factor turns counter-clockwise, so the angle grows from minAngle to maxAngle.
        p.factorAngle = 1;
    });
    pointer->setValue(0.5f);
    // Half of the 90 degree span above 30 is 75. The value 2 would give 210 and stops at 120; -1
    // would give -60 and stops at 30.
    EXPECT_FLOAT_EQ(pointer->currentAngle, 75);
    pointer->setValue(2);
    EXPECT_FLOAT_EQ(pointer->currentAngle, 120);
    pointer->setValue(-1);
    EXPECT_FLOAT_EQ(pointer->currentAngle, 30);
}

TEST_F(GaugeWorld, PointerReappliesItsRawValueWhenEnabled) {
    RectTransform* hand = element("Hand");
    auto* pointer = widget<PointerIndicator>("Pointer", [&](PointerIndicator& p) {
        p.pointer = hand;
        p.factorValue = 0.5f;
    });
    pointer->setValue(0.5f);   // value 0.25: -90
    // Turns the hand away behind the widget's back, so that only a re-applied value can bring it
    // to -90 again.
    hand->setLocalEulerAngles({0, 0, 0});
    pointer->setEnabled(false);
    pointer->setEnabled(true);
    // The pointer keeps the raw 0.5 and maps it afresh, so the factor counts once. Mapping the
    // stored 0.25 again would give 0.125.
    EXPECT_FLOAT_EQ(pointer->value, 0.25f);
    EXPECT_NEAR(screenAngle(hand), -90, 1e-3f);
}

// -------------------------------------------------------------- compass

struct CompassCase {
    const char* name;
    float heading;
    float uvX;
    const char* text;
};

class CompassScrolls : public GaugeWorld, public ::testing::WithParamInterface<CompassCase> {};

TEST_P(CompassScrolls, OneTapeWidthPerTurnUnwrappedAndReadsZeroTo360) {
    const CompassCase& c = GetParam();
    RawImage* tape = strip("Tape", {0.2f, 0.1f, 0.25f, 0.8f});
    auto* compass = widget<CompassBar>("Compass", [&](CompassBar& b) {
        b.rawImg = tape;
        b.headingTxt = label("Heading");
    });
    // Start reads the tape's own x and width during this frame; the checks below depend on it.
    stepFrames(1);
    EXPECT_FLOAT_EQ(compass->startX, 0.2f);
    EXPECT_FLOAT_EQ(compass->startWidth, 0.25f);
    compass->setValue(c.heading);
    // The shift is heading / 360, whatever the width of the visible part: 450 moves the tape by
    // 1.25 and -10 moves it back by about 0.028.
    EXPECT_NEAR(tape->uvRect.x, c.uvX, 1e-5f);
    EXPECT_FLOAT_EQ(tape->uvRect.y, 0.1f);
    EXPECT_FLOAT_EQ(tape->uvRect.width, 0.25f);
    EXPECT_FLOAT_EQ(tape->uvRect.height, 0.8f);
    // Only the text treats negative headings specially, so -10 reads 350 while the tape stays
    // below its start. Headings past a turn are shown as they are.
    EXPECT_EQ(compass->headingTxt->text, c.text);
}

// From the tape's own starting x, 0.2: the widget's first enable, which
// comes before start and moves the tape, must not lose it.
const CompassCase kCompassCases[] = {
    {"East", 90, 0.2f + 0.25f, "090"},
    {"BelowNorthScrollsBackAndReadsFrom360", -10, 0.2f - 10.0f / 360, "350"},
    {"JustUnderATurnRoundsTo360", 359.6f, 0.2f + 359.6f / 360, "360"},
    {"PastATurnIsNotWrapped", 450, 0.2f + 1.25f, "450"},
};
INSTANTIATE_TEST_SUITE_P(Defaults, CompassScrolls, ::testing::ValuesIn(kCompassCases), caseName<CompassCase>);

TEST_F(GaugeWorld, CompassOffsetAndFactorScaleTheScroll) {
    RawImage* tape = strip("Tape");
    auto* compass = widget<CompassBar>("Compass", [&](CompassBar& b) {
        b.rawImg = tape;
        // Keeps the startX given below instead of taking it from the tape.
        b.autoStart = false;
        b.startX = 0.5f;
        b.headingOffSet = -45;
        b.factor = 2;
    });
    compass->setValue(90);
    // The offset comes before the factor: (90 - 45) * 2 / 360 = 0.25, so the tape stands at 0.75.
    // The other order would give 0.875.
    EXPECT_FLOAT_EQ(tape->uvRect.x, 0.5f + 2 * 45.0f / 360);
}

// --------------------------------------------------------------- circle

struct CircleCase {
    const char* name;
    bool clampCircle;
    bool clampSquare;
    Vector2 input;
    Vector2 position;
};

class CircleBall : public GaugeWorld, public ::testing::WithParamInterface<CircleCase> {};

TEST_P(CircleBall, StaysInsideItsCircleOrSquare) {
    const CircleCase& c = GetParam();
    RectTransform* ball = element("Ball");
    // A depth the widget is expected to overwrite: unlike the arrow, it sets the ball's z to 0.
    ball->setLocalPosition({0, 0, 7});
    auto* circle = widget<CircleIndicator>("Circle", [&](CircleIndicator& i) {
        i.ball = ball;
        i.clampCircle = c.clampCircle;
        i.clampSquare = c.clampSquare;
    });
    circle->setValue(c.input);
    const Vector3 at = ball->localPosition();
    EXPECT_NEAR(at.x, c.position.x, 1e-3f);
    EXPECT_NEAR(at.y, c.position.y, 1e-3f);
    EXPECT_FLOAT_EQ(at.z, 0);
}

// An input of 1 is 80 units by default. (1, 1) would be (80, 80), about 113 from the centre; the
// circle shortens it to 80 in the same direction, 56.57 on each axis, while the square limits each
// axis alone and leaves it in the corner.
const CircleCase kCircleCases[] = {
    {"InsideTheCircle", true, false, {0.5f, -0.25f}, {40, -20}},
    {"DiagonalShortenedToTheRadius", true, false, {1, 1}, {56.5685f, 56.5685f}},
    {"SquareClampsEachAxis", false, true, {1, 1}, {80, 80}},
    {"SquareClampsNegativeSide", false, true, {-3, 0.5f}, {-80, 40}},
    {"CircleWinsOverSquare", true, true, {2, 0}, {80, 0}},
    {"UnboundedWithoutEither", false, false, {2, -1}, {160, -80}},
};
INSTANTIATE_TEST_SUITE_P(Defaults, CircleBall, ::testing::ValuesIn(kCircleCases), caseName<CircleCase>);

TEST_F(GaugeWorld, CircleWithoutABallIgnoresTheValue) {
    auto* circle = widget<CircleIndicator>("Circle", [](CircleIndicator& i) { i.factor = 2; });
    circle->setValue({0.5f, 0.5f});
    // Without a ball the value is not even stored; x would otherwise no longer be 0.
    EXPECT_FLOAT_EQ(circle->value.x, 0);
}

TEST_F(GaugeWorld, CircleOperationTakesTwoNumbersByNameAndRefusesOtherShapes) {
    RectTransform* ball = element("Ball");
    auto* circle = widget<CircleIndicator>("Circle", [&](CircleIndicator& i) { i.ball = ball; });
    const MethodInfo* op = CircleIndicator::type().findMethod("setValue");
    // An ASSERT, because the pointer is followed on the next line.
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->takesArgument);
    // A float, an integer and a text that merely looks like a pair must each be turned down with a
    // message saying that two numbers are needed.
    for (const MessageArg& wrong : {MessageArg(0.5f), MessageArg(2), MessageArg(std::string("1,1"))}) {
        std::string error;
        EXPECT_FALSE(circle->callMethod("setValue", wrong, &error));
        EXPECT_NE(error.find("two"), std::string::npos) << error;
    }
    // A refused call must not have moved the ball on the way.
    EXPECT_FLOAT_EQ(ball->localPosition().x, 0);
}

TEST_F(GaugeWorld, TwoSlidersFeedTheBallOneCoordinateEach) {
    RectTransform* ball = element("Ball");
    auto* circle = widget<CircleIndicator>("Circle", [&](CircleIndicator& i) { i.ball = ball; });
    auto* feed = widget<Vector2Feed>("Feed", [&](Vector2Feed& f) { f.target = circle; });
    feed->setX(0.5f);
    // The feed has to remember the x sent before: if setY() passed on a zero for it, the ball
    // would fall back from 40 to 0.
    feed->setY(-0.25f);
    EXPECT_FLOAT_EQ(ball->localPosition().x, 40);
    EXPECT_FLOAT_EQ(ball->localPosition().y, -20);
}

}  // namespace
