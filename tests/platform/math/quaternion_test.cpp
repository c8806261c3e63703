/*
 * Checks the quaternion type from several sides: Euler angles in and out, the direction each axis
 * turns, products and inverses, look and from-to rotations, blends, and the all-zero value. Tables
 * of named cases feed parameterised tests, and each row becomes a test of its own. Most checks
 * allow a small tolerance and treat q and -q as one rotation. The yaw sweep and z-only shortcuts
 * are held to a stricter rule: their results must match euler() bit for bit, over a large
 * generated set of angles.
 */
#include "platform/math/quaternion.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "math_test_support.h"

namespace {

// --- Euler readings -------------------------------------------------------------

struct EulerCase {
    // Becomes the suffix of the test's name, so it must be unique within the table and hold only
    // letters and digits, or the suite can't be instantiated.
    const char* name;
    Vector3 written;    // any values
    Vector3 expected;   // the reading, each in [0, 360)
};

// The written angles may lie outside one turn and are reduced by whole turns: 725 - 720 = 5, 1125
// - 1080 = 45, -3590 + 3600 = 10. Where pitch passes 90 or hits it exactly, the reading differs
// from the input but still names the same rotation.
const EulerCase kEulerCases[] = {
    {"Identity", {0, 0, 0}, {0, 0, 0}},
    {"DesignExample", {10, 350, 120}, {10, 350, 120}},
    {"EachAxisAlone", {30, 0, 0}, {30, 0, 0}},
    {"YawAlone", {0, 200, 0}, {0, 200, 0}},
    {"RollAlone", {0, 0, 300}, {0, 0, 300}},
    {"NoseUpReadsNear360", {-10, 0, 0}, {350, 0, 0}},
    {"NegativeInputs", {-10, -20, -30}, {350, 340, 330}},
    {"BeyondOneTurn", {370, 725, 1125}, {10, 5, 45}},
    {"ManyTurnsNegative", {-3590, -7190, -350}, {10, 10, 10}},
    {"TinyNegativeStaysBelow360", {0, -1e-4f, 0}, {0, 359.9999f, 0}},
    // A pitch beyond 90 is the same attitude as flipping yaw and roll.
    {"PitchPast90ReadsFlipped", {100, 0, 0}, {80, 180, 180}},
    // Gimbal lock: z reads 0, y carries y - z (pitch +90) or y + z (pitch -90).
    {"GimbalNoseDown", {90, 30, 0}, {90, 30, 0}},
    {"GimbalNoseDownWithRoll", {90, 30, 20}, {90, 10, 0}},
    {"GimbalNoseUpWithRoll", {-90, 30, 20}, {270, 50, 0}},
};

class QuaternionEulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(QuaternionEulerTest, ReadsBackInRangeAndRoundTrips) {
    const EulerCase& c = GetParam();
    Quaternion q = Quaternion::euler(c.written);
    Vector3 read = q.eulerAngles();
    for (int i = 0; i < 3; ++i) {
        // The range is checked apart from the value, because the angle comparison works around the
        // circle and would take 360 for 0.
        EXPECT_GE(read[i], 0.0f) << "axis " << i;
        EXPECT_LT(read[i], 360.0f) << "axis " << i;
        EXPECT_ANGLE_NEAR(read[i], c.expected[i], 2e-3f) << "axis " << i;
    }
    // Writing the reading back gives the same rotation.
    EXPECT_ROT_NEAR(Quaternion::euler(read), q, 2e-6f);
}

INSTANTIATE_TEST_SUITE_P(QuaternionEuler, QuaternionEulerTest, ::testing::ValuesIn(kEulerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuaternionEuler, YawFlipOfReadingKeepsPitchAndDropsRoll) {
    Vector3 read = Quaternion::euler(10, 350, 120).eulerAngles();
    // The yaw becomes 350 + 180 = 530, which reads back as 170.
    Vector3 flipped = Quaternion::euler(read.x, read.y + 180, 0).eulerAngles();
    EXPECT_VEC3_NEAR(flipped, (Vector3{10, 170, 0}), 1e-3f);
}

TEST(QuaternionEuler, AppliesZThenXThenYAboutWorldAxes) {
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{-70, 135, 250}, Vector3{45, -45, 90}}) {
        // The rightmost factor acts first, so the roll about z is applied before the pitch about
        // x, and the yaw about y comes last.
        Quaternion composed =
            Quaternion::euler(0, e.y, 0) * Quaternion::euler(e.x, 0, 0) * Quaternion::euler(0, 0, e.z);
        EXPECT_ROT_NEAR(Quaternion::euler(e), composed, 1e-6f);
        // Zero tolerance: the overload with three floats and the one with a vector must agree
        // without any rounding between them.
        EXPECT_ROT_NEAR(Quaternion::euler(e.x, e.y, e.z), Quaternion::euler(e), 0.0f);
    }
}

