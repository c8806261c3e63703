/*
 * Runs the renderer that needs no window inside a headless engine and checks what it leaves
 * behind: PNG files, log messages, recorded gizmos and sparks. Screenshot requests are only noted
 * when made; stepping a frame carries them out and calls the callback with the result. Debug
 * shapes and sparks likewise appear once frames are stepped. Tests therefore set up the scene,
 * make the request, step and then look. The final test checks image upscaling by itself.
 */
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/gizmo_drawer.h"
#include "platform/render/image.h"
#include "platform/render/null_renderer.h"
#include "platform/render/spark_emitter.h"
#include "support/headless_world.h"

namespace {

class NullRendering : public HeadlessWorld {
protected:
    // The engine takes ownership of the renderer and the fixture keeps a plain pointer to it. The
    // size of 320 x 200 is what the first screenshot test multiplies.
    NullRendering() { renderer = engine().addService(std::make_unique<NullRenderer>(320, 200)); }
    NullRenderer* renderer;
};

// Draws one red sphere at its object's position.
class Marker : public Component {
public:
    DRONESIM_COMPONENT(Marker)
    void drawGizmos(GizmoDrawer& draw) override {
        // The colour is set on the drawer before the shapes, which pick it up from there; the test
        // reads it back from the recorded sphere.
        draw.color = {1, 0, 0, 0.6f};
        draw.drawSphere(transform().position(), 0.5f);
        draw.drawRay(transform().position(), {0, 2, 0});
    }
};

// The description is built on the first call, and later calls return the same object.
const ComponentType& Marker::type() {
    static const ComponentType t = ComponentType::define<Marker, Component>("Marker");
    return t;
}

}  // namespace

TEST_F(NullRendering, ScreenshotIsWrittenAfterTheFrameAtTheScaledScreenSize) {
    create("Camera")->addComponent<Camera>([](Camera& c) { c.backgroundColor = {0, 1, 0, 1}; });
    const auto path = dataDir().parent_path() / "shot.png";
    std::optional<Status> outcome;
    // The callback writes to a local variable by reference, so the frame that calls it has to be
    // stepped before the test returns.
    ASSERT_TRUE(renderer->saveScreenshot(path, 2, [&](const Status& s) { outcome = s; }));
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is written before the frame ends";

    stepFrames(1);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(*outcome) << outcome->error();
    auto image = readPng(path);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image.value().width, 640);
    EXPECT_EQ(image.value().height, 400);
    // Index 1 is the green channel of the first pixel, so a background of (0, 1, 0, 1) reads as
    // 255.
    EXPECT_EQ(image.value().rgba[1], 255) << "the shown camera's background";
}

TEST_F(NullRendering, BadScreenshotRequestsAreRefusedAndUnwritableOnesReported) {
    // A scale of zero and an empty path are turned down at the call itself. A missing folder, as
    // below, shows up only when the file is written.
    EXPECT_FALSE(renderer->saveScreenshot("x.png", 0));
    EXPECT_FALSE(renderer->saveScreenshot("", 1));

    std::optional<Status> outcome;
    ASSERT_TRUE(renderer->saveScreenshot(dataDir() / "no" / "such" / "folder.png", 1,
                                         [&](const Status& s) { outcome = s; }));
    stepFrames(1);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(*outcome);
    const auto errors = logged().texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The callback and the log must carry the same text, and the failure is logged once.
    EXPECT_EQ(errors[0], outcome->error());
    EXPECT_NE(errors[0].find("folder.png"), std::string::npos) << errors[0];
}

struct ScaleCase {
    const char* name;
    int width, height;
    int asked;
    int taken;   // the scale of the written picture
};

// GoogleTest finds this function through the argument's type and prints the case's name instead of
// its raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

// NullRendering already derives from GoogleTest's Test class, so the parameter comes from
// WithParamInterface. TestWithParam would bring in Test a second time.
class ScreenshotScale : public NullRendering, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScreenshotScale, BeyondWhatTheRendererCanMakeIsLoweredWithAWarning) {
    const ScaleCase& c = GetParam();
    renderer->setScreenSize(c.width, c.height);
    const auto path = dataDir().parent_path() / "big.png";
    std::optional<Status> outcome;
    ASSERT_TRUE(renderer->saveScreenshot(path, c.asked, [&](const Status& s) { outcome = s; }));
    stepFrames(1);
    ASSERT_TRUE(outcome.has_value());
    ASSERT_TRUE(*outcome) << outcome->error();
    auto image = readPng(path);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image.value().width, c.width * c.taken);
    EXPECT_EQ(image.value().height, c.height * c.taken);
    const auto warnings = logged().texts(LogLevel::Warning);
    // A scale that was kept must log nothing, so a warning always means that the picture is
    // smaller than asked.
    if (c.asked == c.taken) {
        EXPECT_TRUE(warnings.empty());
    } else {
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], "Screenshot scale " + std::to_string(c.asked) + " is more than a " +
                                   std::to_string(c.width) + " x " + std::to_string(c.height) +
                                   " screen allows (16384 pixels a side, 64 megapixels); 'big.png' was taken at scale " +
                                   std::to_string(c.taken));
    }
}

