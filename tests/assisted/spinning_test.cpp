#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "assisted/spinning.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "support/headless_world.h"

namespace {

struct SpinCase {
    const char* name;
    bool isActive;
    float factor;
    // Turn about the own y axis after one game second, in degrees.
    float degrees;
};

class SpinningTurns : public HeadlessWorld, public ::testing::WithParamInterface<SpinCase> {};

// 90 degrees per second about y, from a propeller already tilted about x, so
// a turn about the wrong (world) axis would show.
TEST_P(SpinningTurns, AboutItsOwnAxesAtTheFactorsRate) {
    const SpinCase& c = GetParam();
    GameObject* propeller = create("Propeller");
    const Quaternion tilt = Quaternion::euler({30, 0, 0});
    propeller->transform().setLocalRotation(tilt);
    propeller->addComponent<Spinning>([&](Spinning& s) {
        s.isActive = c.isActive;
        s.factor = c.factor;
        s.angularSpeed = {0, 90, 0};
    });
    stepFrames(60);
    const Quaternion expected = tilt * Quaternion::euler({0, c.degrees, 0});
    EXPECT_LT(Quaternion::angle(propeller->transform().localRotation(), expected), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpinningTurns,
                         ::testing::Values(SpinCase{"FullSpeedForwards", true, 1, 90},
                                           SpinCase{"HalfSpeedBackwards", true, -0.5f, -45},
                                           SpinCase{"AStoppedEngineHoldsStill", true, 0, 0},
                                           SpinCase{"AnInactiveSpinnerHoldsStill", false, 1, 0},
                                           SpinCase{"ANaNFactorTurnsNothing", true,
                                                    std::numeric_limits<float>::quiet_NaN(), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
