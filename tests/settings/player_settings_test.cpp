/*
 * Runs the shipped scenes headless and checks that player settings travel from the settings file
 * to the camera, flight model, audio, clock and sky, and back into the file. A test writes the
 * file, starts a scene, changes settings through PlayerSettings or a UI control, and reads the
 * result from the components concerned. The data folder outlives the engine within a test, so a
 * restart shows what was really stored. Every restart replaces the engine and its scene, so
 * pointers taken before it must not be used after it.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "cameras/camera_script.h"
#include "flight/drone_movement_script.h"
#include "platform/audio/audio_system.h"
#include "platform/core/settings_store.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/scenes/scene_file_catalog.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_image.h"
#include "registry/game_registry.h"
#include "scene/click.h"
#include "settings/player_settings.h"
#include "settings/setting_controls.h"
#include "support/headless_world.h"

namespace {

namespace fs = std::filesystem;

// Built from the tests' own folder, so the scenes are found whatever the working directory is.
const fs::path kScenes = fs::path(DRONESIM_TESTS_DIR).parent_path() / "assets" / "scenes";

// A shipped scene started with a given settings file, as the game starts it
// on the player's machine.
class SettingsInScene : public HeadlessWorld {
protected:
    // The file must be on disk before restart builds the engine; the temporary stream closes at
    // the end of its statement. With no text given, the data folder is left as it is.
    void start(const std::string& sceneName, const std::string& settingsJson = "") {
        if (!settingsJson.empty()) {
            fs::create_directories(dataDir());
            std::ofstream(dataDir() / "settings.json") << settingsJson;
        }
        restart(sceneName);
    }
    // A new engine on the same data folder: the next start of the game.
    void restart(const std::string& sceneName) {
        // The new engine starts without the audio service and scene catalog, so both are added
        // again before the scene loads.
        rebuildEngine();
        engine().addService(std::make_unique<NullAudio>());
        auto catalog = SceneFileCatalog::open(kScenes, gameComponentRegistry());
        ASSERT_TRUE(catalog) << catalog.error();
        engine().setSceneCatalog(std::move(catalog).value());
        const Status status = engine().loadSceneNow(sceneName);
        ASSERT_TRUE(status) << status.error();
        stepFrames(2);
    }

    // These accessors search the scene on each call, so they stay right after a restart. They
    // dereference without a check: the scene must hold the object asked for.
    PlayerSettings& settings() { return *scene().findObjectOfType<PlayerSettings>(); }
    CameraScript& followCamera() { return *scene().findObjectOfType<CameraScript>(); }
    Camera& view() { return *followCamera().gameObject()->getComponent<Camera>(); }
    DroneMovementScript& drone() { return *scene().find("Quadcopter")->getComponent<DroneMovementScript>(); }
    // The length of the camera's base offset with the wheel's share added on y and z. An offset of
    // (0, 3, -4) with no scroll gives 5.
    float chaseDistance() {
        CameraScript& c = followCamera();
        return (c.positionBehindDrone + Vector3{0, c.yScrollValue, c.zScrollValue}).length();
    }
};

TEST_F(SettingsInScene, WithoutStoredSettingsTheSceneKeepsItsOwnValuesAndStoresNothing) {
    start("race");
    EXPECT_FLOAT_EQ(view().fieldOfView, 70);
    // The uptilt appears here with its sign turned: -10 is an uptilt of 10 degrees, and a stored
    // 40 becomes -40.
    EXPECT_FLOAT_EQ(followCamera().rotationInsideDrone.x, -10);
    EXPECT_FLOAT_EQ(followCamera().zScrollValue, 0);
    EXPECT_TRUE(engine().settings().keys().empty());
    EXPECT_EQ(RenderSettings::find(scene())->skybox->name(), "Sky");
}

TEST_F(SettingsInScene, CameraSettingsApplyAtStart) {
    start("race", R"({"camera.fov": 110, "camera.uptilt": 40, "camera.chase_distance": 9})");
    EXPECT_FLOAT_EQ(view().fieldOfView, 110);
    EXPECT_FLOAT_EQ(followCamera().rotationInsideDrone.x, -40);
    EXPECT_NEAR(chaseDistance(), 9, 1e-4f);
}

TEST_F(SettingsInScene, ChangesApplyAtOnceAndHoldAtTheNextStart) {
    start("freeflight");
    settings().set("camera.fov", 95);
    settings().set("camera.chase_distance", 0.2f);   // below the range: the nearest allowed
    // No frame is stepped in between, so set itself must reach the camera.
    EXPECT_FLOAT_EQ(view().fieldOfView, 95);
    EXPECT_NEAR(chaseDistance(), 1, 1e-3f);
    // Another scene on purpose: the settings belong to the game, not to the scene they were
    // changed in.
    restart("race");
    EXPECT_FLOAT_EQ(view().fieldOfView, 95);
    EXPECT_NEAR(chaseDistance(), 1, 1e-3f);
}

TEST_F(SettingsInScene, TheMouseWheelsChaseDistanceIsKept) {
    start("race");
    followCamera().zScrollValue = 2;   // as ScrollMath leaves it after a few wheel steps
    // The scroll value was written straight into the camera script, past the settings; this frame
    // is when the new distance gets noticed and stored.
    stepFrames(1);
    const float zoomed = chaseDistance();
    EXPECT_NEAR(engine().settings().getFloat("camera.chase_distance"), zoomed, 1e-4f);
    restart("race");
    EXPECT_NEAR(chaseDistance(), zoomed, 1e-4f);
}

TEST_F(SettingsInScene, DamagedEntryUsesItsDefaultAndKeepsTheOthers) {
    // 400 is refused and the default 70 used, while the uptilt beside it still applies and the
    // entry that is no camera setting keeps its value.
    start("race", R"({"camera.fov": 400, "camera.uptilt": 30, "TRAVOLK": 33.5})");
    EXPECT_FLOAT_EQ(view().fieldOfView, 70);
    EXPECT_FLOAT_EQ(followCamera().rotationInsideDrone.x, -30);
    EXPECT_TRUE(logged().contains(LogLevel::Warning, (dataDir() / "settings.json").string() +
                                                         ": the setting 'camera.fov' is 400, outside 60 to 130;"
                                                         " it stays at 70 until it is set again"));
    EXPECT_FLOAT_EQ(engine().settings().getFloat("TRAVOLK"), 33.5f);

    // The next scene of the same run reads it again, without a second warning.
    ASSERT_TRUE(engine().loadSceneNow("freeflight"));
    stepFrames(1);
    EXPECT_FLOAT_EQ(view().fieldOfView, 70);
    EXPECT_EQ(logged().texts(LogLevel::Warning).size(), 1u);
}

// The rates of the selected profile reach the flight model's own tuning at
// once; the others wait in their profile for the profile keys.
TEST_F(SettingsInScene, RatesScaleTheProfileAndResetGivesTheShippedProfileBack) {
    start("race");
    const int selected = drone()._profileIndex;
    // A copy, because the settings rewrite the profiles in place and the shipped numbers are
    // needed for comparison afterwards.
    const Profile shipped = drone().profiles[static_cast<std::size_t>(selected)];
    // The keys are built from the selected profile's name, so the test holds whichever profile the
    // scene selects.
    const std::string name(rateProfileName(selected));
    settings().set("rates." + name + ".factor", 2);
    settings().set("rates." + name + ".expo", 0.5f);
    EXPECT_FLOAT_EQ(drone().maxRollForce, shipped.maxRollForce * 2);
    EXPECT_FLOAT_EQ(drone().maxPitchForce, shipped.maxPitchForce * 2);
    EXPECT_FLOAT_EQ(drone().maxRotateForce, shipped.maxRotateForce * 2);
    // The factor covers roll, pitch and yaw; throttle keeps its shipped force.
    EXPECT_FLOAT_EQ(drone().maxThrottleForce, shipped.maxThrottleForce);
    // Expo softens the middle of the stick but leaves its end alone, so at full stick only the
    // factor of 2 shows.
    EXPECT_LT(drone().inputRollThrottleCurve->evaluate(0.5f), shipped.inputRollThrottleCurve->evaluate(0.5f));
    EXPECT_FLOAT_EQ(settings().rateCurve(selected, 1), 2 * shipped.inputPitchThrottleCurve->evaluate(1));

    settings().ResetProfile(selected);
    // Exact equality, down to the same curve object: a reset puts the shipped profile back instead
    // of scaling the changed one down again.
    EXPECT_EQ(drone().maxRollForce, shipped.maxRollForce);
    EXPECT_EQ(drone().inputRollThrottleCurve, shipped.inputRollThrottleCurve);
    EXPECT_FALSE(engine().settings().hasKey("rates." + name + ".factor"));

    // The remainder wraps round, so the last profile's neighbour is profile 0.
    const int other = (selected + 1) % kRateProfileCount;
    const Profile otherShipped = drone().profiles[static_cast<std::size_t>(other)];
    settings().set(std::string(rateFactorKey(other)), 0.5f);
    EXPECT_EQ(drone().maxRollForce, shipped.maxRollForce);
    EXPECT_FLOAT_EQ(drone().profiles[static_cast<std::size_t>(other)].maxRollForce, otherShipped.maxRollForce * 0.5f);
}

TEST_F(SettingsInScene, SoundAndVideoReachTheAudioAndTheClock) {
    start("race", R"({"sound.volume": 0.4, "sound.mute": 1, "video.vsync": 0, "video.fps_cap": 144,
                      "video.fullscreen": 1})");
    const AudioSystem* audio = engine().service<AudioSystem>();
    // Mute leaves the volume at 0.4 and only brings the gain to 0, so the volume is still there
    // when sound is switched on again.
    EXPECT_FLOAT_EQ(audio->masterVolume(), 0.4f);
    EXPECT_FLOAT_EQ(audio->masterGain(), 0);
    EXPECT_EQ(engine().time().vSyncCount(), 0);
    EXPECT_EQ(engine().time().targetFrameRate(), 144);
    // Headless, the full-screen switch has no window to change; it stays stored.
    EXPECT_EQ(engine().settings().getInt("video.fullscreen"), 1);
    // A cap of 0 stands for no cap; any target of zero or less is accepted for that.
    settings().set("video.fps_cap", 0);
    EXPECT_LE(engine().time().targetFrameRate(), 0);
}

// The menu's picker stores the sky; the flights show it with the light and
// ground it goes with, so night is a dark field under a dim sun.
TEST_F(SettingsInScene, TheMenusSkyIsTheFlightsSkyWithItsLightAndGround) {
    start("menu");
    settings().SetSky(4);
    EXPECT_EQ(engine().settings().getInt("sky.index"), 4);
    for (const char* flight : {"race", "freeflight"}) {
        SCOPED_TRACE(flight);
        // A fresh engine on the same folder, so the sky can only come from the stored index.
        restart(flight);
        const RenderSettings* look = RenderSettings::find(scene());
        EXPECT_EQ(look->skybox->name(), "Sky Night");
        // The limit is on the sum of three channels, so they average below 0.1.
        EXPECT_LT(look->ambientSkyColor.r + look->ambientSkyColor.g + look->ambientSkyColor.b, 0.3f);
        EXPECT_LT(scene().find("Sun")->getComponent<Light>()->intensity, 0.2f);
        const Color ground = scene().find("Ground")->getComponent<MeshRenderer>()->sharedMaterial()->getColor("_Color");
        EXPECT_LT(ground.r + ground.g + ground.b, 0.3f);
    }
    // Back on the menu, the picker lights the stored sky, not the first.
    restart("menu");
    const Click* picker = scene().findObjectOfType<Click>();
    // Stops the test here if the count is off, since the lines below index into the list.
    ASSERT_EQ(picker->images.size(), 10u);
    EXPECT_FLOAT_EQ(picker->images[4]->color.a, 1);
    EXPECT_FLOAT_EQ(picker->images[0]->color.a, 0.5f);
    EXPECT_EQ(RenderSettings::find(scene())->skybox->name(), "Sky Night");
}

// Picking the first sky must give back the look the scenes are built with,
// not a near copy: the day look is the scenes' own.
TEST_F(SettingsInScene, TheDaySkyIsTheScenesOwnLook) {
    for (const char* flight : {"race", "freeflight"}) {
        SCOPED_TRACE(flight);
        start(flight);
        // Values are copied out before SetSky, because a pointer to a live component would compare
        // the new look with itself.
        const RenderSettings built = *RenderSettings::find(scene());
        const Light sun = *scene().find("Sun")->getComponent<Light>();
        const Color grass = scene().find("Ground")->getComponent<MeshRenderer>()->sharedMaterial()->getColor("_Color");
        settings().SetSky(0);
        const RenderSettings* look = RenderSettings::find(scene());
        EXPECT_EQ(look->skybox->getColor("_TopColor"), built.skybox->getColor("_TopColor"));
        EXPECT_EQ(look->skybox->getColor("_HorizonColor"), built.skybox->getColor("_HorizonColor"));
        EXPECT_EQ(look->ambientSkyColor, built.ambientSkyColor);
        EXPECT_EQ(look->ambientGroundColor, built.ambientGroundColor);
        EXPECT_EQ(look->fogColor, built.fogColor);
        const Light* lit = scene().find("Sun")->getComponent<Light>();
        EXPECT_EQ(lit->color, sun.color);
        EXPECT_EQ(lit->intensity, sun.intensity);
        EXPECT_EQ(scene().find("Ground")->getComponent<MeshRenderer>()->sharedMaterial()->getColor("_Color"), grass);
        // SetSky has stored its choice. Left in place, the next scene would start with the day sky
        // already applied, and its own look would never be seen.
        fs::remove(dataDir() / "settings.json");
    }
}

// The page's controls show the stored value when they open, follow changes
// made elsewhere, and store and apply what the player sets.
TEST_F(SettingsInScene, PageControlsShowStoreAndApplyTheSetting) {
    start("race", R"({"camera.fov": 84, "sound.mute": 1})");
    GameObject* row = create("Fov Row");
    auto* slider = row->addComponent<Slider>();
    auto* shown = create("Fov Value")->addComponent<Text>();
    // The control is given its key, label and unit but no slider: it works on the Slider of its
    // own object, which is therefore added first.
    row->addComponent<SettingSlider>([&](SettingSlider& c) {
        c.key = "camera.fov";
        c.valueText = shown;
        c.unit = "°";
    });
    GameObject* mute = create("Mute");
    auto* muteText = create("Mute Label")->addComponent<Text>();
    auto* toggle = mute->addComponent<SettingToggle>([&](SettingToggle& c) {
        c.key = "sound.mute";
        c.valueText = muteText;
    });
    stepFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 84);
    // The ends come from the setting's range, not from the slider.
    EXPECT_FLOAT_EQ(slider->minValue, 60);
    EXPECT_FLOAT_EQ(slider->maxValue, 130);
    EXPECT_EQ(shown->text, "84°");
    EXPECT_EQ(muteText->text, "On");

    // A change by the player applies and is stored within the call; a change made elsewhere, as
    // further down, is checked after the next frame.
    slider->setValue(120);
    EXPECT_FLOAT_EQ(view().fieldOfView, 120);
    EXPECT_EQ(engine().settings().getFloat("camera.fov"), 120);
    EXPECT_EQ(shown->text, "120°");

    settings().set("camera.fov", 65);
    stepFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 65);
    EXPECT_EQ(shown->text, "65°");

    toggle->Toggle();
    stepFrames(1);
    EXPECT_EQ(engine().settings().getInt("sound.mute"), 0);
    // No volume is stored, so unmuting gives the default gain of 1.
    EXPECT_FLOAT_EQ(engine().service<AudioSystem>()->masterGain(), 1);
    EXPECT_EQ(muteText->text, "Off");
}

// One uptilt in degrees for the first-person view; the field of view is 90 in each case.
struct MarksCase {
    const char* name;
    float uptilt;
};

const MarksCase kMarksCases[] = {{"Level", 0}, {"TiltedUp", 30}, {"SteepUptilt", 55}};

class FirstPersonView : public SettingsInScene, public ::testing::WithParamInterface<MarksCase> {};

// The crosshair sits at the centre; the horizon line sits where the level
// world meets the view: below the centre by the uptilt, as the camera's
// field of view projects it. None of it shows in the chase view.
TEST_P(FirstPersonView, MarksShowTheCentreAndTheHorizonOnlyInFirstPerson) {
    // The number is written as 30.000000, which JSON accepts. A field of view of 90 makes the half
    // angle 45, whose tangent is 1, so half the screen height spans 45 degrees.
    start("race", "{\"camera.uptilt\": " + std::to_string(GetParam().uptilt) + ", \"camera.fov\": 90}");
    // Added after start, as the engine built there would not have it. The screen size puts the
    // centre at 960, 540.
    auto* ui = engine().addService(std::make_unique<UiSystem>(engine()));
    ui->setScreenSize({1920, 1080});
    const GameObject* marks = scene().findByPath("First Person Marks/Marks");
    ASSERT_NE(marks, nullptr);
    stepFrames(1);
    EXPECT_TRUE(ui->buildDrawList().itemsOf(*marks).empty());

    followCamera().FPS = true;
    stepFrames(3);
    const auto items = ui->buildDrawList().itemsOf(*marks);
    ASSERT_EQ(items.size(), 1u);
    const auto vertices = ui->drawList().verticesOf(*items[0]);
    // Three quads of two triangles, six vertices each: the strokes begin at 0 and 6, the horizon
    // at 12.
    ASSERT_EQ(vertices.size(), 18u) << "two crosshair strokes and the horizon";
    // The mean of one quad's six vertices. The two corners on the shared diagonal count twice, but
    // they lie opposite each other, so the mean is still the centre.
    auto middle = [&](std::size_t first) {
        Vector2 sum{0, 0};
        for (std::size_t i = first; i < first + 6; ++i)
            sum = {sum.x + vertices[i].position.x, sum.y + vertices[i].position.y};
        return Vector2{sum.x / 6, sum.y / 6};
    };
    EXPECT_NEAR(middle(0).x, 960, 0.5f);
    EXPECT_NEAR(middle(0).y, 540, 0.5f);
    // The camera looks up by the uptilt over the drone's own pitch (nose down positive).
    float dronePitch = drone().gameObject()->transform().eulerAngles().x;
    // Euler angles run up to 360, so a slight nose-up pitch reads as 350 and has to become -10.
    if (dronePitch > 180) dronePitch -= 360;
    const float pitchUp = GetParam().uptilt - dronePitch;
    // With a level drone and an uptilt of 30, tan 30 is 0.577, so the line lies 312 pixels below
    // the centre, at y 228. An uptilt of 55 gives about -231: past the screen's lower edge, yet
    // still expected in the draw list.
    const float below = std::tan(pitchUp * Mathf::kDeg2Rad) / std::tan(45 * Mathf::kDeg2Rad) * 540;
    EXPECT_NEAR(middle(12).y, 540 - below, 3);
    EXPECT_NEAR(middle(12).x, 960, 3);
}

INSTANTIATE_TEST_SUITE_P(PlayerSettings, FirstPersonView, ::testing::ValuesIn(kMarksCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
