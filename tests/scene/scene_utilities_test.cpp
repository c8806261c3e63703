/*
 * Tests three separate helpers, each with its own fixture: a walker held to a small planet, a
 * picker that sets the sky and dims buttons, and a loader that changes scenes by name. The walker
 * tests feed keys and axes and step real physics frames, so they compare with tolerances or lower
 * bounds. The picker and loader tests mostly call methods directly and check that bad indices,
 * unknown names and a missing service change nothing.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/math/quaternion.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/services/advertising.h"
#include "platform/ui/ui_image.h"
#include "scene/click.h"
#include "scene/loadscene.h"
#include "scene/move.h"
#include "scene_world.h"

namespace {

// The default tolerance of a millimetre leaves room for the rounding that builds up over physics
// steps.
void expectNear(Vector3 actual, Vector3 expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// ------------------------------------------------------------ planet walker

// A planet of radius 11 at the origin and a 1 kg walker without world
// gravity: only the walker's own pull brings it down.
class PlanetWalker : public SceneWorld {
protected:
    // The physics world is added before a test creates the walker's collider and body.
    PlanetWalker() { engine().addService(std::make_unique<PhysicsWorld>()); }
    // The planet is a bare object without a collider, so the surface at 11 m comes from the
    // walker's own code and not from a collision.
    Move* makeWalker(Vector3 position) {
        GameObject* planet = create("Planet");
        GameObject* o = create("Walker");
        o->transform().setPosition(position);
        o->addComponent<SphereCollider>();
        o->addComponent<Rigidbody>([](Rigidbody& b) { b.useGravity = false; });
        return o->addComponent<Move>([&](Move& m) { m.planet = planet; });
    }
    // Measured from the planet's centre, which works as a plain length because the planet stays at
    // the origin.
    float height(const Move* walker) const { return walker->transform().position().length(); }

    // Jumps and returns the highest point reached before landing again.
    float jumpAndLand(Move* walker) {
        tap(KeyCode::Space);
        float highest = height(walker);
        // The jump may not show in the very first frame. Without this flag, a walker still
        // standing would be taken for one that has landed.
        bool hasLeft = false;
        for (int frame = 0; frame < 600; ++frame) {
            stepFrames(1);
            highest = std::max(highest, height(walker));
            if (walker->jump) hasLeft = true;
            if (hasLeft && !walker->jump) return highest;
        }
        // Reached if the walker is still up, or never left, after 600 frames. ADD_FAILURE records
        // the failure without stopping, so a value is still returned.
        ADD_FAILURE() << "the walker never came back down";
        return highest;
    }
};

// The walker is pushed out along its own direction from the centre, from 5 m to 11 m, and isn't
// left in the jumping state.
TEST_F(PlanetWalker, StartedInsideTheRadiusSnapsToTheSurfaceOnItsFirstFrame) {
    Move* walker = makeWalker({0, 5, 0});
    stepFrames(1);
    expectNear(walker->transform().position(), {0, 11, 0});
    EXPECT_FALSE(walker->jump);
}

TEST_F(PlanetWalker, PlacedOnTheEquatorStandsWhereItIs) {
    Move* walker = makeWalker({11, 0, 0});
    stepFrames(1);
    expectNear(walker->transform().position(), {11, 0, 0});
    // Up points away from the planet's centre, so on the equator it is +x and not the world's +y.
    expectNear(walker->transform().up(), {1, 0, 0});
}

TEST_F(PlanetWalker, JumpsFallBackUnderThePullAndLandOnTheSurfaceAgain) {
    Move* walker = makeWalker({0, 5, 0});
    stepFrames(1);

    const float first = jumpAndLand(walker);
    // A rise of at least half a metre above the surface at 11 m, so that a mere jitter doesn't
    // pass as a jump.
    EXPECT_GT(first, 11.5f);
    expectNear(walker->transform().position(), {0, 11, 0});

    // A few frames at rest before the second jump, which must reach nearly the same height as the
    // first.
    stepFrames(10);
    const float second = jumpAndLand(walker);
    EXPECT_NEAR(second, first, 0.1f) << "the landing must not eat the next jump";
}

TEST_F(PlanetWalker, SticksTurnAndWalkItAlongItsOwnAxesOverTheSurface) {
    Move* walker = makeWalker({0, 11, 0});
    keys->setAxis("Vertical", 1, nextFrame());
    stepFor(1);
    const Vector3 p = walker->transform().position();
    // From the top of the planet forward is +z. Walking 5 m of arc at radius 11 turns 5 / 11 =
    // 0.45 radians, which gives z = 11 * sin(0.45), about 4.8. The length check then shows that
    // the path followed the surface.
    EXPECT_GT(p.z, 4) << "walked about 5 m forward";
    EXPECT_LT(std::fabs(p.length() - 11), 0.05f);

    // Releases the walking axis so that the second part measures turning alone, about 30 degrees
    // in one second.
    keys->setAxis("Vertical", std::nullopt, nextFrame());
    keys->setAxis("Horizontal", 1, nextFrame());
    const Vector3 forwardBefore = walker->transform().forward();
    stepFor(1);
    EXPECT_NEAR(Vector3::angle(forwardBefore, walker->transform().forward()), 30, 1);
}

// ------------------------------------------------------------ sky picker

class SkyPicker : public SceneWorld {
protected:
    // The ten button images are made as children before the picker is added, so they are there
    // when it collects its images. The number of skies is separate from the number of buttons.
    Click* makePicker(int skyCount) {
        GameObject* o = create("Skies");
        for (int k = 0; k < 10; ++k) create("Button" + std::to_string(k), o)->addComponent<UiImage>();
        return o->addComponent<Click>([&](Click& c) {
            for (int i = 0; i < skyCount; ++i) c.skies.push_back(std::make_shared<Material>(ShaderKind::SkyGradient));
        });
    }
    // Returns null both when the scene has no render settings and when no sky is set, so a refused
    // index looks the same either way.
    std::shared_ptr<Material> sky() {
        RenderSettings* s = RenderSettings::find(scene());
        return s ? s->skybox : nullptr;
    }
};

TEST_F(SkyPicker, SetSkyTakesOnlyIndicesWithASky) {
    Click* picker = makePicker(3);
    stepFrames(1);
    // With three skies the valid indices are 0 to 2, so 3 is the first one past the end and -1
    // lies below the start.
    for (int i : {-1, 10, 3}) {
        picker->SetSky(i);
        EXPECT_EQ(sky(), nullptr) << "index " << i;
    }
    picker->SetSky(2);
    EXPECT_EQ(sky(), picker->skies[2]);
}

// Dimming sets the alpha to 0.5 and lighting sets it to 1. Index 10 is one past the last button
// and must be ignored, and button 5 shows that the others aren't touched.
TEST_F(SkyPicker, ButtonsLightUpAndDimByIndex) {
    Click* picker = makePicker(0);
    stepFrames(1);
    ASSERT_EQ(picker->images.size(), 10u);
    picker->LightOff(9);
    picker->LightUp(0);
    picker->LightUp(10);
    EXPECT_FLOAT_EQ(picker->images[9]->color.a, 0.5f);
    EXPECT_FLOAT_EQ(picker->images[0]->color.a, 1);
    EXPECT_FLOAT_EQ(picker->images[5]->color.a, 1);
}

// ------------------------------------------------------------ scene loader

class SceneButtons : public SceneWorld {
protected:
    // The scene is reset before the buttons are created, so they belong to "Menu". The reset isn't
    // recorded in loads, which the tests rely on when they expect it to be empty.
    SceneButtons() {
        engine().setSceneCatalog(std::make_unique<ListCatalog>(std::vector<std::string>{"Menu", "Race"}, &loads));
        engine().resetScene("Menu");
        buttons = create("Buttons")->addComponent<loadscene>();
    }
    std::vector<std::string> loads;
    loadscene* buttons = nullptr;
};

// The method is reached by its name with a string argument, as a button would do it. The load
// waits for the frame, so loads is still empty right after the call.
TEST_F(SceneButtons, LoadSceneLoadsAListedSceneAfterTheFrame) {
    buttons->gameObject()->sendMessage("LoadScene", std::string("Race"));
    EXPECT_TRUE(loads.empty());
    stepFrames(1);
    EXPECT_EQ(loads, std::vector<std::string>{"Race"});
    EXPECT_EQ(scene().name(), "Race");
}

// "../Race" contains a listed name but isn't one, so names have to match as a whole. Each of the
// three refusals logs one error.
TEST_F(SceneButtons, AnUnlistedNameKeepsTheRunningScene) {
    for (const char* name : {"Nowhere", "../Race", ""}) {
        buttons->LoadScene(name);
        stepFrames(1);
        EXPECT_TRUE(loads.empty()) << name;
        EXPECT_EQ(scene().name(), "Menu");
    }
    EXPECT_EQ(logged().texts(LogLevel::Error).size(), 3u);
}

TEST_F(SceneButtons, ShowadssAsksForOneInterstitialWhenThereIsAService) {
    buttons->Showadss();   // no service: nothing to ask, nothing fails
    auto* ads = engine().addService(std::make_unique<AdvertisingService>(engine()));
    buttons->Showadss();
    // The count is 1 and not 2: the call made before the service existed was dropped, not kept for
    // later.
    EXPECT_EQ(ads->requestCount(), 1);
}

}  // namespace
