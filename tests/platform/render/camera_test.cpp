/*
 * Checks which camera shows the scene and how world points map to the picture. The fixture
 * registers a NullRenderer with the engine, steps a frame and reads from its last frame which
 * camera was shown, so the selection tests need no graphics device. The projection tests skip the
 * renderer and multiply the camera's matrices directly.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/null_renderer.h"
#include "support/headless_world.h"

namespace {

class Cameras : public HeadlessWorld {
protected:
    // The engine takes over the renderer; the fixture keeps only a plain pointer to read its
    // frames.
    Cameras() { m_renderer = engine().addService(std::make_unique<NullRenderer>()); }

    Camera* camera(const std::string& name, float depth, const std::string& tag = "Untagged") {
        GameObject* o = create(name);
        o->setTag(tag);
        return o->addComponent<Camera>([&](Camera& c) { c.depth = depth; });
    }
    // Each call advances one frame first, so the answer reflects the changes made since the last
    // call, and the call itself moves the scene on.
    Camera* shown() {
        stepFrames(1);
        return m_renderer->lastFrame().shownCamera();
    }
    NullRenderer* m_renderer;
};

// Clip-space position after the perspective divide.
Vector3 ndc(const Camera& c, Vector3 world, float aspect = 16.0f / 9.0f) {
    // Applied from right to left: world to camera, then camera to clip space. The w of 1 lets the
    // translation act on the point.
    Vector4 clip = c.projectionMatrix(aspect) * c.worldToCameraMatrix() * Vector4{world.x, world.y, world.z, 1};
    return {clip.x / clip.w, clip.y / clip.w, clip.z / clip.w};
}

}  // namespace

TEST_F(Cameras, MainCameraIsTheFirstEnabledOneOnAnActiveObjectTaggedMainCamera) {
    camera("Other", 0);
    // The inactive and the disabled camera are created before the expected one, so a search by tag
    // alone would return one of them.
    Camera* off = camera("OffMain", 0, "MainCamera");
    off->gameObject()->setActive(false);
    Camera* disabled = camera("DisabledMain", 0, "MainCamera");
    disabled->setEnabled(false);
    Camera* main = camera("Main", 0, "MainCamera");
    camera("LaterMain", 0, "MainCamera");

    EXPECT_EQ(Camera::main(scene()), main);
    main->gameObject()->destroy();
    // Destruction takes effect at the end of the frame, so the next main camera is looked up only
    // after a step.
    stepFrames(1);
    EXPECT_EQ(Camera::main(scene())->gameObject()->name(), "LaterMain");
}

TEST_F(Cameras, TheHighestDepthIsSeenAndAnotherTakesOverWhenItGoes) {
    Camera* follow = camera("Follow", 0, "MainCamera");
    Camera* showcase = camera("Showcase", 5);
    Camera* low = camera("Low", -1);
    // Cameras are drawn from low to high depth and the last one drawn is seen. Showcase wins
    // without the MainCamera tag, so the tag plays no part here.
    EXPECT_EQ(Camera::drawingOrder(scene()), (std::vector<Camera*>{low, follow, showcase}));
    EXPECT_EQ(shown(), showcase);

    // Like every object, a destroyed camera is removed at the end of the
    // frame; from the next frame on the follow camera shows the scene.
    showcase->gameObject()->destroy();
    stepFrames(1);
    EXPECT_EQ(shown(), follow);
    follow->setEnabled(false);
    EXPECT_EQ(shown(), low);
    low->gameObject()->setActive(false);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(m_renderer->lastFrame().cameras.size(), 0u);
}

TEST_F(Cameras, EqualDepthsDrawInSceneOrderSoTheLaterOneIsSeen) {
    camera("First", 0);
    Camera* second = camera("Second", 0);
    EXPECT_EQ(shown(), second);
}

TEST_F(Cameras, ProjectionPutsWhatIsInFrontInsideClipSpaceWithDepthFromNearToFar) {
    Camera* c = camera("Eye", 0);
    c->fieldOfView = 60;
    c->nearClipPlane = 0.5f;
    c->farClipPlane = 100;
    c->transform().setPosition({0, 2, -5});
    c->transform().setEulerAngles({0, 90, 0});   // looking along world +x

    Vector3 ahead = ndc(*c, {10, 2, -5});
    EXPECT_NEAR(ahead.x, 0, 1e-5f);
    EXPECT_NEAR(ahead.y, 0, 1e-5f);
    EXPECT_GT(ahead.z, -1);
    EXPECT_LT(ahead.z, 1);
    // The eye is at x = 0 looking along +x, so the clip distances of 0.5 and 100 are the x values
    // themselves, and they map to -1 and 1.
    EXPECT_NEAR(ndc(*c, {0.5f, 2, -5}).z, -1, 1e-4f) << "the near plane";
    EXPECT_NEAR(ndc(*c, {100, 2, -5}).z, 1, 1e-4f) << "the far plane";

    // Looking along +x with y up, world -z is to the camera's right.
    Vector3 right = ndc(*c, {10, 2, -7});
    EXPECT_GT(right.x, 0);
    EXPECT_GT(ndc(*c, {10, 3, -5}).y, 0);
    // Half the vertical field of view up lands on the picture's top edge.
    EXPECT_NEAR(ndc(*c, {10, 2 + 10 * std::tan(30 * 3.14159265f / 180), -5}).y, 1, 1e-4f);

    // Checked before the divide, because dividing by a negative w would mirror the point and hide
    // that it lies behind the eye.
    Vector4 behind = c->projectionMatrix(1) * c->worldToCameraMatrix() * Vector4{-10, 2, -5, 1};
    EXPECT_LT(behind.w, 0) << "behind the camera is clipped";
}

TEST_F(Cameras, OrthographicViewKeepsSizeWithDistance) {
    Camera* c = camera("Map", 0);
    c->orthographic = true;
    c->orthographicSize = 4;
    // The orthographic size is half the picture's height, so y = 4 lands on the top edge at 10 m
    // and at 50 m alike.
    EXPECT_NEAR(ndc(*c, {0, 4, 10}, 1).y, 1, 1e-5f);
    EXPECT_NEAR(ndc(*c, {0, 4, 50}, 1).y, 1, 1e-5f);
}
