/*
 * Checks the rolling digits as a three-figure odometer, then two kinds of bad wiring: value chains
 * that lead back into themselves, and ranges whose span is zero. A value enters through setValue()
 * on the first widget and passes along its link to the next within the same call, so results can
 * be read from strips and fields without stepping a frame. Frames are stepped where start,
 * enabling or a per-frame update matters. Loops made in a scene are reported once and cut while it
 * loads; loops wired later must end during the call itself.
 */
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "gauge_world.h"
#include "hud/arrow_indicator.h"
#include "hud/compass_bar.h"
#include "hud/needle_indicator.h"
#include "hud/pointer_indicator.h"
#include "hud/roll_digit_indicator.h"

namespace {

// ------------------------------------------------------------- odometer

// Units continuous (factor 1), tens and hundreds stepped (0.1, 0.01), every
// digit forwarding the raw input, strips scrolling along v from 0.
class Odometer : public GaugeWorld {
protected:
    void SetUp() override {
        // Built from the highest digit down, because each digit is given a pointer to the one
        // above it as it is configured.
        hundreds = digit("Hundreds", 0.01f, false, nullptr);
        tens = digit("Tens", 0.1f, false, hundreds);
        units = digit("Units", 1, true, tens);
        // Lets start run, so each digit has recorded its strip's starting place before a test
        // sends a value.
        stepFrames(1);
    }
    RollDigitIndicator* digit(const std::string& name, float factor, bool continuous, RollDigitIndicator* next) {
        RawImage* image = strip(name + " Strip", {0, 0, 1, 0.1f});
        return widget<RollDigitIndicator>(name, [&](RollDigitIndicator& d) {
            d.rawImg = image;
            d.factor = factor;
            d.continuousMode = continuous;
            d.sendValueToNext = next != nullptr;
            // Each digit receives the untouched input and applies its own factor, so for 38.2 the
            // tens compute 3.82 and show 3.
            d.sendRaw = true;
            d.nextDigit = next;
        });
    }
    // The strip holds ten figures over a height of 1, so 0.3 stands on the 3 and 0.15 half way
    // between 1 and 2.
    static float v(const RollDigitIndicator* d) { return d->rawImg->uvRect.y; }

