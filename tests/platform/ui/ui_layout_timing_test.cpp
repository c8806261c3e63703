#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_image.h"
#include "ui_world.h"

namespace {

// Runs `step` with the frame's number in every frame update: changes as the
// game's components make them, between the frame's start and its drawing.
class FrameScript : public Component {
public:
    DRONESIM_COMPONENT(FrameScript)
    std::function<void(int frame)> step;
    void update() override { step(m_frame++); }

private:
    int m_frame = 0;
};

const ComponentType& FrameScript::type() {
    static const ComponentType t = ComponentType::define<FrameScript, Component>("FrameScript");
    return t;
}

// A layout pass at the start of every frame, whether anyone reads it or not.
class PassEveryFrame : public EngineService {
public:
    explicit PassEveryFrame(UiSystem& ui) : m_ui(&ui) {}
    void pollInput(Engine&) override { m_ui->layout(); }

private:
    UiSystem* m_ui;
};

Layout at(Vector2 position, Vector2 size) { return {{0, 0}, {0, 0}, {0, 0}, position, size}; }

using UiLayoutTiming = UiWorld;

TEST_F(UiLayoutTiming, FramesThatOnlySetValuesPlaceNothingUntilSomeoneReads) {
    GameObject* panel = element("Panel", at({100, 100}, {400, 200}));
    GameObject* bar = element("Bar", {{0, 0}, {1, 0}, {0, 0}, {10, 10}, {-20, 30}}, panel);
    bar->addComponent<UiImage>();
    float height = 30;
    auto* gauge = create("Gauge")->addComponent<FrameScript>();
    gauge->step = [&](int) {
        height += 1;
        rectOf(bar).setSizeDelta({-20, height});
        rectOf(panel).setAnchoredPosition({100 + height, 100});
    };
    stepFrames(1);
    const std::uint64_t settled = ui().layoutPassCount();

    stepFrames(20);
    EXPECT_EQ(ui().layoutPassCount(), settled) << "nobody read the layout";
    EXPECT_RECT_NEAR(screenBox(bar), (Rect{100 + height + 10, 110, 380, height}), 1e-3f);
    EXPECT_EQ(ui().layoutPassCount(), settled + 1);

    // A direct Transform write is taken up at the next frame's start, as
    // the parents' rectangles are then.
    gauge->setEnabled(false);
    bar->transform().setLocalPosition({-150, -80, 0});
    stepFrames(1);
    EXPECT_EQ(ui().layoutPassCount(), settled + 2);
}

// rect() runs no pass: while new sizes wait for one, the changed elements
// and those below them (stretched over them) measure from the new values,
// the others keep what the pass gave them.
TEST_F(UiLayoutTiming, RectanglesWhileSizesWaitForAPassFollowTheValues) {
    GameObject* panel = element("Panel", at({100, 100}, {400, 200}));
    GameObject* bar = element("Bar", {{0, 0}, {1, 0}, {0, 0}, {10, 10}, {-20, 30}}, panel);
    GameObject* fill = element("Fill", {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {-4, -4}}, bar);
    GameObject* side = element("Side", at({700, 100}, {100, 50}));
    GameObject* mark = element("Mark", {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}}, side);
    stepFrames(1);
    ui().layout();
    const std::uint64_t passes = ui().layoutPassCount();
    auto rectsOf = [](std::initializer_list<GameObject*> objects) {
        std::vector<Rect> out;
        for (GameObject* o : objects) out.push_back(rectOf(o).rect());
        return out;
    };

    rectOf(bar).setSizeDelta({-20, 40});
    EXPECT_EQ(rectsOf({panel, bar, fill, side, mark}),
              (std::vector<Rect>{{0, 0, 400, 200}, {0, 0, 380, 40}, {0, 0, 376, 36}, {0, 0, 100, 50}, {0, 0, 100, 50}}));
    rectOf(panel).setSizeDelta({300, 200});
    rectOf(side).setPivot({1, 1});
    EXPECT_EQ(rectsOf({panel, bar, fill, side, mark}), (std::vector<Rect>{{0, 0, 300, 200},
                                                                          {0, 0, 280, 40},
                                                                          {0, 0, 276, 36},
                                                                          {-100, -50, 100, 50},
                                                                          {0, 0, 100, 50}}));
    EXPECT_EQ(ui().layoutPassCount(), passes);
    // A pass records them; a size set back after it is stale again.
    ui().layout();
    rectOf(panel).setSizeDelta({400, 200});
    EXPECT_EQ(rectsOf({panel, bar, fill, side}),
              (std::vector<Rect>{{0, 0, 400, 200}, {0, 0, 380, 40}, {0, 0, 376, 36}, {-100, -50, 100, 50}}));
}

// What the game reads of the layout (getters in a frame, then positions,
// drawing and hits afterwards) after a run of frames that change it in
// every way; a pass at every frame's start is the reference.
struct Outcome {
    std::vector<float> numbers;
    std::vector<std::string> hits;
    std::uint64_t passes = 0;
};

