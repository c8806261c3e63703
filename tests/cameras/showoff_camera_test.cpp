/*
 * Runs a ShowoffCamera in a headless world and checks its path frame by frame. The fixture
 * installs scripted sticks, builds a target and a camera object, and keeps a Ref to the latter. A
 * showcase ends by removing its own object, so the Ref turning false is how the tests see the end.
 * They measure hold, slide and zoom, then cover stick input, aim, a missing or destroyed target
 * and zero speed.
 */
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cameras/showoff_camera.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "support/headless_world.h"

namespace {

// Each component is compared on its own. EXPECT lets a loop over frames go on after a mismatch,
// and what then tells which frame failed.
void expectNear(Vector3 actual, Vector3 expected, float eps, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
    EXPECT_NEAR(actual.z, expected.z, eps) << what;
}

// 60 frames per second with scripted sticks.
class Showcase : public HeadlessWorld {
protected:
    void SetUp() override {
        auto* input = engine().addService(std::make_unique<Input>(engine().log()));
        script = input->addDevice(std::make_unique<ScriptedInput>());
    }

    ShowoffCamera* makeShowcase(GameObject* target, Vector3 offset, float speed) {
        GameObject* o = create("Showcase");
        cameraObject = o;
        return o->addComponent<ShowoffCamera>([&](ShowoffCamera& c) {
            c._transformToShow = target;
            c._positionInfront = offset;
            c._movementSpeed = speed;
        });
    }
    GameObject* makeTarget(Vector3 position, Vector3 euler) {
        GameObject* t = create("Target");
        t->transform().setPosition(position);
        t->transform().setEulerAngles(euler);
        return t;
    }
    Vector3 cameraPosition() const { return cameraObject->transform().position(); }
    // The value goes in with the current frame count, so set it after the frames that should run
    // undisturbed and just before the stepFrames that should see it.
    void setStick(const std::string& axis, float value) {
        script->setAxis(axis, value, engine().time().frameCount());
    }

