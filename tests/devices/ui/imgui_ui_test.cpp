/*
 * Draws canvas elements through the ImGui back end into a hidden window and judges the result by
 * the pixels of a screenshot. The fixture opens the window, adds input and the UI to the engine,
 * and lays a dark background under everything. A test then places its elements, runs frames and
 * takes a shot, which renders one more frame and reads the PNG back. The pixel helpers turn the
 * canvas's bottom-up coordinates into image rows, so layout numbers and sample points can be
 * compared directly. The last test also sends text the other way, from an SDL event through the
 * window and input into a focused field.
 */
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// By its system path: the device library keeps SDL's include folder to itself.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "devices/window_world.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/image.h"
#include "platform/render/window.h"
#include "platform/ui/canvas.h"
#include "platform/ui/imgui_ui_backend.h"
#include "platform/ui/mask.h"
#include "platform/ui/outline.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "support/headless_world.h"

namespace {

// Small numbers keep the exact pixel counts below easy to work out by hand.
constexpr int kWidth = 320;
constexpr int kHeight = 180;

struct Rgb {
    int r, g, b;
};

// A screen box in pixels, origin bottom-left (as the canvas places things).
struct Box {
    // Half-open: x1 and y1 lie just outside, so {10, 100, 160, 160} is 150 by 60 pixels.
    int x0, y0, x1, y1;
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// A real window, GL renderer and the ImGui UI back end on the machine's
// display (Xvfb in CI); skipped when there is none. The canvas's reference
// resolution is the window's, so canvas units are pixels.
class ImGuiUi : public ::testing::Test {
protected:
    void SetUp() override {
        if (!hasDisplay()) GTEST_SKIP() << "no display";
        // A fatal failure inside open() only returns from open(); this wrapper also ends SetUp,
        // before the null pointers below are used.
        ASSERT_NO_FATAL_FAILURE(m_world.open(kWidth, kHeight));
        m_engine = m_world.engine();
        m_window = m_world.window();
        m_renderer = m_world.renderer();
        // Typing reaches the UI through Input, as in the game.
        auto* input = m_engine->addService(std::make_unique<Input>(m_engine->log()));
        // Input takes ownership of the device; the listener keeps only a bare pointer, which holds
        // as long as the engine keeps its Input service.
        SdlInput* sdl = input->addDevice(std::make_unique<SdlInput>());
        m_window->addEventListener([sdl](const SDL_Event& event) { sdl->handleEvent(event); });
        auto backend = makeImGuiUiBackend(*m_window);
        ASSERT_TRUE(backend) << backend.error();
        m_ui = m_engine->addService(std::make_unique<UiSystem>(*m_engine, std::move(backend).value()));

        m_canvas = m_engine->scene().createObject("Canvas");
        m_canvas->addComponent<Canvas>([](Canvas& c) { c.referenceResolution = {kWidth, kHeight}; });
        // Comes to about (13, 26, 77) in bytes, under each colour limit the tests use, so bare
        // background never counts as a drawn element.
        image("Background", {0, 0}, {kWidth, kHeight}, {0.05f, 0.1f, 0.3f, 1});
    }

    // Anchors and pivot at zero make `position` the offset of the element's bottom-left corner
    // from its parent's. {220, 40} with size {80, 80} therefore covers x 220 to 300 and y 40 to
    // 120. Without a parent the element goes on the canvas.
    GameObject* element(const std::string& name, Vector2 position, Vector2 size, GameObject* parent = nullptr) {
        GameObject* o = m_engine->scene().createObject(name, parent ? parent : m_canvas);
        o->addComponent<RectTransform>([&](RectTransform& rt) {
            rt.setAnchorMin({0, 0});
            rt.setAnchorMax({0, 0});
            rt.setPivot({0, 0});
            rt.setAnchoredPosition(position);
            rt.setSizeDelta(size);
        });
        return o;
    }
    UiImage* image(const std::string& name, Vector2 position, Vector2 size, Color color, GameObject* parent = nullptr) {
        auto* img = element(name, position, size, parent)->addComponent<UiImage>();
        img->color = color;
        return img;
    }

    Image shot() {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The running number keeps a second shot in one test from overwriting the first.
        return m_world.shot(test + "-" + std::to_string(m_shots++) + ".png");
    }
    // The pixel at screen (x, y), y up.
    static Rgb at(const Image& image, int x, int y) {
        // Image rows run from the top, so y is flipped: in a 180 pixel high picture y = 0 reads
        // row 179. Four bytes per pixel; alpha is left out of the result.
        auto i = (static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
    }
    template <class Test>
    static int count(const Image& image, Box box, Test&& test) {
        int n = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) n += test(at(image, x, y)) ? 1 : 0;
        return n;
    }

