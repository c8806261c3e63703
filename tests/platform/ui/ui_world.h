#pragma once
#include <memory>
#include <string>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "support/headless_world.h"

// Placement of a test element, as a scene would give it.
struct Layout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0, 0};
    Vector2 size{100, 100};
};

// A headless engine with the UI service (null back end) and one canvas
// covering a 1920 x 1080 screen at the reference resolution (scale 1).
class UiWorld : public HeadlessWorld {
protected:
    UiWorld() {
        m_ui = engine().addService(std::make_unique<UiSystem>(engine()));
        m_ui->setScreenSize({1920, 1080});
        m_canvas = create("Canvas");
        m_canvas->addComponent<Canvas>();
    }

    UiSystem& ui() { return *m_ui; }
    GameObject* canvasObject() { return m_canvas; }
    Canvas& canvas() { return *m_canvas->getComponent<Canvas>(); }

    // A UI object under `parent` (the canvas when null) with a RectTransform placed by `layout`.
    GameObject* element(const std::string& name, const Layout& layout = {}, GameObject* parent = nullptr) {
        GameObject* o = create(name, parent ? parent : m_canvas);
        o->addComponent<RectTransform>([&](RectTransform& rt) {
            rt.setAnchorMin(layout.anchorMin);
            rt.setAnchorMax(layout.anchorMax);
            rt.setPivot(layout.pivot);
            rt.setAnchoredPosition(layout.position);
            rt.setSizeDelta(layout.size);
        });
        return o;
    }
    static RectTransform& rectOf(GameObject* o) { return *o->getComponent<RectTransform>(); }

    // The screen box around an element's rectangle.
    static Rect screenBox(GameObject* o) {
        auto corners = rectOf(o).worldCorners();
        Vector2 lo{corners[0].x, corners[0].y};
        Vector2 hi = lo;
        for (const auto& c : corners) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
        return Rect::fromMinMax(lo, hi);
    }

private:
    UiSystem* m_ui = nullptr;
    GameObject* m_canvas = nullptr;
};

#define EXPECT_RECT_NEAR(actual, expected, eps)               \
    do {                                                       \
        const Rect a_ = (actual);                              \
        const Rect e_ = (expected);                            \
        EXPECT_NEAR(a_.xMin(), e_.xMin(), eps) << "xMin";      \
        EXPECT_NEAR(a_.yMin(), e_.yMin(), eps) << "yMin";      \
        EXPECT_NEAR(a_.xMax(), e_.xMax(), eps) << "xMax";      \
        EXPECT_NEAR(a_.yMax(), e_.yMax(), eps) << "yMax";      \
    } while (0)
