/*
 * Loads the shipped scene files into a headless engine, drives them with scripted keys, pointer
 * presses and direct button clicks, then checks which objects are active, whether the engine is
 * paused and which scene is loaded. PauseScreens supplies the services and lookups. FlightPause
 * repeats its tests for several key bindings in the flight scenes, while MenuSettings works in the
 * menu scene. A scripted key takes effect only once frames are stepped, and objects are looked up
 * by path at the moment of a check because a scene load replaces them.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/pause_menu.h"
#include "game/settings_screen.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics_world.h"
#include "platform/scenes/scene_file_catalog.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "registry/game_registry.h"
#include "support/headless_world.h"

// The pause panel and the settings screen as the shipped scenes wire them:
// which keys open and close what, and where Back returns the player.

namespace {

const std::filesystem::path kScenes = std::filesystem::path(DRONESIM_TESTS_DIR).parent_path() / "assets" / "scenes";

class PauseScreens : public HeadlessWorld {
protected:
    // The catalog has to be set before loadSceneNow, which finds the scene by name in it. A failed
    // ASSERT only leaves this function, but since the fixtures call it as the whole of SetUp,
    // GoogleTest then skips the test body.
    void load(const std::string& name) {
        engine().addService(std::make_unique<PhysicsWorld>());
        input = engine().addService(std::make_unique<Input>(engine().log()));
        script = input->addDevice(std::make_unique<ScriptedInput>());
        engine().addService(std::make_unique<NullAudio>());
        ui = engine().addService(std::make_unique<UiSystem>(engine()));
        auto catalog = SceneFileCatalog::open(kScenes, gameComponentRegistry());
        ASSERT_TRUE(catalog) << catalog.error();
        engine().setSceneCatalog(std::move(catalog).value());
        const Status status = engine().loadSceneNow(name);
        ASSERT_TRUE(status) << status.error();
        stepFrames(2);
    }
    // Presses `key` in the next frame and lets go in the one after.
    void tap(KeyCode key) {
        const auto frame = engine().time().frameCount();
        // The two events lie on successive frame numbers: at frame count 10 the key goes down for
        // frame 10 and up for frame 11. Both frames must be stepped here, or the release would
        // still be pending when the caller makes its checks.
        script->press(key, frame);
        script->release(key, frame + 1);
        stepFrames(2);
    }
    bool shows(const std::string& path) {
        // A path that finds no object counts as not shown. activeInHierarchy takes the parents
        // into account too, so a child of a hidden panel is not shown even when its own switch is
        // on.
        GameObject* o = scene().findByPath(path);
        return o && o->activeInHierarchy();
    }
    Button* button(const std::string& path) {
        GameObject* o = scene().findByPath(path);
        return o ? o->getComponent<Button>() : nullptr;
    }
    SettingsScreen* settingsOf(const std::string& path) {
        GameObject* o = scene().findByPath(path);
        return o ? o->getComponent<SettingsScreen>() : nullptr;
    }

    // The engine owns the services and the input service owns the scripted device; these are plain
    // pointers kept for the tests' use.
    Input* input = nullptr;
    ScriptedInput* script = nullptr;
    UiSystem* ui = nullptr;
};

// One binding to test: the scene to load, the key that pauses and the key that goes back. On the
// keyboard both are Escape, on a controller they are two different buttons.
struct PauseKeyCase {
    const char* name;
    const char* scene;
    KeyCode pause;
    KeyCode back;
};

class FlightPause : public PauseScreens, public ::testing::WithParamInterface<PauseKeyCase> {
protected:
    void SetUp() override { load(GetParam().scene); }
};

TEST_P(FlightPause, APauseKeyPausesAndAgainResumes) {
    ASSERT_FALSE(shows("HUD/Pause"));
    tap(GetParam().pause);
    EXPECT_TRUE(engine().isPaused());
    EXPECT_TRUE(shows("HUD/Pause"));
    const auto* group = scene().findByPath("HUD/Pause")->getComponent<FocusGroup>();
    ASSERT_NE(group->focused(), nullptr);
    EXPECT_EQ(group->focused()->name(), "Resume") << "the first press of Return or A goes on flying";
    tap(GetParam().pause);
    EXPECT_FALSE(engine().isPaused());
    EXPECT_FALSE(shows("HUD/Pause"));
}

TEST_P(FlightPause, AFingerOrTheMouseOnThePauseButtonPausesAndOnResumeGoesOn) {
    auto press = [&](const std::string& path) {
        const auto corners = scene().findByPath(path)->getComponent<RectTransform>()->worldCorners();
        // Corners 0 and 2 are diagonally opposite, so their mean is the centre: (0, 0) and (100,
        // 40) give (50, 20). Pressing by position rather than calling click() lets the UI system
        // decide which element is on top.
        const Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        ui->pointerDown(0, at);
        ui->pointerUp(0, at);
        stepFrames(2);
    };
    press("HUD/PauseButton");
    EXPECT_TRUE(engine().isPaused());
    EXPECT_TRUE(shows("HUD/Pause"));
    press("HUD/PauseButton");   // under the panel's backdrop now: it takes the press
    EXPECT_TRUE(engine().isPaused());
    press("HUD/Pause/Box/Resume");
    EXPECT_FALSE(engine().isPaused());
}

TEST_P(FlightPause, TheBackKeyResumesAPausedFlight) {
    tap(GetParam().pause);
    tap(GetParam().back);
    EXPECT_FALSE(engine().isPaused());
    EXPECT_FALSE(shows("HUD/Pause"));
}

TEST_P(FlightPause, SettingsOpenOverThePausePanelAndBackReturnsToIt) {
    tap(GetParam().pause);
    // click() skips focus and pointer, so this test depends only on what the button is wired to.
    button("HUD/Pause/Box/Settings")->click();
    stepFrames(1);
    EXPECT_TRUE(shows("HUD/Settings/Screen"));
    EXPECT_FALSE(shows("HUD/Pause")) << "the screen replaces the panel it was opened from";
    tap(GetParam().back);
    EXPECT_FALSE(shows("HUD/Settings/Screen"));
    EXPECT_TRUE(shows("HUD/Pause"));
    EXPECT_TRUE(engine().isPaused()) << "closing the settings is not resuming the flight";
    // Escape is used for the controller cases too: the keyboard resumes a flight that was paused
    // with a controller button.
    tap(KeyCode::Escape);
    EXPECT_FALSE(engine().isPaused());
}

TEST_P(FlightPause, EscapeInTheSettingsClosesThemButKeepsThePause) {
    tap(GetParam().pause);
    button("HUD/Pause/Box/Settings")->click();
    tap(KeyCode::Escape);
    EXPECT_TRUE(shows("HUD/Pause"));
    EXPECT_TRUE(engine().isPaused());
}

TEST_P(FlightPause, RestartAndMenuLeaveThePause) {
    tap(GetParam().pause);
    button("HUD/Pause/Box/Restart")->click();
    // The button's scene load needs frames to happen. The name alone cannot tell a restart from no
    // restart, so the pause state and the hidden panel are checked as well.
    stepFrames(2);
    EXPECT_EQ(scene().name(), GetParam().scene);
    EXPECT_FALSE(engine().isPaused());
    EXPECT_FALSE(shows("HUD/Pause"));
    // Pausing again shows that the keys still work in the freshly loaded scene, and opens the
    // panel for its Menu button.
    tap(GetParam().pause);
    button("HUD/Pause/Box/Menu")->click();
    stepFrames(2);
    EXPECT_EQ(scene().name(), "menu");
    EXPECT_FALSE(engine().isPaused());
}

TEST_P(FlightPause, KeysPressTheFocusedButtonOfThePanel) {
    tap(GetParam().pause);
    // Focus starts on Resume, and two steps down reach Settings. Adding or reordering buttons in
    // the panel changes this count.
    tap(KeyCode::DownArrow);
    tap(KeyCode::DownArrow);
    tap(KeyCode::Return);   // Settings
    EXPECT_TRUE(shows("HUD/Settings/Screen"));
}

const PauseKeyCase kPauseKeys[] = {
    {"RaceOnTheKeyboard", "race", KeyCode::Escape, KeyCode::Escape},
    {"RaceOnAController", "race", joystickButton(7), joystickButton(1)},
    {"FreeFlightOnAController", "freeflight", joystickButton(7), joystickButton(1)},
};
INSTANTIATE_TEST_SUITE_P(Keys, FlightPause, ::testing::ValuesIn(kPauseKeys),
                         [](const auto& info) { return std::string(info.param.name); });

class MenuSettings : public PauseScreens {
protected:
    void SetUp() override { load("menu"); }
};

TEST_F(MenuSettings, TheMenuOpensTheSettingsAndBackReturnsToTheMenu) {
    // The pointer stays usable throughout this test because no other scene is loaded in it.
    SettingsScreen* settings = settingsOf("Menu/Settings");
    ASSERT_NE(settings, nullptr);
    button("Menu/Buttons/Settings")->click();
    stepFrames(1);
    EXPECT_TRUE(settings->isOpen());
    EXPECT_FALSE(shows("Menu/Buttons"));
    EXPECT_FALSE(shows("Menu/SkyPicker"));
    button("Menu/Settings/Screen/Back")->click();
    stepFrames(1);
    EXPECT_FALSE(settings->isOpen());
    EXPECT_TRUE(shows("Menu/Buttons"));
    EXPECT_TRUE(shows("Menu/SkyPicker"));
    EXPECT_EQ(scene().name(), "menu");
}

TEST_F(MenuSettings, WithoutPagesTheScreenSaysSoAndReturnStartsNoRace) {
    button("Menu/Buttons/Settings")->click();
    stepFrames(1);
    // The shipped pages, whichever there are, or the line that says there are none.
    const bool hasPages = !settingsOf("Menu/Settings")->pages.empty();
    EXPECT_EQ(shows("Menu/Settings/Screen/Empty"), !hasPages);
    EXPECT_EQ(shows("Menu/Settings/Screen/Page 0"), hasPages);
    // With the menu itself in front, this key starts the race, so a scene that is still the menu
    // proves the focus moved to the settings screen.
    tap(KeyCode::Return);
    EXPECT_EQ(scene().name(), "menu") << "Return presses the screen's focused control, not Race behind it";
}

TEST_F(MenuSettings, TheHelpKeyCannotBringTheMenuBackBehindTheSettings) {
    button("Menu/Buttons/Settings")->click();
    stepFrames(1);
    tap(KeyCode::H);
    EXPECT_FALSE(shows("Menu/Buttons"));
    EXPECT_FALSE(shows("Menu/Help"));
    button("Menu/Settings/Screen/Back")->click();
    stepFrames(1);
    tap(KeyCode::H);
    EXPECT_TRUE(shows("Menu/Help")) << "back in the menu, H shows the help again";
}

TEST_F(MenuSettings, TheKeysReachTheSkyPickerBesideTheButtons) {
    // The group sits on the buttons' object, yet its focus can move to a control whose parent is
    // the sky picker.
    const auto* group = scene().findByPath("Menu/Buttons")->getComponent<FocusGroup>();
    tap(KeyCode::RightArrow);
    ASSERT_NE(group->focused(), nullptr);
    EXPECT_EQ(group->focused()->gameObject()->parent()->name(), "SkyPicker");
}

TEST_F(MenuSettings, ReturnOnTheMenuStartsTheRace) {
    tap(KeyCode::Return);
    stepFrames(1);
    EXPECT_EQ(scene().name(), "race");
}

}  // namespace
