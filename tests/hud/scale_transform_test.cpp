/*
 * Checks how ScaleTransform turns a requested scale into the one it applies: snapped to a multiple
 * of the step, towards zero, then held between the smallest and largest scale, then written to all
 * three axes. The table of cases runs single operations on a rectangle. The two tests after it
 * cover a plain object as the target, with the scale applied again on enable, and a step of zero.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "hud/scale_transform.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "support/headless_world.h"

namespace {

// wakeScale is what the element holds before the component is added; act is the operation under
// test, and expected is the scale after snapping and limits.
struct ScaleCase {
    const char* name;
    float wakeScale;
    float scaleMin;
    std::function<void(ScaleTransform&)> act;
    float expected;
};

class ScaleSnapping : public HeadlessWorld, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleSnapping, SnapsTowardsZeroThenLimitsThenApplies) {
    const ScaleCase& c = GetParam();
    GameObject* o = create("Map");
    auto* rect = o->addComponent<RectTransform>();
    // Has to come before addComponent, because the component takes its starting scale, and the one
    // scaleReset returns to, from the element as it wakes.
    rect->setLocalScale({c.wakeScale, c.wakeScale, c.wakeScale});
    auto* zoom = o->addComponent<ScaleTransform>([&](ScaleTransform& s) {
        s.rectTransform = rect;
        s.scaleMin = c.scaleMin;
    });
    c.act(*zoom);
    EXPECT_FLOAT_EQ(zoom->currentScale, c.expected);
    EXPECT_EQ(rect->localScale(), (Vector3{zoom->currentScale, zoom->currentScale, zoom->currentScale}));
}

// The default step is 0.25 and the default largest scale 1, and a 0 passed to scaleIn or scaleOut
// means one step. So 0.6 is 2.4 steps and becomes 0.5, while 0.5 + 0.3 is 3.2 steps and becomes
// 0.75. -0.6 becomes -0.5, where rounding down would give -0.75. With the smallest at 2 the
// largest is applied last, so the result is 1.
INSTANTIATE_TEST_SUITE_P(
    ScaleTransform, ScaleSnapping,
    ::testing::Values(
        ScaleCase{"InAtTheLargestStays", 1, 0.25f, [](ScaleTransform& s) { s.scaleIn(0); }, 1},
        ScaleCase{"OutByOneStep", 1, 0.25f, [](ScaleTransform& s) { s.scaleOut(0); }, 0.75f},
        ScaleCase{"OutAtTheSmallestStays", 0.25f, 0.25f, [](ScaleTransform& s) { s.scaleOut(0); }, 0.25f},
        ScaleCase{"OffTheGridSnapsDown", 1, 0.25f, [](ScaleTransform& s) { s.setScale(0.6f); }, 0.5f},
        ScaleCase{"InByAValueSnaps", 0.5f, 0.25f, [](ScaleTransform& s) { s.scaleIn(0.3f); }, 0.75f},
        ScaleCase{"ResetRestoresTheWakeScaleSnapped", 0.6f, 0.25f,
                  [](ScaleTransform& s) {
                      // Moves away from the wake scale first, so that the reset has something to
                      // undo.
                      s.setScale(1);
                      s.scaleReset();
                  },
                  0.5f},
        ScaleCase{"NegativeSnapsTowardsZero", 1, -1, [](ScaleTransform& s) { s.setScale(-0.6f); }, -0.5f},
        ScaleCase{"SmallestAboveLargestGivesTheLargest", 1, 2, [](ScaleTransform& s) { s.setScale(0.5f); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class ScaleTransformWorld : public HeadlessWorld {};

TEST_F(ScaleTransformWorld, ScalesTheObjectWithoutARectangleAndReappliesOnEnable) {
    GameObject* panel = create("Panel");
    GameObject* model = create("Model", panel);
    auto* zoom = panel->addComponent<ScaleTransform>([&](ScaleTransform& s) {
        s.objTransform = model;
        s.updateOnEnable = true;
    });
    zoom->scaleOut(0);
    EXPECT_EQ(model->transform().localScale(), (Vector3{0.75f, 0.75f, 0.75f}));
    // Overwrites the scale behind the component's back, so only the re-enable below can bring 0.75
    // back.
    model->transform().setLocalScale({1, 1, 1});
    panel->setActive(false);
    panel->setActive(true);
    EXPECT_EQ(model->transform().localScale(), (Vector3{0.75f, 0.75f, 0.75f}));
}

TEST_F(ScaleTransformWorld, StepNotAboveZeroWarnsOnceAndLeavesTheElement) {
    GameObject* o = create("Map");
    auto* rect = o->addComponent<RectTransform>();
    auto* zoom = o->addComponent<ScaleTransform>([&](ScaleTransform& s) {
        s.rectTransform = rect;
        s.scaleStep = 0;
    });
    zoom->scaleOut(0.5f);
    // A second call after the first was refused: it must leave the scale alone too, yet add no
    // second warning.
    zoom->setScale(0.5f);
    EXPECT_EQ(rect->localScale(), (Vector3{1, 1, 1}));
    EXPECT_FLOAT_EQ(zoom->currentScale, 1);
    EXPECT_EQ(logged().texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(logged().contains(LogLevel::Warning,
                                  "ScaleTransform: scaleStep 0 is not above 0; the scale stays as it is"));
}

}  // namespace
