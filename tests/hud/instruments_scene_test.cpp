/*
 * Loads the instruments scene from the assets folder with the game's own component registry, then
 * moves sliders in it and checks what the gauges show. The fixture opens the catalog, loads the
 * scene and steps two frames before a test body runs. The parameterised test takes one row of
 * kSliders, sets that slider, steps a frame and hands the fixture to the row's check, which finds
 * its elements by scene path. Renaming an object in the scene file therefore means changing the
 * paths here too.
 */
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "hud/arrow_indicator.h"
#include "hud/circle_indicator.h"
#include "hud/compass_bar.h"
#include "hud/needle_indicator.h"
#include "hud/pointer_indicator.h"
#include "hud/roll_digit_indicator.h"
#include "platform/core/log.h"
#include "platform/scenes/scene_file_catalog.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "registry/game_registry.h"
#include "support/headless_world.h"

namespace {

// The shipped gallery, loaded as the game loads it.
class InstrumentsScene : public HeadlessWorld {
protected:
    void SetUp() override {
        auto catalog = SceneFileCatalog::open(
            std::filesystem::path(DRONESIM_TESTS_DIR).parent_path() / "assets" / "scenes", gameComponentRegistry());
        // A failed ASSERT leaves SetUp at once, so value() below is reached only with a catalog in
        // hand, and GoogleTest then skips the test body.
        ASSERT_TRUE(catalog) << catalog.error();
        engine().setSceneCatalog(std::move(catalog).value());
        const Status status = engine().loadSceneNow("instruments");
        ASSERT_TRUE(status) << status.error();
        stepFrames(2);
    }

public:
    // Public because the checks in kSliders are free lambdas that call it on the fixture from
    // outside.
    template <class T>
    T* at(const std::string& path) {
        GameObject* o = scene().find(path);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value; the failure is recorded with the path and null goes back to the caller.
        EXPECT_NE(o, nullptr) << path;
        return o ? o->getComponent<T>() : nullptr;
    }
};

TEST_F(InstrumentsScene, LoadsWithoutAWordInTheLog) {
    EXPECT_TRUE(logged().texts(LogLevel::Warning).empty());
    EXPECT_TRUE(logged().texts(LogLevel::Error).empty());
}

struct SliderCase {
    const char* name;
    const char* slider;
    float value;
    // What the slider's gauge shows afterwards.
    std::function<void(InstrumentsScene&, float)> expect;
};

class GallerySlider : public InstrumentsScene, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(GallerySlider, MovesItsGauge) {
    const SliderCase& c = GetParam();
    auto* slider = at<Slider>(c.slider);
    ASSERT_NE(slider, nullptr);
    slider->setValue(c.value);
    stepFrames(1);
    c.expect(*this, c.value);
}

const SliderCase kSliders[] = {
    {"Arrow", "Instruments/Arrow/Slider", -80,
     [](InstrumentsScene& s, float v) {
         // The arrow moves 1.15 units per unit of value, so -80 puts it at x = -92.
         EXPECT_NEAR(s.at<RectTransform>("Instruments/Arrow/Scale/Arrow")->localPosition().x, v * 1.15f, 1e-3f);
         EXPECT_EQ(s.at<Text>("Instruments/Arrow/Reading")->text, "-080");
     }},
    {"CircleX", "Instruments/Circle/Slider X", -0.5f,
     [](InstrumentsScene& s, float v) {
         EXPECT_NEAR(s.at<RectTransform>("Instruments/Circle/Face/Ball")->localPosition().x, v * 80, 1e-3f);
     }},
    {"CircleY", "Instruments/Circle/Slider Y", 1.5f,
     [](InstrumentsScene& s, float) {
         const Vector3 p = s.at<RectTransform>("Instruments/Circle/Face/Ball")->localPosition();
         // Unlimited, 1.5 * 80 would put the ball at 120; the length is checked instead of y, so
         // the limit is on the distance from the centre.
         EXPECT_NEAR(Vector2(p.x, p.y).length(), 80, 1e-3f);   // held on the circle
     }},
    {"Compass", "Instruments/Compass/Slider", 10,
     [](InstrumentsScene& s, float v) {
         // For heading 10 the left edge of the tape is (10 - 45) / 360, about -0.097: the offset
         // may go below zero and is not wrapped.
         EXPECT_NEAR(s.at<RawImage>("Instruments/Compass/Tape")->uvRect.x, (v - 45) / 360, 1e-5f);
         EXPECT_EQ(s.at<Text>("Instruments/Compass/Heading")->text, "010");
     }},
    {"Needle", "Instruments/Needle/Slider", 50,
     [](InstrumentsScene& s, float) {
         EXPECT_FLOAT_EQ(s.at<NeedleIndicator>("Instruments/Needle/Face/Needle")->currentAngle, -45);
     }},
    {"PointerChain", "Instruments/Pointer/Slider", 5,
     [](InstrumentsScene& s, float) {
         // Angles are not wrapped to one turn: 5 gives five full turns on the long hand and a
         // tenth of that, half a turn, on the short one.
         EXPECT_FLOAT_EQ(s.at<PointerIndicator>("Instruments/Pointer/Face/Long")->currentAngle, -1800);
         EXPECT_FLOAT_EQ(s.at<PointerIndicator>("Instruments/Pointer/Face/Short")->currentAngle, -180);
     }},
    {"Odometer", "Instruments/Digits/Slider", 109.5f,
     [](InstrumentsScene& s, float) {
         // Each strip holds ten digits, so one digit is 0.1 of its height. At 109.5 the units
         // stand at 9.5 (0.95), the tens are carried half a digit along from 0 (0.05), and the
         // hundreds rest on 1 (0.1).
         EXPECT_NEAR(s.at<RawImage>("Instruments/Digits/Counter/Units")->uvRect.y, 0.95f, 1e-4f);
         EXPECT_NEAR(s.at<RawImage>("Instruments/Digits/Counter/Tens")->uvRect.y, 0.05f, 1e-4f);
         EXPECT_NEAR(s.at<RawImage>("Instruments/Digits/Counter/Hundreds")->uvRect.y, 0.1f, 1e-4f);
     }},
};
INSTANTIATE_TEST_SUITE_P(Each, GallerySlider, ::testing::ValuesIn(kSliders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
