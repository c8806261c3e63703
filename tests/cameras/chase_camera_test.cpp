/*
 * Checks a camera that trails a drone at a set distance and height behind its heading. The fixture
 * places the drone, attaches the camera and runs one frame; the tests then turn, tilt or move the
 * drone, run frames and read the camera's position.
 */
#include <gtest/gtest.h>

#include "cameras/chase_camera.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "support/headless_world.h"

namespace {

class ChaseView : public HeadlessWorld {
protected:
    ChaseView() {
        drone = create("Drone");
        drone->transform().setPosition({10, 5, 0});
        camera = create("Camera")->addComponent<ChaseCamera>([&](ChaseCamera& c) {
            c.target = drone;
            c.distance = 4;
            c.height = 1;
        });
        // The first frame puts the camera in place, at (10, 5 + 1, 0 − 4).
        stepFrames(1);
    }
    Vector3 at() { return camera->transform().position(); }

    GameObject* drone = nullptr;
    ChaseCamera* camera = nullptr;
};

TEST_F(ChaseView, StartsBehindTheHeadingAndLooksAtTheDrone) {
    const Vector3 p = at();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 6, 1e-4);
    EXPECT_NEAR(p.z, -4, 1e-4);
    const Vector3 look = camera->transform().forward();
    EXPECT_GT(look.z, 0.9f) << "looks forward at the drone";
}

// Pitch and roll leave the view where it is; a turn swings it round behind
// the new heading, easing there rather than jumping.
TEST_F(ChaseView, FollowsTheHeadingOnlyAndEasesIntoATurn) {
    drone->transform().setRotation(Quaternion::euler(35, 0, 50));
    stepFrames(30);
    EXPECT_NEAR(at().z, -4, 1e-3) << "tilting does not move the view";
    EXPECT_NEAR(at().x, 10, 1e-3);

    drone->transform().setRotation(Quaternion::euler(0, 90, 0));
    stepFrames(1);
    // The view has to go from (10, 6, −4) to (6, 6, 0); after one frame it must have left the
    // start without having arrived.
    EXPECT_GT(at().z, -4 + 1e-3) << "on its way";
    EXPECT_GT(at().x, 10 - 4 + 1e-3) << "not there yet";
    stepFrames(120);
    EXPECT_NEAR(at().x, 6, 1e-2) << "behind the new heading (+x)";
    EXPECT_NEAR(at().z, 0, 1e-2);
}

TEST_F(ChaseView, StandsStillWithoutATarget) {
    // Cleared before the drone moves, so a camera still following would show.
    camera->target = nullptr;
    const Vector3 before = at();
    drone->transform().setPosition({50, 5, 50});
    stepFrames(10);
    EXPECT_EQ(at(), before);
}

}  // namespace