    RollDigitIndicator* units = nullptr;
    RollDigitIndicator* tens = nullptr;
    RollDigitIndicator* hundreds = nullptr;
};

struct OdometerCase {
    const char* name;
    float input;
    float units, tens, hundreds;            // strip positions
    // tensValue is the whole figure before any roll is added; the two roll-overs run from 0 to 1
    // and say how far the digit below has pushed this one on.
    float tensValue, tensRollOver, hundredsRollOver;
};

class OdometerRolls : public Odometer, public ::testing::WithParamInterface<OdometerCase> {};

TEST_P(OdometerRolls, HigherDigitsRollOnlyWithTheLastTenthBelowThem) {
    const OdometerCase& c = GetParam();
    // For 99.5 the units stand at 9.5, half way through their last tenth, so the tens move from 9
    // to 9.5. That is half way through the last tenth of the tens in turn, so the hundreds move
    // from 0 to 0.5, a strip position of 0.05.
    units->setValue(c.input);
    EXPECT_NEAR(v(units), c.units, 1e-4f);
    EXPECT_NEAR(v(tens), c.tens, 1e-4f);
    EXPECT_NEAR(v(hundreds), c.hundreds, 1e-4f);
    EXPECT_FLOAT_EQ(tens->value, c.tensValue);
    EXPECT_NEAR(tens->rollOverFactor, c.tensRollOver, 1e-4f);
    EXPECT_NEAR(hundreds->rollOverFactor, c.hundredsRollOver, 1e-4f);
    EXPECT_FLOAT_EQ(hundreds->rawValue, c.input);   // forwarded raw
}

// In 1234.5 the units keep 4.5, the tens 3 out of 123 and the hundreds 2 out of 12. The units are
// below 9, so nothing rolls.
const OdometerCase kOdometerCases[] = {
    {"NineteenAndAHalfRollsTheTensHalfWay", 19.5f, 0.95f, 0.15f, 0, 1, 0.5f, 0},
    {"NinetyNineAndAHalfPassesTheRollOn", 99.5f, 0.95f, 0.95f, 0.05f, 9, 0.5f, 0.5f},
    {"BelowTheLastTenthNothingRolls", 38.2f, 0.82f, 0.3f, 0, 3, 0, 0},
    {"PastAThousandWrapsEveryDigit", 1234.5f, 0.45f, 0.3f, 0.2f, 3, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(ThreeDigits, OdometerRolls, ::testing::ValuesIn(kOdometerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Odometer, StripsKeepTheirOtherCoordinatesAndScrollAlongXWhenAsked) {
    units->moveX = true;
    units->moveY = false;
    // Set after start, so it replaces the recorded starting place: 0.5 + 4.25 / 10 = 0.925.
    units->startX = 0.5f;
    units->rawImg->uvRect = {0.5f, 0.3f, 0.1f, 1};
    units->setValue(4.25f);
    EXPECT_NEAR(units->rawImg->uvRect.x, 0.925f, 1e-5f);
    EXPECT_FLOAT_EQ(units->rawImg->uvRect.y, 0.3f);
    EXPECT_FLOAT_EQ(units->rawImg->uvRect.width, 0.1f);
}

TEST_F(GaugeWorld, SteppedDigitOfANegativeValueShowsItsMagnitude) {
    RawImage* image = strip("Strip");
    auto* d = widget<RollDigitIndicator>("Digit", [&](RollDigitIndicator& r) { r.rawImg = image; });
    d->setValue(-3.7f);
    // The value is cut toward zero and keeps its sign, -3 and not -4, while the strip goes to 3 of
    // its 10 figures.
    EXPECT_FLOAT_EQ(d->value, -3);
    EXPECT_NEAR(d->fraction, 0.3f, 1e-6f);
    EXPECT_NEAR(image->uvRect.y, 0.3f, 1e-6f);
}

TEST_F(GaugeWorld, DigitScrollsFromTheStripsOwnStartingPlace) {
    RawImage* image = strip("Strip", {0.5f, 0.05f, 1, 0.1f});
    auto* d = widget<RollDigitIndicator>("Digit", [&](RollDigitIndicator& r) {
        r.rawImg = image;
        r.rawValue = 2;   // shown at once by the first enable, before start
    });
    stepFrames(1);
    // The first enable has already scrolled the strip to 0.25 for the value 2; the starting place
    // must still be the 0.05 it had before, or every later position would be 0.2 too far.
    EXPECT_FLOAT_EQ(d->startY, 0.05f);
    EXPECT_NEAR(image->uvRect.y, 0.25f, 1e-6f);
    d->setValue(7);
    EXPECT_NEAR(image->uvRect.y, 0.75f, 1e-6f);
    EXPECT_FLOAT_EQ(image->uvRect.x, 0.5f);
}

TEST_F(GaugeWorld, DigitWithDebugUpdateReappliesItsRawValueEveryFrame) {
    RawImage* image = strip("Strip");
    auto* d = widget<RollDigitIndicator>("Digit", [&](RollDigitIndicator& r) {
        r.rawImg = image;
        r.debugUpdate = true;
    });
    stepFrames(1);
    // Writing the field bypasses setValue(), so the strip can reach 0.7 only through the update of
    // the next frame.
    d->rawValue = 7;   // as the inspector would
    stepFrames(1);
    EXPECT_NEAR(image->uvRect.y, 0.7f, 1e-6f);
}

// ------------------------------------------------------- chains in loops

struct LoopCase {
    const char* name;
    // The type, link and forward texts go into the scene as written here, so they must match the
    // names the scene loader knows.
    const char* type;
    const char* link;
    const char* forward;   // the field that switches forwarding on
};

class ChainLoop : public GaugeWorld, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(ChainLoop, IsRefusedAsTheSceneLoadsNamingEveryObjectOfTheLoop) {
    const LoopCase& c = GetParam();
    // One object with one component that forwards its value to the object called `next`.
    auto node = [&](const std::string& name, const std::string& next) {
        return R"({"name": ")" + name + R"(", "components": [{"type": ")" + c.type + R"(", ")" + c.forward +
               R"(": true, ")" + c.link + R"(": ")" + next + R"("}]})";
    };
    const Status status =
        loadScene(R"({"objects": [)" + node("Start", "A") + "," + node("A", "B") + "," + node("B", "C") + "," +
                  node("C", "A") + "]}");
    // A loop is logged as an error but does not make the load fail; the rest of the scene stays
    // usable.
    ASSERT_TRUE(status) << status.error();
    const auto errors = logged().texts(LogLevel::Error);
    // One report for the whole loop, though four linked objects load. It is an ASSERT because
    // errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("A -> B -> C -> A"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("Start"), std::string::npos) << "the lead-in is not part of the loop";

    // The value now runs to the end of the chain once, instead of round for ever.
    GameObject* start = scene().find("Start");
    // Called through the base class and by name, so one test body serves both widget types.
    EXPECT_TRUE(start->getComponent<Component>()->callMethod("setValue", MessageArg(0.5f)));
    stepFrames(2);
    EXPECT_EQ(logged().texts(LogLevel::Error).size(), 1u);
}