// For a width of 5000, 16384 / 5000 is 3.27, which gives scale 3. For 9000 it is 1.82, which gives
// 1; multiplying 9000 by the asked 1000000000 would not fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    NullRendering, ScreenshotScale,
    ::testing::Values(ScaleCase{"AWideScreenByTheSideLimit", 5000, 4, 100000, 3},
                      ScaleCase{"AScaleThatWouldOverflowTheSize", 9000, 2, 1000000000, 1},
                      ScaleCase{"AScaleWithinBothIsKept", 10, 10, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NullRendering, TheLargestScreenshotScaleKeepsBothLimits) {
    struct Screen {
        int width, height, scale;
    };
    // 1280 x 720 at 8 is 59 megapixels, at 9 already 75; 100 x 100 at 81 is 65.6.
    for (Screen s : {Screen{1280, 720, 8}, Screen{100, 100, 81}, Screen{5000, 4, 3}, Screen{20000, 10, 1}}) {
        renderer->setScreenSize(s.width, s.height);
        EXPECT_EQ(renderer->maxScreenshotScale(), s.scale) << s.width << " x " << s.height;
    }
}

TEST_F(NullRendering, DebugViewAsksOnlyRunningComponentsOnActiveObjects) {
    GameObject* shown = create("Shown");
    shown->transform().setPosition({1, 2, 3});
    shown->addComponent<Marker>();
    GameObject* parent = create("Off");
    create("Child", parent)->addComponent<Marker>();
    // Switching off the parent must silence the child too, although the child's own flag was not
    // touched.
    parent->setActive(false);
    create("Disabled")->addComponent<Marker>()->setEnabled(false);

    stepFrames(1);
    EXPECT_TRUE(renderer->gizmos().spheres().empty()) << "the debug view starts off";

    renderer->toggleDebugView();
    stepFrames(1);
    ASSERT_EQ(renderer->gizmos().spheres().size(), 1u);
    const auto& sphere = renderer->gizmos().spheres()[0];
    EXPECT_EQ(sphere.center, (Vector3{1, 2, 3}));
    EXPECT_EQ(sphere.radius, 0.5f);
    EXPECT_EQ(sphere.color, (Color{1, 0, 0, 0.6f}));
    ASSERT_EQ(renderer->gizmos().segments().size(), 1u);
    // The ray is recorded as a segment: start (1, 2, 3) plus direction (0, 2, 0) ends at (1, 4,
    // 3).
    EXPECT_EQ(renderer->gizmos().segments()[0].to, (Vector3{1, 4, 3}));
}

TEST_F(NullRendering, SparksBurstWhenTheEmitterStartsFallAndAreGoneAfterTheirLifetime) {
    GameObject* o = create("Sparks");
    o->transform().setPosition({0, 1, 0});
    o->transform().setEulerAngles({-90, 0, 0});   // forward = up
    auto* sparks = o->addComponent<SparkEmitter>([](SparkEmitter& s) {
        s.count = 30;
        s.coneAngle = 20;
        s.lifetime = 0.5f;
    });
    stepFrames(1);
    ASSERT_EQ(sparks->sparks().size(), 30u);
    EXPECT_EQ(renderer->lastFrame().sparkCount, 30);
    for (const Spark& s : sparks->sparks()) EXPECT_GT(s.velocity.y, 0) << "thrown along the forward axis";

    // One frame has already passed, so another 0.5 seconds takes the sparks beyond their lifetime
    // of 0.5.
    stepFor(0.5);
    EXPECT_TRUE(sparks->sparks().empty());
    EXPECT_EQ(o->activeSelf(), true) << "the object stays until its owner removes it";
}

TEST_F(NullRendering, SparkBurstsRepeatRunToRun) {
    auto burst = [&] {
        GameObject* o = create("Sparks");
        o->transform().setPosition({2, 0, 1});
        auto* sparks = o->addComponent<SparkEmitter>();
        stepFrames(3);
        std::vector<Vector3> out;
        // Positions are copied out, so the first run can still be compared after the engine has
        // been rebuilt. The comparison is exact, so the smallest difference in a spark's path
        // fails it.
        for (const Spark& s : sparks->sparks()) out.push_back(s.position);
        return out;
    };
    auto first = burst();
    rebuildEngine();
    auto second = burst();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST(Image, UpscaleBlendsBetweenPixelCentresAndKeepsTheEdges) {
    Image image = Image::filled(2, 1, 0, 0, 0);
    image.rgba[4] = image.rgba[5] = image.rgba[6] = 200;   // black | light grey
    Image big = upscaled(image, 2);
    ASSERT_EQ(big.width, 4);
    ASSERT_EQ(big.height, 2);
    // The first 4 is the width of the enlarged image, the second the number of bytes per pixel.
    auto red = [&](int x, int y) { return big.rgba[(static_cast<std::size_t>(y) * 4 + x) * 4]; };
    EXPECT_EQ(red(0, 0), 0);
    // Output pixel x samples the source at (x + 0.5) / 2 - 0.5. Pixel 1 lands at 0.25 and gets 50,
    // pixel 2 at 0.75 and gets 150. Pixels 0 and 3 land outside the two centres and take the edge
    // values.
    EXPECT_EQ(red(1, 0), 50);
    EXPECT_EQ(red(2, 1), 150);
    EXPECT_EQ(red(3, 1), 200);
    EXPECT_EQ(big.rgba[3], 255);
}