class UiLayoutWaits : public HeadlessWorld {
protected:
    Outcome play(bool isPassEveryFrame) {
        rebuildEngine();
        auto* ui = engine().addService(std::make_unique<UiSystem>(engine()));
        ui->setScreenSize({1920, 1080});
        if (isPassEveryFrame) engine().addService(std::make_unique<PassEveryFrame>(*ui));
        GameObject* canvas = create("Canvas");
        canvas->addComponent<Canvas>();
        auto element = [&](const char* name, const Layout& l, GameObject* parent) {
            GameObject* o = create(name, parent);
            auto* rt = o->addComponent<RectTransform>([&](RectTransform& r) {
                r.setAnchorMin(l.anchorMin);
                r.setAnchorMax(l.anchorMax);
                r.setPivot(l.pivot);
                r.setAnchoredPosition(l.position);
                r.setSizeDelta(l.size);
            });
            o->addComponent<UiImage>();
            return rt;
        };
        RectTransform* panel = element("Panel", at({100, 100}, {400, 200}), canvas);
        RectTransform* bar = element("Bar", {{0, 0}, {1, 0.5f}, {0, 0}, {10, 5}, {-20, -10}}, panel->gameObject());
        RectTransform* badge = element("Badge", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 20}}, bar->gameObject());
        RectTransform* side = element("Side", at({900, 100}, {200, 200}), canvas);
        RectTransform* dot = element("Dot", {}, side->gameObject());
        RectTransform* tag = nullptr;

        Outcome out;
        auto record = [&](const RectTransform& r) {
            for (const Vector3& c : r.worldCorners()) out.numbers.insert(out.numbers.end(), {c.x, c.y, c.z});
            const Vector2 a = r.anchoredPosition();
            const Rect own = r.rect();
            out.numbers.insert(out.numbers.end(), {a.x, a.y, own.x, own.y, own.width, own.height});
        };
        create("Game")->addComponent<FrameScript>()->step = [&](int frame) {
            switch (frame) {
                case 1: bar->setSizeDelta({-40, -10}); break;
                case 2:
                    bar->setSizeDelta({-30, -12});
                    badge->setAnchoredPosition({-5, -5});
                    break;
                // Taken up against the bar it sits on then, so the move
                // that keeps its local position carries the badge along.
                case 3: badge->gameObject()->transform().setLocalPosition({3, 4, 0}); break;
                case 4: badge->gameObject()->setParent(side->gameObject(), false); break;
                case 5: panel->setSizeDelta({420, 260}); break;
                case 6: ui->setScreenSize({1280, 720}); break;
                // The same for an element that no pass has placed yet.
                case 7:
                    tag = element("Tag", at({20, 20}, {10, 10}), panel->gameObject());
                    tag->setSizeDelta({30, 30});
                    tag->gameObject()->transform().setLocalPosition({-60, 40, 0});
                    break;
                case 8:
                    tag->gameObject()->setParent(side->gameObject(), false);
                    record(*tag);
                    record(*badge);
                    bar->setAnchoredPosition({12, 6});
                    side->setSizeDelta({250, 180});
                    break;
                case 9:
                    side->gameObject()->transform().setPosition({700, 300, 0});
                    dot->setAnchoredPosition({5, 5});
                    break;
                case 10:
                    dot->gameObject()->setActive(false);
                    dot->setSizeDelta({20, 20});
                    break;
                case 11:
                    record(*tag);
                    tag->gameObject()->destroy();
                    side->setPivot({0, 1});
                    break;
                case 13: bar->setAnchorMax({0.5f, 0.5f}); break;
                case 14: panel->gameObject()->transform().setLocalPosition({-200, -100, 0}); break;
                default: break;
            }
        };
        stepFrames(17);
        out.passes = ui->layoutPassCount();
        for (const RectTransform* r : {panel, bar, badge, side, dot}) record(*r);
        for (const UiDrawItem& item : ui->buildDrawList().items) {
            const Rect b = ui->drawList().bounds(item);
            out.numbers.insert(out.numbers.end(), {b.x, b.y, b.width, b.height});
        }
        for (float x = 0; x < 1280; x += 40)
            for (float y = 0; y < 720; y += 40) {
                GameObject* hit = ui->raycast({x, y});
                out.hits.push_back(hit ? hit->name() : "");
            }
        return out;
    }
};

TEST_F(UiLayoutWaits, ForReadersAndTheyFindWhatAPassEveryFrameGives) {
    const Outcome everyFrame = play(true);
    const Outcome waited = play(false);
    EXPECT_EQ(waited.numbers, everyFrame.numbers);
    EXPECT_EQ(waited.hits, everyFrame.hits);
    EXPECT_LT(waited.passes, everyFrame.passes) << "frames that only set values waited";
}

}  // namespace