TEST(QuaternionEuler, RoundTripsOverAGridAwayFromGimbalLock) {
    // Pitch stops at 85 either way because at 90 yaw and roll can't be told apart, and the reading
    // would no longer match the input axis by axis. The steps are whole numbers, exact in float,
    // so both end values are reached: 11 * 17 * 13 = 2431 rotations.
    for (float x = -85; x <= 85; x += 17)
        for (float y = -360; y <= 360; y += 45)
            for (float z = -180; z <= 540; z += 60) {
                Quaternion q = Quaternion::euler(x, y, z);
                Vector3 read = q.eulerAngles();
                EXPECT_ANGLE_NEAR(read.x, x, 1e-3f);
                EXPECT_ANGLE_NEAR(read.y, y, 1e-3f);
                EXPECT_ANGLE_NEAR(read.z, z, 1e-3f);
            }
}

// A sweep must give euler()'s very bits (the blades' transforms are compared
// against stored runs), for any y: negative, past many turns, signed zeros.
TEST(QuaternionEuler, YawSweepGivesTheBitsOfEuler) {
    // Signed zeros matter because the comparison is by bits, and the large values test how the
    // angle is reduced when little precision is left.
    const float ys[] = {0.0f, -0.0f, 1e-6f, 33.3f, -33.3f, 359.99f, 720.0f, -725.5f, 123456.7f, -98765.4f, 3.4e7f};
    // Each pair holds the fixed x and z angles; the pair's y member is the rotation's z, not its
    // yaw.
    for (Vector2 xz : {Vector2{0, 0}, Vector2{-0.0f, 0}, Vector2{10, 0}, Vector2{-35, 0}, Vector2{10, 20},
                       Vector2{400, -90}}) {
        // Pitch and roll are fixed when the sweep is built, and only the yaw is passed to at(), so
        // one sweep serves the whole list of yaws.
        const Quaternion::YawSweep sweep(xz.x, xz.y);
        for (float y : ys) {
            const Quaternion expected = Quaternion::euler(xz.x, y, xz.y);
            const Quaternion got = sweep.at(y);
            // Comparing with == would take 0 and -0 for equal and hide a changed sign bit, so the
            // raw bytes are compared.
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
                << "x " << xz.x << " y " << y << " z " << xz.y << ": " << ::testing::PrintToString(got) << " vs "
                << ::testing::PrintToString(expected);
        }
    }
}

