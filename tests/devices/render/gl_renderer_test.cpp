/*
 * Renders a small scene in a real window and checks single pixels of the screenshots. The fixture
 * opens a WindowWorld, borrows its engine, window and renderer, and builds the same scene for each
 * test: a sun, grid ground, a red box, a yellow line and a camera. A test may change something,
 * then takes a picture with frameWithShot, finds the pixel of a world point through the camera's
 * matrices and compares colour channels with wide margins rather than exact values.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "devices/window_world.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/gizmo_drawer.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/image.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/window.h"
#include "support/headless_world.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

// Draws a solid magenta sphere where it stands (debug view only).
class Beacon : public Component {
public:
    DRONESIM_COMPONENT(Beacon)
    void drawGizmos(GizmoDrawer& draw) override {
        draw.color = {1, 0, 1, 1};
        draw.drawSphere(transform().position(), 0.6f);
    }
};

// The local static defines the type once, at the first call, so later calls return the same
// object.
const ComponentType& Beacon::type() {
    static const ComponentType t = ComponentType::define<Beacon, Component>("Beacon");
    return t;
}

struct Rgb {
    int r, g, b;
};

// A real window and GL renderer on the display of the machine (Xvfb in CI:
// scripts/smoke-test runs these); skipped when there is no display.
class GlRendering : public ::testing::Test {
protected:
    void SetUp() override {
        if (!hasDisplay()) GTEST_SKIP() << "no display";
        // If opening the window fails, this leaves SetUp at once, before the pointers below are
        // fetched and used to build the scene.
        ASSERT_NO_FATAL_FAILURE(m_world.open(kWidth, kHeight));
        m_engine = m_world.engine();
        m_window = m_world.window();
        m_renderer = m_world.renderer();
        buildScene();
    }

    // Sky above, grid ground below, a red box in the middle, a line across
    // the sky on the left, the sun behind the camera.
    void buildScene() {
        Scene& s = m_engine->scene();
        GameObject* sun = s.createObject("Sun");
        sun->transform().setEulerAngles({40, 20, 0});
        sun->addComponent<Light>([](Light& l) { l.lightType = LightType::Directional; });

        auto ground = std::make_shared<Material>(ShaderKind::Grid);
        ground->setColor({0.4f, 0.5f, 0.35f, 1});
        GameObject* g = s.createObject("Ground");
        g->transform().setLocalScale({50, 1, 50});
        g->addComponent<MeshRenderer>([](MeshRenderer& m) { m.mesh = PrimitiveMesh::Plane; })->setSharedMaterial(ground);

        auto red = std::make_shared<Material>(ShaderKind::Unlit);
        red->setColor({1, 0, 0, 1});
        GameObject* box = s.createObject("Box");
        // The camera stands at the same height and x, so the box is in the middle of the picture.
        // The tests sample it at z = 4.5, half a unit in front of its centre.
        box->transform().setPosition({0, 1, 5});
        m_box = box->addComponent<MeshRenderer>();
        m_box->setSharedMaterial(red);

        GameObject* line = s.createObject("Line");
        auto* l = line->addComponent<LineRenderer>([](LineRenderer& r) {
            r.setWidth(0.4f);
            r.setColor({1, 1, 0, 1});
        });
        l->setPositionCount(2);
        // The tests sample the line at its midpoint, x = (-4 - 1.5) / 2 = -2.75, so moving an end
        // means moving that point too.
        const std::vector<Vector3> points{{-4, 3.2f, 6}, {-1.5f, 3.2f, 6}};
        l->setPositions(points);

        GameObject* cam = s.createObject("Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 1, 0});
        m_camera = cam->addComponent<Camera>();
    }

    Image frameWithShot(int scale = 1) {
        // The counter gives each picture of a test its own file, shot0.png, then shot1.png, so a
        // later one does not replace an earlier one.
        return m_world.shot("shot" + std::to_string(m_shots++) + ".png", scale, true);
    }

    // Where a world point lands in the picture (pixels, rows from the top).
    std::pair<int, int> pixelOf(Vector3 world, const Image& image) const {
        // The aspect comes from the picture, not from the window constants, so the result also
        // fits a scaled screenshot.
        float aspect = static_cast<float>(image.width) / static_cast<float>(image.height);
        Vector3 ndc = (m_camera->projectionMatrix(aspect) * m_camera->worldToCameraMatrix()).multiplyPoint(world);
        // Maps -1..1 to the picture's width and height, with y turned over because rows run
        // downwards. The centre (0, 0) of a 320 by 180 picture becomes pixel (160, 90). The point
        // must be in the camera's view, or the pixel falls outside the picture.
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * image.width),
                static_cast<int>((0.5f - ndc.y * 0.5f) * image.height)};
    }
    static Rgb at(const Image& image, std::pair<int, int> p) {
        // Four bytes per pixel, row after row: in a picture 320 wide, pixel (2, 1) starts at (1 *
        // 320 + 2) * 4 = 1288. The pixel must lie inside the picture.
        auto i = (static_cast<std::size_t>(p.second) * image.width + p.first) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
    }

    // Owns the window, engine and renderer that the pointers below refer to.
    WindowWorld m_world;
    Engine* m_engine = nullptr;
    Window* m_window = nullptr;
    GlRenderer* m_renderer = nullptr;
    Camera* m_camera = nullptr;
    MeshRenderer* m_box = nullptr;
    int m_shots = 0;
};

}  // namespace

TEST_F(GlRendering, AFrameShowsSkyGroundShapesAndLinesInManyColours) {
    m_engine->runFrame();
    Image image = frameWithShot();
    // Compared with the drawable size, not with kWidth and kHeight, since on some displays a
    // window has more pixels than the size it was asked for.
    ASSERT_EQ(image.width, m_window->drawableWidth());
    ASSERT_EQ(image.height, m_window->drawableHeight());
    EXPECT_EQ(m_renderer->screenWidth(), image.width);

    // Each channel keeps its upper four bits, packed into one number: (200, 40, 80) becomes 12, 2,
    // 5, or 0xC25. Near-equal shades mostly fall together, so a faintly noisy flat picture does
    // not reach 20 colours.
    std::set<int> colours;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4)
        colours.insert((image.rgba[i] >> 4) << 8 | (image.rgba[i + 1] >> 4) << 4 | (image.rgba[i + 2] >> 4));
    EXPECT_GE(colours.size(), 20u) << "a blank or flat picture";

    Rgb sky = at(image, {image.width / 2, 2});
    EXPECT_GT(sky.b, sky.r) << "blue sky at the top";
    Rgb ground = at(image, {image.width / 2, image.height - 2});
    EXPECT_GT(ground.g, ground.b) << "green ground at the bottom";
    Rgb box = at(image, pixelOf({0, 1, 4.5f}, image));
    EXPECT_GT(box.r, 200);
    EXPECT_LT(box.g, 40);
    Rgb line = at(image, pixelOf({-2.75f, 3.2f, 6}, image));
    EXPECT_GT(line.r, 200);
    EXPECT_GT(line.g, 200);
    EXPECT_LT(line.b, 80);
}

TEST_F(GlRendering, RunTimeChangesToMaterialsAndSkyShowInTheNextFrame) {
    // The new colours are the reverse of the first scene's, blue for the red box and orange for
    // the blue sky, so a picture still using the old values fails.
    m_box->material()->setColor({0, 0, 1, 1});
    auto sunset = std::make_shared<Material>(ShaderKind::SkyGradient);
    sunset->setColor("_TopColor", {1, 0.3f, 0, 1});
    sunset->setColor("_HorizonColor", {1, 0.6f, 0.2f, 1});
    m_engine->scene().createObject("Look")->addComponent<RenderSettings>()->skybox = sunset;

    Image image = frameWithShot();
    Rgb box = at(image, pixelOf({0, 1, 4.5f}, image));
    EXPECT_GT(box.b, 200);
    EXPECT_LT(box.r, 40);
    Rgb sky = at(image, {image.width / 2, 2});
    EXPECT_GT(sky.r, 200);
    EXPECT_LT(sky.b, 120);
}

TEST_F(GlRendering, DebugViewDrawsGizmosOverTheScene) {
    GameObject* beacon = m_engine->scene().createObject("Beacon");
    beacon->transform().setPosition({2.5f, 2.5f, 6});
    beacon->addComponent<Beacon>();
    m_engine->runFrame();
    // Taken before the debug view goes on, with the beacon already in the scene, so the switch is
    // what differs between the two pictures.
    Image off = frameWithShot();
    m_renderer->setDebugViewEnabled(true);
    Image on = frameWithShot();

    auto p = pixelOf({2.5f, 2.5f, 6}, on);
    Rgb before = at(off, p), after = at(on, p);
    // Magenta has red and blue well above green. Comparing the channels with each other tells it
    // from the sky at that pixel without relying on an exact shade.
    EXPECT_LT(before.r, before.g + 20) << "no magenta there without the debug view";
    EXPECT_GT(after.r, after.g + 60) << "magenta sphere with it";
    EXPECT_GT(after.b, after.g + 60);
}

TEST_F(GlRendering, ScaledScreenshotIsThatManyTimesTheDrawableSize) {
    m_engine->runFrame();
    Image image = frameWithShot(2);
    EXPECT_EQ(image.width, 2 * m_window->drawableWidth());
    EXPECT_EQ(image.height, 2 * m_window->drawableHeight());
    // pixelOf works from the enlarged picture, so the same world point must still hit the box; a
    // picture of the right size with the scene in one corner would fail.
    Rgb box = at(image, pixelOf({0, 1, 4.5f}, image));
    EXPECT_GT(box.r, 200);
}