const LoopCase kLoopCases[] = {
    {"Pointers", "PointerIndicator", "toPointer", "sendValueTo"},
    {"Digits", "RollDigitIndicator", "nextDigit", "sendValueToNext"},
};
INSTANTIATE_TEST_SUITE_P(Both, ChainLoop, ::testing::ValuesIn(kLoopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GaugeWorld, PointerLinkedToItselfIsRefusedAndALoopWiredLaterStopsWhereItCameBack) {
    auto* self = widget<PointerIndicator>("Self", [](PointerIndicator& p) { p.sendValueTo = true; });
    self->toPointer = self;
    // The link was set after the widget woke, so the check is run again by hand; it must report
    // the loop and clear the link.
    self->awake();
    EXPECT_EQ(count(LogLevel::Error, "Self -> Self"), 1u);
    EXPECT_FALSE(self->toPointer);

    auto* a = widget<PointerIndicator>("A", [](PointerIndicator& p) { p.sendValueTo = true; });
    auto* b = widget<PointerIndicator>("B", [](PointerIndicator& p) { p.sendValueTo = true; });
    a->toPointer = b;
    b->toPointer = a;   // after loading, past the check
    a->setValue(0.25f);
    EXPECT_FLOAT_EQ(b->rawValue, 0.25f);
    // The value comes back to the pointer it started from and stops there: a quarter of the range
    // is a quarter turn clockwise, -90.
    EXPECT_FLOAT_EQ(a->currentAngle, -90);
}

// ------------------------------------------------------ ranges of no span

struct SpanCase {
    const char* name;
    // Builds the widget with a range of no span; returns what it moves.
    std::function<void(GaugeWorld&, RectTransform* element, RawImage* image, std::function<void(float)>& set)> build;
};

class RangeWithoutSpan : public GaugeWorld, public ::testing::WithParamInterface<SpanCase> {};

TEST_P(RangeWithoutSpan, WarnsOnceAndLeavesTheElementWhereItIs) {
    RectTransform* moved = element("Moved");
    // Places that no default would produce, so any movement shows up below.
    moved->setLocalPosition({5, 6, 0});
    moved->setLocalEulerAngles({0, 0, 20});
    RawImage* image = strip("Image", {0.3f, 0.4f, 0.25f, 0.1f});
    // Filled in by the case's builder, so that widgets of different types can be driven through
    // one call taking a float.
    std::function<void(float)> set;
    GetParam().build(*this, moved, image, set);
    stepFrames(1);   // enabling re-applied the stored value once already
    set(0.5f);
    set(-2);
    set(0);
    // The enable and the three calls above apply a value four times, yet warn once.
    EXPECT_EQ(logged().texts(LogLevel::Warning).size(), 1u);
    EXPECT_EQ(count(LogLevel::Warning, "Gauge"), 1u) << "names the widget's object";
    // Each widget moves either the element or the image; both are checked, so the same lines fit
    // every case.
    const Vector3 at = moved->localPosition();
    EXPECT_FLOAT_EQ(at.x, 5);
    EXPECT_FLOAT_EQ(at.y, 6);
    EXPECT_NEAR(moved->localEulerAngles().z, 20, 1e-3f);
    EXPECT_FLOAT_EQ(image->uvRect.x, 0.3f);
    EXPECT_FLOAT_EQ(image->uvRect.y, 0.4f);
}

// Arrow, needle and pointer lose their span when both ends are equal, whatever the shared number
// is. The compass and the digit have no lower end to set, so for them the empty span is a maximum
// of 0.
const SpanCase kSpanCases[] = {
    {"Arrow", [](GaugeWorld& w, RectTransform* e, RawImage*, std::function<void(float)>& set) {
         auto* a = w.widget<ArrowIndicator>("Gauge", [&](ArrowIndicator& g) {
             g.arrow = e;
             g.moveY = true;
             g.maxValue = g.minValue = 3;
             // With clamping on, a runaway position could be held at the end of the travel and
             // look like a normal one.
             g.clampX = g.clampY = false;
         });
         set = [a](float v) { a->setValue(v); };
     }},
    {"Needle", [](GaugeWorld& w, RectTransform* e, RawImage*, std::function<void(float)>& set) {
         auto* n = w.widget<NeedleIndicator>("Gauge", [&](NeedleIndicator& g) {
             g.needle = e;
             g.maxValue = g.minValue = 0;
         });
         set = [n](float v) { n->setValue(v); };
     }},
    {"Pointer", [](GaugeWorld& w, RectTransform* e, RawImage*, std::function<void(float)>& set) {
         auto* p = w.widget<PointerIndicator>("Gauge", [&](PointerIndicator& g) {
             g.pointer = e;
             g.maxValue = g.minValue = 1;
         });
         set = [p](float v) { p->setValue(v); };
     }},
    {"Compass", [](GaugeWorld& w, RectTransform*, RawImage* i, std::function<void(float)>& set) {
         auto* c = w.widget<CompassBar>("Gauge", [&](CompassBar& g) {
             g.rawImg = i;
             g.maxValue = 0;
         });
         set = [c](float v) { c->setValue(v); };
     }},
    {"Digit", [](GaugeWorld& w, RectTransform*, RawImage* i, std::function<void(float)>& set) {
         auto* d = w.widget<RollDigitIndicator>("Gauge", [&](RollDigitIndicator& g) {
             g.rawImg = i;
             // Adds the x axis to the digit's usual scrolling along y, so both coordinates have to
             // survive the empty range.
             g.moveX = true;
             g.maxValue = 0;
         });
         set = [d](float v) { d->setValue(v); };
     }},
};
INSTANTIATE_TEST_SUITE_P(EveryWidget, RangeWithoutSpan, ::testing::ValuesIn(kSpanCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
