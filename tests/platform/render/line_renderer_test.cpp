/*
 * Checks how a line's point count, its stored points and the world positions worked out from them
 * relate. Each test changes one line through its setters and reads it back. The calls build on
 * each other, so moving a step changes what the later expectations should see.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/line_renderer.h"
#include "support/headless_world.h"

using LineRendererTest = HeadlessWorld;

TEST_F(LineRendererTest, CountKeepsLeadingPointsAndSetPositionsFillsAtMostTheCount) {
    auto* line = create("Line")->addComponent<LineRenderer>();
    line->setPositionCount(3);
    const std::vector<Vector3> four{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    line->setPositions(four);
    EXPECT_EQ(line->positions(), (std::vector<Vector3>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));

    // Growing from 3 to 5 keeps the three stored points and adds zero points at indices 3 and 4.
    line->setPositionCount(5);
    EXPECT_EQ(line->positionCount(), 5);
    EXPECT_EQ(line->getPosition(2), (Vector3{3, 0, 0}));
    EXPECT_EQ(line->getPosition(4), Vector3::zero());

    // Fewer points than the count leave the rest as they were.
    const std::vector<Vector3> one{{9, 9, 9}};
    line->setPositions(one);
    EXPECT_EQ(line->getPosition(0), (Vector3{9, 9, 9}));
    EXPECT_EQ(line->getPosition(1), (Vector3{2, 0, 0}));

    line->setPosition(7, {5, 5, 5});   // out of range: ignored
    EXPECT_EQ(line->getPosition(7), Vector3::zero());
    // A negative count is taken as zero.
    line->setPositionCount(-1);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(LineRendererTest, LocalSpacePointsFollowTheObject) {
    GameObject* o = create("Line");
    o->transform().setPosition({10, 0, 0});
    o->transform().setEulerAngles({0, 90, 0});   // local forward = world right
    auto* line = o->addComponent<LineRenderer>();
    line->setPositionCount(2);
    const std::vector<Vector3> points{{0, 0, 0}, {0, 0, 2}};
    line->setPositions(points);

    EXPECT_EQ(line->worldPositions(), points) << "world space: as given";
    line->useWorldSpace = false;
    auto world = line->worldPositions();
    ASSERT_EQ(world.size(), 2u);
    EXPECT_TRUE(Vector3::approximately(world[0], {10, 0, 0}, 1e-5f));
    // The 90 degree turn takes local (0, 0, 2) to (2, 0, 0), and the position (10, 0, 0) is then
    // added.
    EXPECT_TRUE(Vector3::approximately(world[1], {12, 0, 0}, 1e-5f));
}