    ScriptedInput* script = nullptr;
    Ref<GameObject> cameraObject;
};

struct PhaseCase {
    const char* name;
    Vector3 targetPosition;
    Vector3 targetEuler;
    Vector3 start;    // the offset (2, 1, 5) in the target's axes, its position not added
    Vector3 mirror;   // start moved 2 × 2 the other way along the target's right axis
};
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

class ShowcasePhases : public Showcase, public ::testing::WithParamInterface<PhaseCase> {};

// Records one position per frame, then splits the list by index: 0 to 14 the hold, 15 to slideEnd
// the slide, the remainder the zoom. With about 60 slide and 18 zoom frames, slideEnd is near 75
// and the list near 94 long, well below the limit of 200.
TEST_P(ShowcasePhases, WaitsSlidesPastZoomsInAndRemovesItself) {
    const PhaseCase& c = GetParam();
    makeTarget(c.targetPosition, c.targetEuler);
    makeShowcase(scene().find("Target"), {2, 1, 5}, 1);

    std::vector<Vector3> positions;   // after each frame, while the camera exists
    while (cameraObject && positions.size() < 200) {
        stepFrames(1);
        // Tested again after the step, because the camera may have been removed during it and then
        // has no position to read.
        if (cameraObject) positions.push_back(cameraPosition());
    }
    ASSERT_FALSE(cameraObject) << "still showing after 200 frames";

    // Placed, and held for 0.25 s (15 frames).
    for (std::size_t i = 0; i < 15; ++i) expectNear(positions[i], c.start, 1e-4f, "frame " + std::to_string(i));
    // The slide takes about 1 s and ends on the mirror position.
    std::size_t slideEnd = 15;
    while (slideEnd < positions.size() && !Vector3::approximately(positions[slideEnd], c.mirror, 1e-4f)) ++slideEnd;
    // Has to stop the test: with slideEnd equal to the size, the unsigned subtraction for
    // zoomFrames would wrap around.
    ASSERT_LT(slideEnd, positions.size()) << "never reached the mirror position";
    EXPECT_NEAR(static_cast<double>(slideEnd - 15), 60, 2);
    for (std::size_t i = 16; i <= slideEnd; ++i)
        EXPECT_GT(Vector3::distance(positions[i], c.start), Vector3::distance(positions[i - 1], c.start));
    // The zoom closes in on the target for about 0.3 s and stops short of it.
    const std::size_t zoomFrames = positions.size() - 1 - slideEnd;
    EXPECT_NEAR(static_cast<double>(zoomFrames), 18, 2);
    for (std::size_t i = slideEnd + 1; i < positions.size(); ++i)
        EXPECT_LT(Vector3::distance(positions[i], c.targetPosition),
                  Vector3::distance(positions[i - 1], c.targetPosition));
    // The share of the zoom's path left in the last recorded frame. With the target at the origin
    // the zoom starts sqrt(4 + 1 + 25) = 5.48 away, so the camera has to come within about 0.55
    // before it goes.
    const float left = Vector3::distance(positions.back(), c.targetPosition) /
                       Vector3::distance(c.mirror, c.targetPosition);
    EXPECT_GT(left, 0.0f);
    EXPECT_LT(left, 0.1f + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowcasePhases,
    ::testing::Values(PhaseCase{"TargetAtTheOrigin", {0, 0, 0}, {0, 0, 0}, {2, 1, 5}, {-2, 1, 5}},
                      // Turned right: its forward is world +x, its right world −z. The
                      // camera starts at the turned offset itself, not next to the
                      // target, and flies from there to the target.
                      PhaseCase{"TargetElsewhereAndTurned", {10, 0, 5}, {0, 90, 0}, {5, 1, -2}, {5, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StickCase {
    const char* name;
    const char* axis;
    float value;
};
void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }

class StickDuringTheSlide : public Showcase, public ::testing::WithParamInterface<StickCase> {};

// 40 frames are the 15 of the hold and 25 of a slide that would last until about frame 75, so the
// showcase is not due to end by itself here. A deflection of 0.01 either way must be enough,
// without a dead zone.
TEST_P(StickDuringTheSlide, EndsTheShowcaseInThatFrame) {
    makeShowcase(makeTarget({0, 0, 0}, {0, 0, 0}), {2, 1, 5}, 1);
    stepFrames(40);
    ASSERT_TRUE(cameraObject);
    setStick(GetParam().axis, GetParam().value);
    stepFrames(1);
    EXPECT_FALSE(cameraObject);
}

INSTANTIATE_TEST_SUITE_P(Cases, StickDuringTheSlide,
                         ::testing::Values(StickCase{"LeftX", "Left_X", 0.01f}, StickCase{"LeftY", "Left_Y", 0.01f},
                                           StickCase{"RightX", "Right_X", 0.01f},
                                           StickCase{"RightY", "Right_Y", 0.01f},
                                           StickCase{"RightYBack", "Right_Y", -0.01f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Showcase, LooksAtTheTargetWhileItWaits) {
    makeShowcase(makeTarget({10, 0, 5}, {0, 90, 0}), {2, 1, 5}, 1);
    // Still within the 15 frames of the hold. The expected direction is (5, -1, 7) over its length
    // 8.66, about (0.58, -0.12, 0.81).
    stepFrames(5);
    // From the offset point itself (5, 1, -2), not from beside the target.
    expectNear(cameraObject->transform().forward(), (Vector3{10, 0, 5} - Vector3{5, 1, -2}).normalized(), 1e-4f);
}

TEST_F(Showcase, WithoutATargetItWarnsAndRemovesItself) {
    makeShowcase(nullptr, {2, 1, 5}, 1);
    stepFrames(1);
    EXPECT_FALSE(cameraObject);
    EXPECT_EQ(logged().texts(LogLevel::Warning),
              std::vector<std::string>{"ShowoffCamera has no _transformToShow to show; the showcase ends."});
}

TEST_F(Showcase, TargetDestroyedMidwayEndsTheShowcase) {
    GameObject* target = makeTarget({0, 0, 0}, {0, 0, 0});
    makeShowcase(target, {2, 1, 5}, 1);
    stepFrames(30);
    target->destroy();
    stepFrames(2);
    EXPECT_FALSE(cameraObject);
    EXPECT_EQ(logged().texts(LogLevel::Warning).size(), 1u);
}

TEST_F(Showcase, WithoutSpeedItWarnsAndHoldsUntilAStickMoves) {
    makeShowcase(makeTarget({0, 0, 0}, {0, 0, 0}), {2, 1, 5}, 0);
    // 300 frames are 5 s, over three times a full showcase at speed 1, so the camera is really
    // held. The warning must still come once, not once per frame.
    stepFrames(300);
    ASSERT_TRUE(cameraObject);
    expectNear(cameraPosition(), {2, 1, 5}, 1e-4f);
    EXPECT_EQ(logged().texts(LogLevel::Warning).size(), 1u);
    setStick("Left_Y", 1);
    stepFrames(1);
    EXPECT_FALSE(cameraObject);
}

}  // namespace
