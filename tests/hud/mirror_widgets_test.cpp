/*
 * Checks the two widgets that copy a value from one UI element to others: UpdateFill for slider
 * values and fill amounts, UpdateString for text. The parameterised tests turn the per-frame copy
 * off and call the update by hand, so a row shows which source was chosen. The MirrorWidgets tests
 * cover when a copy happens, on enable, each frame or on a direct call, and how often a missing
 * target is logged.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hud/update_fill.h"
#include "hud/update_string.h"
#include "platform/core/game_object.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "support/headless_world.h"

namespace {

// The sources hold 0.3 (slider) and 0.7 (fill) and the targets start at 0.5, so the expected
// number alone tells which source was copied, or that nothing was.
struct FillCase {
    const char* name;
    bool hasSlider;
    bool hasFill;
    float expected;
};

class FillSources : public HeadlessWorld, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillSources, FillAmountIsCopiedLast) {
    const FillCase& c = GetParam();
    auto* sourceSlider = create("Throttle")->addComponent<Slider>();
    sourceSlider->setValue(0.3f);
    auto* sourceFill = create("Battery")->addComponent<UiImage>();
    sourceFill->setFillAmount(0.7f);
    auto* targetSlider = create("Copy")->addComponent<Slider>();
    targetSlider->setValue(0.5f);
    auto* targetFill = create("Bar")->addComponent<UiImage>();
    targetFill->setFillAmount(0.5f);
    GameObject* gone = create("Gone");
    auto* goneSlider = gone->addComponent<Slider>();
    auto* mirror = create("Mirror")->addComponent<UpdateFill>([&](UpdateFill& u) {
        // Without this the frame stepped below would copy as well, and the result would not show
        // what the direct call does.
        u.copyEveryFrame = false;
        if (c.hasSlider) u.fromSlider = sourceSlider;
        if (c.hasFill) u.fromFill = sourceFill;
        // The slider that is about to go stands first, so the live one after it is reached only if
        // the copy passes over a destroyed target instead of stopping there.
        u.toSliders = {goneSlider, targetSlider};
        u.toFills = {targetFill};
    });
    // Destroyed after the mirror has been given its pointer, with a frame run before the copy, so
    // updateFill meets a target that has gone.
    gone->destroy();
    stepFrames(1);
    mirror->updateFill();
    EXPECT_FLOAT_EQ(targetSlider->value(), c.expected);
    EXPECT_FLOAT_EQ(targetFill->fillAmount(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(UpdateFill, FillSources,
                         ::testing::Values(FillCase{"BothSourcesTheFillWins", true, true, 0.7f},
                                           FillCase{"SliderOnly", true, false, 0.3f},
                                           FillCase{"FillOnly", false, true, 0.7f},
                                           FillCase{"NoSourceLeavesTargets", false, false, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

class MirrorWidgets : public HeadlessWorld {};

TEST_F(MirrorWidgets, FillCopiesEveryFrameOrOnlyWhenEnabled) {
    auto* source = create("Throttle")->addComponent<Slider>();
    auto* everyFrame = create("Live")->addComponent<UiImage>();
    auto* onEnableOnly = create("Snapshot")->addComponent<UiImage>();
    // Set before the mirrors are added: the snapshot mirror copies as it is enabled, so 0.25 has
    // to be in the slider by then.
    source->setValue(0.25f);
    create("LiveMirror")->addComponent<UpdateFill>([&](UpdateFill& u) {
        u.fromSlider = source;
        u.toFills = {everyFrame};
    });
    GameObject* snapshot = create("SnapshotMirror");
    snapshot->addComponent<UpdateFill>([&](UpdateFill& u) {
        u.copyOnEnable = true;
        u.copyEveryFrame = false;
        u.fromSlider = source;
        u.toFills = {onEnableOnly};
    });
    // No frame has been stepped yet, so this value can only come from the copy on enable.
    EXPECT_FLOAT_EQ(onEnableOnly->fillAmount(), 0.25f);
    source->setValue(0.75f);
    stepFrames(1);
    EXPECT_FLOAT_EQ(everyFrame->fillAmount(), 0.75f);
    // The slider is at 0.75 by now, but with the frame copy off the snapshot keeps what it took
    // when enabled.
    EXPECT_FLOAT_EQ(onEnableOnly->fillAmount(), 0.25f);
    // Switching the object off and on enables the component again, which takes a new copy without
    // a frame being stepped.
    snapshot->setActive(false);
    snapshot->setActive(true);
    EXPECT_FLOAT_EQ(onEnableOnly->fillAmount(), 0.75f);
}

// The source reads "120" and the target starts as "old", which no row expects, so an update that
// wrote nothing would fail every row.
struct StringCase {
    const char* name;
    bool useCustomString;
    const char* customString;
    bool hasSource;
    const char* expected;
};

class StringSources : public HeadlessWorld, public ::testing::WithParamInterface<StringCase> {};

TEST_P(StringSources, TargetShowsTheChosenText) {
    const StringCase& c = GetParam();
    auto* source = create("Speed")->addComponent<Text>([](Text& t) { t.text = "120"; });
    auto* target = create("Copy")->addComponent<Text>([](Text& t) { t.text = "old"; });
    // No target is given: the widget sits on the object that holds the Text and writes to that
    // one. The call is made straight on the returned component, before any frame runs.
    target->gameObject()->addComponent<UpdateString>([&](UpdateString& u) {
        u.copyEveryFrame = false;
        u.useCustomString = c.useCustomString;
        u.customString = c.customString;
        if (c.hasSource) u.fromString = source;
    })->updateString();
    EXPECT_EQ(target->text, c.expected);
}

// The flag is looked at before the source: with both given, the target shows GEAR and not 120.
INSTANTIATE_TEST_SUITE_P(UpdateString, StringSources,
                         ::testing::Values(StringCase{"SourceText", false, "", true, "120"},
                                           StringCase{"CustomWinsOverTheSource", true, "GEAR", true, "GEAR"},
                                           StringCase{"DefaultCustomClears", true, "", true, ""},
                                           StringCase{"NoSourceClears", false, "", false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MirrorWidgets, StringWithoutATargetLogsEachCallButTheFrameCopyOnce) {
    auto* mirror = create("Orphan")->addComponent<UpdateString>();
    // Five frames with the per-frame copy on leave one warning, not five; the two direct calls
    // below add one each, which makes three.
    stepFrames(5);
    const std::string message = "Orphan : null toString!";
    EXPECT_EQ(logged().texts(LogLevel::Warning), (std::vector<std::string>{message}));
    mirror->updateString();
    mirror->updateString();
    EXPECT_EQ(logged().texts(LogLevel::Warning).size(), 3u);
}

}  // namespace
