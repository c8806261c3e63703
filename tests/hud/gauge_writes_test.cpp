#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "gauge_world.h"
#include "hud/arrow_indicator.h"
#include "hud/needle_indicator.h"
#include "hud/pointer_indicator.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"

namespace {

bool isSameBits(Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// What a dial's turn gave before the flat way round: the element's Euler
// angles read back, z replaced, turned into a rotation again.
Quaternion turnedTheLongWay(Quaternion before, float zDegrees) {
    const Vector3 e = before.eulerAngles();
    return Quaternion::euler(e.x, e.y, zDegrees).normalized();
}

struct StartCase {
    const char* name;
    Quaternion start;
};

class DialTurn : public GaugeWorld, public ::testing::WithParamInterface<StartCase> {};

// Flat elements (no x or y part, of either zero sign) and tilted ones turn
// to the very rotation the angles read back gave, for needles and pointers.
TEST_P(DialTurn, KeepsTheOtherAnglesToTheBit) {
    RectTransform* hand = element("Hand");
    RectTransform* face = element("Face");
    auto* needle = widget<NeedleIndicator>("Needle", [&](NeedleIndicator& n) { n.needle = hand; });
    auto* pointer = widget<PointerIndicator>("Pointer", [&](PointerIndicator& p) { p.pointer = face; });
    for (float value : {0.0f, 0.37f, -0.81f, 0.999f, -0.0f}) {
        hand->transform().setLocalRotation(GetParam().start);
        face->transform().setLocalRotation(GetParam().start);
        const Quaternion before = hand->localRotation();
        needle->setValue(value);
        pointer->setValue(value);
        EXPECT_TRUE(isSameBits(hand->localRotation(), turnedTheLongWay(before, needle->currentAngle))) << value;
        EXPECT_TRUE(isSameBits(face->localRotation(), turnedTheLongWay(before, pointer->currentAngle))) << value;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, DialTurn,
    ::testing::Values(StartCase{"Level", Quaternion::identity()},
                      StartCase{"TurnedAboutZ", Quaternion::eulerZ(-133)},
                      StartCase{"NegativeZeroParts", Quaternion{-0.0f, -0.0f, 0.6f, 0.8f}},
                      StartCase{"TiltedAboutX", Quaternion::euler(25, 0, 40)},
                      StartCase{"TiltedAboutY", Quaternion::euler(0, 30, 0)},
                      StartCase{"UpsideDown", Quaternion::euler(180, 0, 10)}),
    [](const auto& info) { return std::string(info.param.name); });

// A gauge set again to what it shows leaves its element's Transform
// unwritten (no layout to redo, no pose for a reader to compose again),
// while every change is still written.
TEST_F(GaugeWorld, AGaugeSetToWhatItShowsWritesNothing) {
    RectTransform* hand = element("Hand");
    RectTransform* face = element("Face");
    RectTransform* marker = element("Marker");
    auto* needle = widget<NeedleIndicator>("Needle", [&](NeedleIndicator& n) { n.needle = hand; });
    auto* pointer = widget<PointerIndicator>("Pointer", [&](PointerIndicator& p) { p.pointer = face; });
    auto* arrow = widget<ArrowIndicator>("Arrow", [&](ArrowIndicator& a) {
        a.arrow = marker;
        a.moveY = true;
    });
    const auto changes = [&] {
        return hand->transform().changeCount() + face->transform().changeCount() + marker->transform().changeCount();
    };
    for (float value : {0.25f, 0.5f, 0.5001f}) {
        const auto before = changes();
        needle->setValue(value);
        pointer->setValue(value);
        arrow->setValue(value);
        EXPECT_GE(changes(), before + 3) << value;   // each element moved
        const auto moved = changes();
        needle->setValue(value);
        pointer->setValue(value);
        arrow->setValue(value);
        EXPECT_EQ(changes(), moved) << value;
    }
    // The setters themselves, given what the Transform holds.
    const auto before = marker->transform().changeCount();
    marker->setLocalPosition(marker->localPosition());
    marker->setLocalRotation(marker->localRotation());
    marker->setLocalEulerZ(marker->localEulerAngles().z);
    marker->setLocalScale(marker->localScale());
    EXPECT_EQ(marker->transform().changeCount(), before);
    // -0 is another position than 0.
    marker->setLocalPosition({0, 0, 0});
    const auto atZero = marker->transform().changeCount();
    marker->setLocalPosition({-0.0f, 0, 0});
    EXPECT_EQ(marker->transform().changeCount(), atZero + 1);
}

}  // namespace
