#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "devices/window_world.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/image.h"
#include "platform/render/window.h"
#include "platform/scenes/scene_file_catalog.h"
#include "platform/ui/imgui_ui_backend.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_library.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "registry/game_registry.h"
#include "support/headless_world.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The picture rolled by half its size along one axis: the same texture with
// its repeat boundary in the middle, so a window that crosses the boundary
// in the original shows the same pixels in one piece in the copy.
Sprite rolledByHalf(const Sprite& original, bool alongX) {
    Sprite copy = original;
    const int w = original.pixels.width;
    const int h = original.pixels.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int fromX = alongX ? (x + w / 2) % w : x;
            const int fromY = alongX ? y : (y + h / 2) % h;
            std::copy_n(&original.pixels.rgba[(static_cast<std::size_t>(fromY) * w + fromX) * 4], 4,
                        &copy.pixels.rgba[(static_cast<std::size_t>(y) * w + x) * 4]);
        }
    return copy;
}

// The gallery scene in a real window with the GL renderer and the ImGui UI
// back end; skipped without a display.
class GaugeGallery : public ::testing::Test {
protected:
    void SetUp() override {
        if (!hasDisplay()) GTEST_SKIP() << "no display";
        ASSERT_NO_FATAL_FAILURE(m_world.open(kWidth, kHeight));
        m_engine = m_world.engine();
        m_window = m_world.window();
        m_renderer = m_world.renderer();
        m_engine->addService(std::make_unique<Input>(m_engine->log()));
        auto backend = makeImGuiUiBackend(*m_window);
        ASSERT_TRUE(backend) << backend.error();
        m_ui = m_engine->addService(std::make_unique<UiSystem>(*m_engine, std::move(backend).value()));
        auto catalog = SceneFileCatalog::open(std::filesystem::path(DRONESIM_TESTS_DIR).parent_path() / "assets" /
                                                  "scenes",
                                              gameComponentRegistry());
        ASSERT_TRUE(catalog) << catalog.error();
        m_engine->setSceneCatalog(std::move(catalog).value());
        const Status loaded = m_engine->loadSceneNow("instruments");
        ASSERT_TRUE(loaded) << loaded.error();
        m_engine->runFrames(2);
    }

    GameObject* find(const std::string& path) {
        GameObject* o = m_engine->scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }

    // Puts an opaque black backing behind the scrolling image at `path` and
    // behind a copy of it, 480 canvas units (a whole number of pixels at any
    // height that is a multiple of 9) to the right, that shows the rolled
    // picture through the rolled rectangle. Returns the copy.
    RawImage* compareWithRolledCopy(const std::string& path, const std::string& rolledName, bool alongX) {
        // The styling panel fills the column the copies go to.
        if (GameObject* styling = m_engine->scene().find("Instruments/Styling")) styling->setActive(false);
        GameObject* original = find(path);
        auto* image = original->getComponent<RawImage>();
        m_ui->sprites().add(rolledName, rolledByHalf(*m_ui->sprites().find(image->texture), alongX));
        GameObject* parent = original->parent();
        for (GameObject* o = parent; o && o->parent(); o = o->parent())
            if (auto* panel = o->getComponent<UiImage>()) panel->color = {0, 0, 0, 1};
        auto* rect = original->getComponent<RectTransform>();
        // Drawn in child order: the backing first, the copy over it.
        GameObject* backing = m_engine->scene().createObject(original->name() + " Backing", parent);
        backing->addComponent<RectTransform>([&](RectTransform& r) {
            r.setAnchorMin(rect->anchorMin());
            r.setAnchorMax(rect->anchorMax());
            r.setPivot(rect->pivot());
            r.setSizeDelta(rect->sizeDelta() + Vector2{40, 40});
            r.setAnchoredPosition(rect->anchoredPosition() + Vector2{480, 0});
        });
        backing->addComponent<UiImage>([](UiImage& i) { i.color = {0, 0, 0, 1}; });
        GameObject* copy = m_engine->scene().createObject(original->name() + " Rolled", parent);
        copy->addComponent<RectTransform>([&](RectTransform& r) {
            r.setAnchorMin(rect->anchorMin());
            r.setAnchorMax(rect->anchorMax());
            r.setPivot(rect->pivot());
            r.setSizeDelta(rect->sizeDelta());
            r.setAnchoredPosition(rect->anchoredPosition() + Vector2{480, 0});
        });
        return copy->addComponent<RawImage>([&](RawImage& r) {
            r.texture = rolledName;
            r.color = image->color;
            r.raycastTarget = false;
            r.uvRect = image->uvRect;
            (alongX ? r.uvRect.x : r.uvRect.y) -= 0.5f;
        });
    }

