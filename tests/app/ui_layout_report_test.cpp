/*
 * Builds a small pause menu under a canvas in a headless world, steps one frame, then reads
 * uiLayoutJson and checks the screen size and the element list. The tree holds a parent with no
 * drawing component and a switched-off image, so the three expected entries also prove what is
 * left out.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/ui_layout_report.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "support/headless_world.h"

// The layout a window check reads: what shows, where on the screen, and
// under which parent; nothing hidden and nothing that draws nothing.

namespace {

class UiLayoutReport : public HeadlessWorld {
protected:
    UiLayoutReport() {
        ui = engine().addService(std::make_unique<UiSystem>(engine()));
        ui->setScreenSize({1920, 1080});   // the reference size: scale 1
        canvas = create("HUD");
        canvas->addComponent<Canvas>();
    }
    // The anchors keep their defaults, so position counts from the parent's centre, and a positive
    // y gives larger screen values.
    GameObject* element(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
        GameObject* o = create(name, parent);
        o->addComponent<RectTransform>([&](RectTransform& r) {
            r.setAnchoredPosition(position);
            r.setSizeDelta(size);
        });
        return o;
    }
    UiSystem* ui = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(UiLayoutReport, ListsWhatShowsWithItsScreenRectangleAndParent) {
    GameObject* holder = element("Pause", canvas, {0, 0}, {400, 300});   // draws nothing itself
    GameObject* box = element("Box", holder, {0, 0}, {200, 100});
    box->addComponent<UiImage>();
    GameObject* resume = element("Resume", box, {0, 20}, {100, 40});
    resume->addComponent<UiImage>();
    resume->addComponent<Button>();
    GameObject* label = element("Label", resume, {0, 0}, {100, 40});
    label->addComponent<Text>([](Text& t) { t.text = "Resume"; });
    // It has an image like its sibling, so being inactive is what keeps it off the list.
    element("Hidden", box, {0, -20}, {100, 40})->addComponent<UiImage>()->gameObject()->setActive(false);
    stepFrames(1);

    const SceneJson layout = uiLayoutJson(*ui);
    EXPECT_EQ(layout.at("screen"), SceneJson::parse("[1920.0, 1080.0]"));
    const SceneJson& elements = layout.at("elements");
    // Asserted, because the indexing below needs Box, Resume and Label to be there.
    ASSERT_EQ(elements.size(), 3u) << elements.dump(1);
    EXPECT_EQ(elements[0].at("path"), "HUD/Pause/Box");
    EXPECT_EQ(elements[0].at("parent"), "HUD/Pause");
    // Box is centred on the screen at (960, 540) and reaches 100 and 50 either way. Resume sits 20
    // higher at (960, 560) and reaches 50 and 20, which gives 910 to 1010 and 540 to 580.
    EXPECT_EQ(elements[0].at("rect"), SceneJson::parse("[860.0, 490.0, 1060.0, 590.0]"));
    EXPECT_EQ(elements[1].at("path"), "HUD/Pause/Box/Resume");
    EXPECT_EQ(elements[1].at("kinds"), SceneJson::parse(R"(["Image", "Button"])"));
    EXPECT_EQ(elements[1].at("rect"), SceneJson::parse("[910.0, 540.0, 1010.0, 580.0]"));
    EXPECT_EQ(elements[2].at("parent"), "HUD/Pause/Box/Resume");
    EXPECT_EQ(elements[2].at("text"), "Resume");
}

}  // namespace