    WindowWorld m_world;
    // Bare pointers to things the engine in m_world owns; SetUp fills them in.
    Engine* m_engine = nullptr;
    Window* m_window = nullptr;
    GlRenderer* m_renderer = nullptr;
    UiSystem* m_ui = nullptr;
    GameObject* m_canvas = nullptr;
    int m_shots = 0;
};

// The limit sits below 255 so that strokes softened at the edges still count.
bool isWhite(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

TEST_F(ImGuiUi, LabelTextShowsAsPixelsInsideItsRectangleOnly) {
    GameObject* o = element("Speed", {10, 100}, {150, 60});
    auto* label = o->addComponent<Text>();
    label->text = "  88.5";
    label->fontSize = 40;
    label->color = Color::white();
    label->alignment = TextAnchor::MiddleLeft;

    m_engine->runFrames(2);
    Image picture = shot();
    // A failed screenshot reads as an empty image, which must not be sampled.
    ASSERT_EQ(picture.width, kWidth);
    const Box labelBox{10, 100, 160, 160};
    const int lit = count(picture, labelBox, isWhite);
    // 150 × 60 = 9000 pixels, so between 360 and 4500 of them have to be lit.
    const int area = (labelBox.x1 - labelBox.x0) * (labelBox.y1 - labelBox.y0);
    // Glyph strokes, not a filled block: a fair share of the rectangle is lit.
    EXPECT_GT(lit, area / 25);
    EXPECT_LT(lit, area / 2);
    // The leading spaces push the text right: nothing lit at the left edge.
    EXPECT_EQ(count(picture, {10, 100, 28, 160}, isWhite), 0);
    // The strips below and to the right start 5 pixels away from the label.
    EXPECT_EQ(count(picture, {0, 0, kWidth, 95}, isWhite), 0);
    EXPECT_EQ(count(picture, {165, 0, kWidth, kHeight}, isWhite), 0);
}

TEST_F(ImGuiUi, SpritesFillsAndMasksDrawWhereTheLayoutPutsThem) {
    UiImage* dot = image("Dot", {220, 40}, {80, 80}, {1, 0.5f, 0, 1});
    dot->sprite = "circle";
    UiImage* bar = image("Bar", {10, 20}, {200, 20}, {0, 1, 0, 1});
    bar->imageType = UiImage::Type::Filled;
    // Half of 200 leaves x 10 to 110 green; the samples at x = 50 and x = 180 fall on either side
    // of that edge.
    bar->setFillAmount(0.5f);
    UiImage* window = image("Window", {240, 140}, {60, 30}, {1, 1, 1, 1});
    window->gameObject()->addComponent<Mask>()->showMaskGraphic = false;
    // Far larger than its parent: on screen it would cover 140 to 540 by 40 to 440, so only the
    // mask can hold it to the 60 by 30 window.
    image("Inside", {-100, -100}, {400, 400}, {1, 0, 0, 1}, window->gameObject());

    Image picture = shot();
    const Rgb centre = at(picture, 260, 80);
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.g, 100);
    EXPECT_LT(centre.b, 60);
    // The circle's corners are background.
    EXPECT_LT(at(picture, 223, 43).r, 60);
    EXPECT_GT(at(picture, 50, 30).g, 200);
    EXPECT_LT(at(picture, 180, 30).g, 60);

    // The green limit keeps out the orange dot, whose green is about 127.
    auto isRed = [](Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    // The window inset by 2 pixels on each side: all 1456 pixels must be red, which also shows
    // that the mask's own white is hidden.
    EXPECT_EQ(count(picture, {242, 142, 298, 168}, isRed), 56 * 26);
    EXPECT_EQ(count(picture, {0, 0, kWidth, 138}, isRed), 0);
    EXPECT_EQ(count(picture, {0, 0, 238, kHeight}, isRed), 0);
}

TEST_F(ImGuiUi, TypingFromTheWindowReachesTheFocusedField) {
    GameObject* o = element("Name", {10, 10}, {200, 40});
    image("Frame", {0, 0}, {200, 40}, {0.2f, 0.2f, 0.2f, 1}, o);
    GameObject* labelObject = element("Label", {0, 0}, {200, 40}, o);
    auto* label = labelObject->addComponent<Text>();
    label->fontSize = 24;
    label->color = Color::white();
    auto* field = o->addComponent<TextField>([&](TextField& f) { f.textComponent = label; });
    // Focus comes before the event, since typed text goes to the field that has it.
    m_ui->focus(field);
    m_engine->runFrame();

    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event starts zeroed and the last byte is left alone, so the text stays terminated.
    std::strncpy(event.text.text, "Lap 1", sizeof(event.text.text) - 1);
    SDL_PushEvent(&event);
    m_engine->runFrames(2);
    EXPECT_EQ(field->text(), "Lap 1");
    Image picture = shot();
    // The frame is dark grey, 51 per channel, so it cannot add to the white count.
    EXPECT_GT(count(picture, {10, 10, 210, 50}, isWhite), 20);
}

}  // namespace