    Image shot() { return m_world.shot("gauge-gallery.png"); }

    struct Comparison {
        int pixels = 0;
        int lit = 0;         // pixels of the picture (not the black backing)
        int different = 0;   // a channel off by more than the filter's rounding
    };
    // The element's screen rectangle (inset a little: edges blend with the
    // backing at sub-pixel positions) against the same rectangle of the copy.
    static Comparison compare(const Image& picture, const RectTransform& a, const RectTransform& b) {
        const auto ca = a.worldCorners();
        const auto cb = b.worldCorners();
        const int dx = static_cast<int>(std::lround(cb[0].x - ca[0].x));
        const int dy = static_cast<int>(std::lround(cb[0].y - ca[0].y));
        Comparison result;
        for (int y = static_cast<int>(std::ceil(ca[0].y)) + 2; y < static_cast<int>(ca[2].y) - 2; ++y)
            for (int x = static_cast<int>(std::ceil(ca[0].x)) + 2; x < static_cast<int>(ca[2].x) - 2; ++x) {
                auto at = [&](int px, int py) {
                    return &picture.rgba[(static_cast<std::size_t>(picture.height - 1 - py) * picture.width + px) * 4];
                };
                const std::uint8_t* p = at(x, y);
                const std::uint8_t* q = at(x + dx, y + dy);
                ++result.pixels;
                result.lit += p[0] > 128;
                int worst = 0;
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(p[c]) - int(q[c])));
                result.different += worst > 24;
            }
        return result;
    }

    WindowWorld m_world;
    Engine* m_engine = nullptr;
    Window* m_window = nullptr;
    GlRenderer* m_renderer = nullptr;
    UiSystem* m_ui = nullptr;
};

TEST_F(GaugeGallery, TapeAndDigitStripWrapPastOneWithoutSeams) {
    const std::string tapePath = "Instruments/Compass/Tape";
    const std::string digitPath = "Instruments/Digits/Counter/Units";
    // The gallery starts both past the end of their pictures.
    const Rect tapeUv = find(tapePath)->getComponent<RawImage>()->uvRect;
    const Rect digitUv = find(digitPath)->getComponent<RawImage>()->uvRect;
    ASSERT_LT(tapeUv.x, 1);
    ASSERT_GT(tapeUv.x + tapeUv.width, 1);
    ASSERT_LT(digitUv.y, 1);
    ASSERT_GT(digitUv.y + digitUv.height, 1);
    find("Instruments/Compass/Lubber")->setActive(false);
    find("Instruments/Digits/Window")->setActive(false);

    RawImage* tapeCopy = compareWithRolledCopy(tapePath, "heading_tape rolled", true);
    RawImage* digitCopy = compareWithRolledCopy(digitPath, "digits rolled", false);
    ASSERT_GE(tapeCopy->uvRect.x, 0);
    ASSERT_LE(digitCopy->uvRect.y + digitCopy->uvRect.height, 1);
    m_engine->runFrames(1);
    const Image picture = shot();
    ASSERT_EQ(picture.width, kWidth);

    for (auto [path, copy] : {std::pair{tapePath, tapeCopy}, std::pair{digitPath, digitCopy}}) {
        SCOPED_TRACE(path);
        const Comparison c = compare(picture, *find(path)->getComponent<RectTransform>(),
                                     *copy->gameObject()->getComponent<RectTransform>());
        ASSERT_GT(c.pixels, 1000);
        EXPECT_GT(c.lit, c.pixels / 50) << "the picture shows";
        EXPECT_LE(c.different, c.pixels / 500) << "the wrapped picture matches the one drawn in one piece";
    }
}

}  // namespace