// The angles the shortcuts below are checked over: the hand-picked ones
// (signed zeros, a denormal, turns past 360 both ways, huge, not finite) and
// floats spread over every sign and exponent.
std::vector<float> shortcutAngles() {
    std::vector<float> angles = {0.0f,    -0.0f,     1e-40f,   -1e-40f, 1e-6f,   33.3f,  -33.3f,    90.0f,
                                 -90.0f,  180.0f,    -180.0f,  359.99f, 360.0f,  720.0f, -725.5f,   36010.0f,
                                 123456.7f, -98765.4f, 3.4e7f,  -3.4e38f, 3.4e38f,
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    // The counter is 64 bits wide on purpose: a 32-bit one would wrap to 0 before it could pass
    // 0xffffffff, and the loop would never end. The stride gives 106041 bit patterns spread over
    // the whole range, NaNs among them.
    for (std::uint64_t bits = 0; bits <= 0xffffffffu; bits += 40503) {
        float f;
        // The cast loses nothing, since the loop keeps bits within 32 bits. Copying the bytes then
        // reads the pattern as a float without breaking the aliasing rules.
        const auto word = static_cast<std::uint32_t>(bits);
        std::memcpy(&f, &word, sizeof f);
        angles.push_back(f);
    }
    // Dense where the drones' pictures and blades live.
    for (int i = -20000; i <= 20000; ++i) angles.push_back(static_cast<float>(i) * 0.037f);
    // The last loop added 40001 angles from -740 to 740 in steps of 0.037, so a caller gets about
    // 146000 in all.
    return angles;
}

// Stricter than == in one way and looser in another: 0 and -0 differ, but two NaNs with the same
// bits match. The second part is needed because infinite and NaN angles are among the inputs.
bool sameBits(Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(QuaternionEuler, ZOnlyRotationGivesTheBitsOfEuler) {
    for (float z : shortcutAngles()) {
        const Quaternion expected = Quaternion::euler(0, 0, z);
        const Quaternion got = Quaternion::eulerZ(z);
        // ASSERT stops at the first mismatch; with EXPECT, a broken shortcut could print over a
        // hundred thousand failures.
        ASSERT_TRUE(sameBits(got, expected)) << "z " << z << ": " << ::testing::PrintToString(got) << " vs "
                                             << ::testing::PrintToString(expected);
    }
}

// Both ways rely on the library's sine being odd and its cosine even, bit for
// bit; a platform where they are not fails here, not in a stored run.
TEST(QuaternionEuler, YawSweepBothWaysGivesTheBitsOfEulerEachWay) {
    // Built once and reused, because the list is long and is walked again for each of the five x
    // and z pairs.
    const std::vector<float> angles = shortcutAngles();
    for (Vector2 xz : {Vector2{0, 0}, Vector2{-0.0f, 0}, Vector2{10, 0}, Vector2{-35, 0}, Vector2{10, 20}}) {
        const Quaternion::YawSweep sweep(xz.x, xz.y);
        for (float y : angles) {
            // One call gives the rotation for y and the one for -y. Each is compared with its own
            // separate euler() call, so a sign slip in either half shows up.
            const Quaternion::YawSweep::BothWays got = sweep.atBothWays(y);
            const Quaternion turned = Quaternion::euler(xz.x, y, xz.y);
            const Quaternion reversed = Quaternion::euler(xz.x, -y, xz.y);
            ASSERT_TRUE(sameBits(got.turned, turned))
                << "x " << xz.x << " y " << y << " z " << xz.y << ": " << ::testing::PrintToString(got.turned)
                << " vs " << ::testing::PrintToString(turned);
            ASSERT_TRUE(sameBits(got.reversed, reversed))
                << "x " << xz.x << " y " << -y << " z " << xz.y << ": " << ::testing::PrintToString(got.reversed)
                << " vs " << ::testing::PrintToString(reversed);
        }
    }
}

// --- Axis directions ------------------------------------------------------------

struct AxisCase {
    const char* name;
    // May be all zero as well as unit length; the last row of the table uses that to show that
    // such a value leaves a vector unchanged.
    Quaternion rotation;
    Vector3 input;
    Vector3 expected;
};

// Positive angles follow the left-handed axes: pitch takes forward to down, yaw takes forward to
// right, and roll takes right to up. In PitchAfterYawIsAboutOwnRight the pitch acts first and
// sends forward to down, and the yaw about the vertical then leaves it there.
const AxisCase kAxisCases[] = {
    {"PitchLowersNose", Quaternion::angleAxis(90, Vector3::right()), Vector3::forward(), Vector3::down()},
    {"YawTurnsRight", Quaternion::angleAxis(90, Vector3::up()), Vector3::forward(), Vector3::right()},
    {"RollRaisesRightWing", Quaternion::angleAxis(90, Vector3::forward()), Vector3::right(), Vector3::up()},
    {"EulerPitchLowersNose", Quaternion::euler(90, 0, 0), Vector3::forward(), Vector3::down()},
    {"EulerYawTurnsRight", Quaternion::euler(0, 90, 0), Vector3::forward(), Vector3::right()},
    {"EulerRollRollsLeft", Quaternion::euler(0, 0, 90), Vector3::up(), Vector3::left()},
    {"NegativePitchRaisesNose", Quaternion::euler(-90, 0, 0), Vector3::forward(), Vector3::up()},
    {"HalfTurnYaw", Quaternion::euler(0, 180, 0), Vector3::right(), Vector3::left()},
    // Roll is applied in the object's own frame after yaw: a yawed, rolled object
    // still has its forward on the horizon.
    {"RollKeepsYawedForward", Quaternion::euler(0, 90, 45), Vector3::forward(), Vector3::right()},
    {"PitchAfterYawIsAboutOwnRight", Quaternion::euler(90, 90, 0), Vector3::forward(), Vector3::down()},
    {"ZeroQuaternionLeavesVector", Quaternion{}, Vector3{1, 2, 3}, Vector3{1, 2, 3}},
};

class QuaternionAxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(QuaternionAxisTest, RotatesAxisWhereTheConventionSays) {
    const AxisCase& c = GetParam();
    EXPECT_VEC3_NEAR(c.rotation * c.input, c.expected, 1e-6f);
    // The inverse must bring the result back. This also holds for the zero quaternion, whose
    // inverse is zero again and leaves the vector as it was.
    EXPECT_VEC3_NEAR(c.rotation.inverse() * c.expected, c.input, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(QuaternionAxis, QuaternionAxisTest, ::testing::ValuesIn(kAxisCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the sign is checked at one degree, so a turn that goes the wrong way fails here whatever
// the tolerances elsewhere are.
TEST(QuaternionAxis, SmallAnglesPointTheStatedWay) {
    EXPECT_LT((Quaternion::euler(1, 0, 0) * Vector3::forward()).y, 0.0f) << "nose down";
    EXPECT_GT((Quaternion::euler(0, 1, 0) * Vector3::forward()).x, 0.0f) << "turn right";
    EXPECT_LT((Quaternion::euler(0, 0, 1) * Vector3::up()).x, 0.0f) << "rolled left";
}

// --- Products, inverses, angle-axis ---------------------------------------------

const Quaternion kSomeRotations[] = {
    Quaternion::identity(),
    Quaternion::euler(10, 350, 120),
    Quaternion::euler(-80, 33, 270),
    Quaternion::angleAxis(179.9f, Vector3{1, 1, 0}),
    Quaternion::angleAxis(-45, Vector3{0.2f, -1, 3}),
};

TEST(QuaternionAlgebra, InverseUndoesRotationAndProduct) {
    const Vector3 v{3, -1, 2};
    for (Quaternion q : kSomeRotations) {
        EXPECT_VEC3_NEAR(q.inverse() * (q * v), v, 1e-5f);
        EXPECT_ROT_NEAR(q * Quaternion::inverse(q), Quaternion::identity(), 1e-6f);
        // Slightly unnormalised input still inverts exactly (conjugate / norm^2).
        Quaternion scaled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
        // Doubling each component makes the squared norm 4, so the inverse needs the conjugate
        // divided by 4: 2 * 2 / 4 = 1. The bare conjugate would give a product four times too
        // large.
        EXPECT_ROT_NEAR(scaled * scaled.inverse(), Quaternion::identity(), 1e-6f);
    }
}

TEST(QuaternionAlgebra, ProductAppliesRightOperandFirst) {
    Quaternion yaw = Quaternion::euler(0, 90, 0);
    Quaternion pitch = Quaternion::euler(90, 0, 0);
    const Vector3 v = Vector3::forward();
    // Runs all 25 ordered pairs, each rotation with itself included, so a product with swapped
    // operands can't pass by luck.
    for (Quaternion a : kSomeRotations)
        for (Quaternion b : kSomeRotations) EXPECT_VEC3_NEAR((a * b) * v, a * (b * v), 1e-5f);
    // Pitch goes first and takes forward to down, which yaw about the vertical can't move. In the
    // swapped product below, yaw takes forward to right, which is the pitch axis and so stays put.
    EXPECT_VEC3_NEAR((yaw * pitch) * v, Vector3::down(), 1e-6f);
    EXPECT_VEC3_NEAR((pitch * yaw) * v, Vector3::right(), 1e-6f);
}

struct AngleAxisCase {
    const char* name;
    float degrees;
    Vector3 axis;
    float expectedDegrees;
    Vector3 expectedAxis;
};

// The angle reads back between 0 and a full turn, with the sign moved into the axis: -60 about up
// becomes 60 about down. An angle of 270 is kept and not shortened to 90 about the opposite axis.
// With no rotation, the axis falls back to right.
const AngleAxisCase kAngleAxisCases[] = {
    {"QuarterTurn", 90, {0, 1, 0}, 90, {0, 1, 0}},
    {"AxisNeedNotBeUnit", 30, {0, 0, 5}, 30, {0, 0, 1}},
    {"BeyondHalfTurnKeepsAngle", 270, {1, 0, 0}, 270, {1, 0, 0}},
    {"NegativeAngleFlipsAxis", -60, {0, 1, 0}, 60, {0, -1, 0}},
    {"FullTurnIsIdentity", 360, {0, 1, 0}, 0, {1, 0, 0}},
    {"ZeroAxisIsIdentity", 45, {0, 0, 0}, 0, {1, 0, 0}},
};

class QuaternionAngleAxisTest : public ::testing::TestWithParam<AngleAxisCase> {};

TEST_P(QuaternionAngleAxisTest, ReadsBackAngleAndUnitAxis) {
    const AngleAxisCase& c = GetParam();
    // Starts at a value that none of the rows expects, so an output left unwritten is noticed.
    float degrees = -1;
    Vector3 axis;
    Quaternion::angleAxis(c.degrees, c.axis).toAngleAxis(degrees, axis);
    // A full turn is the quaternion -identity, which reads as 360 or 0: same rotation.
    EXPECT_ANGLE_NEAR(degrees, c.expectedDegrees, 1e-3f);
    // With no turn, any axis describes the rotation, so the direction is not compared; the axis
    // must still have unit length.
    if (c.expectedDegrees != 0) {
        EXPECT_VEC3_NEAR(axis, c.expectedAxis, 1e-6f);
    }
    EXPECT_NEAR(axis.length(), 1.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(QuaternionAngleAxis, QuaternionAngleAxisTest,
                         ::testing::ValuesIn(kAngleAxisCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuaternionAlgebra, AngleBetweenRotationsIsUnsignedAndSignBlind) {
    Quaternion a = Quaternion::euler(0, 10, 0);
    Quaternion b = Quaternion::euler(0, 50, 0);
    EXPECT_NEAR(Quaternion::angle(a, b), 40.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::angle(b, a), 40.0f, 1e-3f);
    // The shorter way from 350 to 10 is 20 degrees across zero, not 340.
    EXPECT_NEAR(Quaternion::angle(Quaternion::euler(0, 350, 0), Quaternion::euler(0, 10, 0)), 20.0f, 1e-3f);
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(Quaternion::angle(b, negB), 0.0f, 1e-3f);
    EXPECT_TRUE(Quaternion::approximately(b, negB));
    // Equality compares components, so it tells q from -q; angle() and approximately() compare
    // rotations and do not.
    EXPECT_FALSE(b == negB);
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), Quaternion::euler(0, 180, 0)), 180.0f, 1e-3f);
}

// --- Look and from-to rotations -------------------------------------------------

struct LookCase {
    const char* name;
    Vector3 forward;
    Vector3 up;
};

// Forward need not be unit length and up need not be square to it. In the last row the two are
// parallel, so up can't settle the roll.
const LookCase kLookCases[] = {
    {"Ahead", Vector3::forward(), Vector3::up()},
    {"Right", Vector3::right(), Vector3::up()},
    {"Behind", Vector3::back(), Vector3::up()},
    {"DiagonalUnnormalised", {3, -2, 5}, Vector3::up()},
    {"TiltedUp", {0, 0, 1}, {1, 1, 0}},
    {"StraightDownUpParallel", Vector3::down(), Vector3::up()},
};

class QuaternionLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(QuaternionLookTest, ForwardPointsAlongAndUpStaysInPlane) {
    const LookCase& c = GetParam();
    Quaternion q = Quaternion::lookRotation(c.forward, c.up);
    EXPECT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-5f);
    EXPECT_VEC3_NEAR(q * Vector3::forward(), c.forward.normalized(), 1e-5f);
    // In left-handed axes up x forward points right. When the two are parallel it is the zero
    // vector, and the checks on up are skipped because any roll would be acceptable.
    Vector3 side = Vector3::cross(c.up, c.forward);
    if (side.length() > 1e-3f) {
        Vector3 up = q * Vector3::up();
        EXPECT_NEAR(Vector3::dot(up, side.normalized()), 0.0f, 1e-5f) << "up leans sideways";
        EXPECT_GT(Vector3::dot(up, c.up), 0.0f) << "upside down";
    }
}

INSTANTIATE_TEST_SUITE_P(QuaternionLook, QuaternionLookTest, ::testing::ValuesIn(kLookCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuaternionLook, MatchesEulerForPlainHeadingsAndZeroForwardIsIdentity) {
    EXPECT_ROT_NEAR(Quaternion::lookRotation(Vector3::right()), Quaternion::euler(0, 90, 0), 1e-6f);
    // This direction slopes down at 45 degrees, and nose down is positive pitch, hence +45.
    EXPECT_ROT_NEAR(Quaternion::lookRotation(Vector3{0, -1, 1}), Quaternion::euler(45, 0, 0), 1e-6f);
    EXPECT_EQ(Quaternion::lookRotation(Vector3::zero()), Quaternion::identity());
}

struct FromToCase {
    const char* name;
    Vector3 from;
    Vector3 to;
};

// The inputs need not be unit length. For the opposite pairs the cross product is zero and gives
// no turning axis. They lie along different directions so that one fixed substitute axis, which
// would fail when parallel to the input, can't pass them all.
const FromToCase kFromToCases[] = {
    {"Same", {1, 2, 3}, {2, 4, 6}},
    {"QuarterTurn", Vector3::forward(), Vector3::right()},
    {"Arbitrary", {1, -2, 0.5f}, {-3, 1, 4}},
    {"OppositeAlongRight", Vector3::right(), Vector3::left()},
    {"OppositeAlongUp", Vector3::up(), Vector3::down()},
    {"OppositeOblique", {1, 1, 1}, {-2, -2, -2}},
};

class QuaternionFromToTest : public ::testing::TestWithParam<FromToCase> {};

TEST_P(QuaternionFromToTest, TurnsFromOntoToByTheAngleBetween) {
    const FromToCase& c = GetParam();
    Quaternion q = Quaternion::fromToRotation(c.from, c.to);
    EXPECT_FALSE(hasNaN(q));
    EXPECT_VEC3_NEAR(q * c.from.normalized(), c.to.normalized(), 1e-5f);
    // Landing on the target is not enough, since an added twist about it would still pass the
    // check above. Requiring the turn to equal the angle between the vectors rules the twist out.
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), q), Vector3::angle(c.from, c.to), 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(QuaternionFromTo, QuaternionFromToTest, ::testing::ValuesIn(kFromToCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Blends ---------------------------------------------------------------------

TEST(QuaternionBlend, SlerpHitsEndpointsAndClampsFactor) {
    Quaternion a = Quaternion::euler(10, 20, 30);
    Quaternion b = Quaternion::euler(-40, 150, 5);
    EXPECT_ROT_NEAR(Quaternion::slerp(a, b, 0), a, 1e-6f);
    EXPECT_ROT_NEAR(Quaternion::slerp(a, b, 1), b, 1e-6f);
    // Factors outside 0 to 1 are clamped, so -3 gives the start and 7 gives the end.
    EXPECT_ROT_NEAR(Quaternion::slerp(a, b, -3), a, 1e-6f);
    EXPECT_ROT_NEAR(Quaternion::slerp(a, b, 7), b, 1e-6f);
    EXPECT_ROT_NEAR(Quaternion::lerp(a, b, -3), a, 1e-6f);
    EXPECT_ROT_NEAR(Quaternion::lerp(a, b, 7), b, 1e-6f);
}

TEST(QuaternionBlend, BlendsFollowTheShorterArc) {
    Quaternion from = Quaternion::euler(0, 350, 0);
    Quaternion to = Quaternion::euler(0, 10, 0);
    // Halfway from 350 to 10 by the short way is yaw 0; the long way round would give 180.
    EXPECT_ROT_NEAR(Quaternion::slerp(from, to, 0.5f), Quaternion::identity(), 1e-6f);
    EXPECT_ROT_NEAR(Quaternion::lerp(from, to, 0.5f), Quaternion::identity(), 1e-6f);
    // -to is the same rotation; the blend must not take the long way round.
    Quaternion negTo{-to.x, -to.y, -to.z, -to.w};
    EXPECT_ROT_NEAR(Quaternion::slerp(from, negTo, 0.5f), Quaternion::identity(), 1e-6f);
    EXPECT_ROT_NEAR(Quaternion::lerp(from, negTo, 0.5f), Quaternion::identity(), 1e-6f);
}

TEST(QuaternionBlend, SlerpHasConstantSpeedAndUnclampedExtrapolates) {
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::euler(0, 90, 0);
    // A quarter of 90 is 22.5 degrees. Blending the components and normalising would give about
    // 21.6, so this tells a true slerp from a lerp.
    EXPECT_ROT_NEAR(Quaternion::slerp(a, b, 0.25f), Quaternion::euler(0, 22.5f, 0), 1e-6f);
    EXPECT_ROT_NEAR(Quaternion::slerpUnclamped(a, b, 2), Quaternion::euler(0, 180, 0), 1e-6f);
    EXPECT_ROT_NEAR(Quaternion::slerpUnclamped(a, b, -1), Quaternion::euler(0, -90, 0), 1e-6f);
}

// --- The all-zero quaternion ----------------------------------------------------

TEST(QuaternionZero, DefaultIsAllZeroAndNothingFailsOnIt) {
    // The default value is not the identity: a rotation that is never set wipes out any product it
    // enters, while it leaves vectors unchanged.
    const Quaternion zero;
    EXPECT_EQ(zero, (Quaternion{0, 0, 0, 0}));
    const Quaternion q = Quaternion::euler(10, 20, 30);

    EXPECT_EQ(zero * q, zero);
    EXPECT_EQ(q * zero, zero);
    EXPECT_EQ(Quaternion::inverse(zero), zero);
    EXPECT_EQ(zero.inverse(), zero);
    EXPECT_EQ(zero * Vector3(1, 2, 3), Vector3(1, 2, 3));
    // Normalising divides by the length, which is 0 here, so the identity is expected in place of
    // NaN.
    EXPECT_EQ(zero.normalized(), Quaternion::identity());
    EXPECT_EQ(zero.eulerAngles(), Vector3::zero());

    float degrees = -1;
    Vector3 axis;
    zero.toAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    EXPECT_EQ(axis, Vector3::right());

    // The dot product is 0, which the usual 2 * acos formula would turn into 180 degrees; the zero
    // value is expected to read as no rotation.
    EXPECT_EQ(Quaternion::angle(zero, Quaternion::identity()), 0.0f);
    EXPECT_ROT_NEAR(Quaternion::slerp(zero, q, 1), q, 1e-6f);
    // Both ends are zero, so the blend has no length to normalise and must come out as exactly the
    // identity.
    EXPECT_ROT_NEAR(Quaternion::lerp(zero, zero, 0.5f), Quaternion::identity(), 0.0f);
    EXPECT_FALSE(hasNaN(Quaternion::slerp(zero, zero, 0.5f)));
    EXPECT_FALSE(hasNaN(Quaternion::angleAxis(90, Vector3::zero())));
}

}  // namespace
