/*
 * Drives the developer keys with scripted key presses and touches, steps the engine by whole
 * frames, then reads the effects back from the clock, message label, log, played sounds and saved
 * images. One fixture builds the shared scene: a click sound, a message panel, a small renderer
 * and a scene catalog that records loads. The tools are created last, inside each test, because
 * waking already acts on their settings. Later tests call the screenshot naming and pictures
 * folder functions directly, without a scene. Environment variables are changed through a scope
 * object, so one test's settings don't reach the next.
 */
#include <cstdlib>
#include <functional>
#include <map>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/core/file_system.h"
#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/null_renderer.h"
#include "platform/ui/text.h"
#include "scene/debug_tools.h"
#include "scene/display_msg.h"
#include "scene/pictures_folder.h"
#include "scene/screenshot_name.h"
#include "scene/snd_player.h"
#include "scene_world.h"

namespace fs = std::filesystem;

namespace {

// Sets environment variables for one scope and puts the old values back.
class EnvironmentScope {
public:
    // An empty value removes the variable instead of setting it to an empty string. The old value
    // is saved on the first call for a name; saving it again on a second call would record the
    // test's own value as the one to restore.
    void set(const char* name, const std::optional<std::string>& value) {
        if (!m_saved.contains(name)) {
            const char* old = std::getenv(name);
            // getenv returns null for a variable that isn't set, and that is kept as nullopt so
            // the destructor unsets it again. The text is copied because a later setenv may
            // invalidate the pointer.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentScope() {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    // Maps a variable to its value before the first set(); nullopt means it didn't exist then.
    std::map<std::string, std::optional<std::string>> m_saved;
};

// A scene list of "Menu" and "Race", a click sound, one message panel and
// a small pretended screen.
class DeveloperKeys : public SceneWorld {
protected:
    // The catalog gets the address of loads, through which the tests see what was loaded. The
    // pictures folder is redirected here, before a test can take a screenshot, so that no image
    // lands in the user's own folder.
    DeveloperKeys() {
        engine().setSceneCatalog(std::make_unique<ListCatalog>(std::vector<std::string>{"Menu", "Race"}, &loads));
        // The engine owns the renderer and the fixture keeps a plain pointer. The width of 64 is
        // the base for the image widths expected in the screenshot cases.
        renderer = engine().addService(std::make_unique<NullRenderer>(64, 36));
        pictures = documentsDir().parent_path() / "pictures";
        environment.set("DRONESIM_PICTURES_DIR", pictures.string());
        GameObject* sounds = create("Sounds");
        // A clip starting on its own would spoil the exact lists that tests compare with
        // soundsPlayed().
        sounds->addComponent<AudioSource>([](AudioSource& s) { s.setPlayOnAwake(false); });
        sounds->addComponent<SndPlayer>([&](SndPlayer& p) {
            // Slot 0 is left null and the click sits in slot 1, so the position in this list
            // matters as well as the clip.
            p.sounds = {nullptr, audio->clips().find("ui_click")};
        });
        Text* label = create("Label")->addComponent<Text>();
        panel = create("Panel")->addComponent<DisplayMsg>([&](DisplayMsg& d) { d.msgTxt = label; });
    }
    // The tune callback runs before the component wakes, which is why a test can set
    // awakeFrameRate there and find it applied without stepping a frame.
    DebugTools* makeTools(const std::function<void(DebugTools&)>& tune = {}) {
        return create("Debug")->addComponent<DebugTools>([&](DebugTools& d) {
            // Calling an empty std::function throws, so the default argument has to be skipped.
            if (tune) tune(d);
        });
    }
    const std::string& message() const { return panel->msgTxt->text; }
    bool logs(const std::string& text) { return logged().contains(LogLevel::Info, text); }

    EnvironmentScope environment;
    std::vector<std::string> loads;
    NullRenderer* renderer = nullptr;
    fs::path pictures;
    DisplayMsg* panel = nullptr;
};

// No frame is stepped, so both effects must come from waking. The tagged camera is created before
// the tools so that it is there to be found.
TEST_F(DeveloperKeys, WakingSetsTheFrameRateAndTheMainCameraSortMode) {
    GameObject* cameraObject = create("Camera");
    cameraObject->setTag("MainCamera");
    Camera* camera = cameraObject->addComponent<Camera>();
    makeTools([](DebugTools& d) { d.awakeFrameRate = 30; });
    EXPECT_EQ(engine().time().targetFrameRate(), 30);
    EXPECT_EQ(camera->transparencySortMode, TransparencySortMode::Orthographic);
}

// The rate set on waking and the rate expected after one press of the keys; -1 is the platform's
// default rate.
struct RateCase {
    int from;
    int to;
};
// GoogleTest picks this up by name and prints "60 to 120" for a failing case instead of raw bytes.
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.from << " to " << c.to; }

class FrameRateCycle : public DeveloperKeys, public ::testing::WithParamInterface<RateCase> {};

// Delete stays held while M is tapped, so both are seen in the same frame. The message and the log
// line must carry the same text, for example "FPS = -1" after stepping on from 120.
TEST_P(FrameRateCycle, DeleteAndMStepTheRateClickAndShowItForFiveSeconds) {
    makeTools([](DebugTools& d) { d.awakeFrameRate = GetParam().from; });
    hold(KeyCode::Delete);
    tap(KeyCode::M);
    stepFrames(1);

    const std::string text = "FPS = " + std::to_string(GetParam().to);
    EXPECT_EQ(engine().time().targetFrameRate(), GetParam().to);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"ui_click"});
    EXPECT_EQ(message(), text);
    EXPECT_TRUE(logs(text));
    // Just past the five seconds, so the timed message has been cleared.
    stepFor(5.1);
    EXPECT_EQ(message(), "");
}

// The first five cases close the loop 60, 120, -1, 15, 30 and back to 60. A rate outside it, such
// as 45, stays as it is, yet the click and the message still come.
INSTANTIATE_TEST_SUITE_P(DebugTools, FrameRateCycle,
                         ::testing::Values(RateCase{60, 120}, RateCase{120, -1}, RateCase{-1, 15}, RateCase{15, 30},
                                           RateCase{30, 60}, RateCase{45, 45}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // minus sign of -1 can't appear in one.
                             const int from = info.param.from;
                             return from < 0 ? std::string("PlatformDefault") : "From" + std::to_string(from);
                         });

// The rate of 60 is what untuned tools leave in place; a step of the cycle would have made it 120.
TEST_F(DeveloperKeys, MWithoutDeleteChangesNothing) {
    makeTools();
    tap(KeyCode::M);
    stepFrames(1);
    EXPECT_EQ(engine().time().targetFrameRate(), 60);
    EXPECT_TRUE(soundsPlayed().empty());
}

TEST_F(DeveloperKeys, DeleteAndNShowTheCurrentFrameRateUntilReplaced) {
    makeTools();
    hold(KeyCode::Delete);
    tap(KeyCode::N);
    stepFrames(1);
    EXPECT_EQ(message(), "Current FPS = 60");
    EXPECT_TRUE(logs("Current FPS = 60"));
    // Twice the five seconds after which the rate change message goes away, to show that this one
    // has no timer.
    stepFor(10);
    EXPECT_EQ(message(), "Current FPS = 60");
}

TEST_F(DeveloperKeys, TheKeysServeOverThePausePanelToo) {
    makeTools();
    // One paused frame goes by first, so the keys are read while the game already stands still.
    engine().setPaused(true);
    stepFrames(1);
    hold(KeyCode::Delete);
    tap(KeyCode::N);
    stepFrames(1);
    EXPECT_EQ(message(), "Current FPS = 60") << "the real frame, not the paused game's none";
    tap(KeyCode::F1);
    stepFrames(1);
    EXPECT_TRUE(engine().isQuitRequested());
}

// One input and its expected outcome: whether the engine is asked to quit and how many times the
// first scene is loaded. KeyCode::None stands for no key press.
struct RestartCase {
    const char* name;
    bool isActive;
    bool restart5Touchs;
    int touches;
    KeyCode key;
    bool quits;
    int loads;
};
void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class RestartKeys : public DeveloperKeys, public ::testing::WithParamInterface<RestartCase> {};

// Touches and key are both queued before the single frame, so the tools see them together.
// Quitting is only a request on the engine, which lets the test process carry on and check it.
TEST_P(RestartKeys, QuitAndRestartGoThroughTheEngine) {
    const RestartCase& c = GetParam();
    makeTools([&](DebugTools& d) {
        d.isActive = c.isActive;
        d.restart5Touchs = c.restart5Touchs;
    });
    // Builds a JSON list with one entry per finger, all starting on frame 0 at the same point and
    // told apart by id. Zero touches give "[]", two give entries with ids 0 and 1 separated by a
    // comma.
    std::string touches = "[";
    for (int i = 0; i < c.touches; ++i)
        touches += (i ? ", " : "") + std::string("{\"frame\": 0, \"touch\": {\"id\": ") + std::to_string(i) +
                   ", \"phase\": \"began\", \"x\": 10, \"y\": 10}}";
    addTouches(touches + "]");
    if (c.key != KeyCode::None) tap(c.key);
    stepFrames(1);

    EXPECT_EQ(engine().isQuitRequested(), c.quits);
    // The expected list is "Menu" repeated c.loads times, so 0 means an empty list and a second
    // load in the same frame would fail.
    EXPECT_EQ(loads, std::vector<std::string>(static_cast<std::size_t>(c.loads), "Menu"));
}

// Four and five touches test both sides of the limit, and five without the switch do nothing. The
// inactive case combines five touches with F1, so one run shows that neither a quit nor a restart
// gets through.
INSTANTIATE_TEST_SUITE_P(
    DebugTools, RestartKeys,
    ::testing::Values(RestartCase{"F1Quits", true, false, 0, KeyCode::F1, true, 0},
                      RestartCase{"F7LoadsTheFirstScene", true, false, 0, KeyCode::F7, false, 1},
                      RestartCase{"FiveTouchesRestart", true, true, 5, KeyCode::None, false, 1},
                      RestartCase{"FourTouchesDoNot", true, true, 4, KeyCode::None, false, 0},
                      RestartCase{"TouchesNeedTheSwitch", true, false, 5, KeyCode::None, false, 0},
                      RestartCase{"InactiveToolsIgnoreKeys", false, true, 5, KeyCode::F1, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeveloperKeys, InactiveToolsDisableThemselves) {
    DebugTools* tools = makeTools([](DebugTools& d) { d.isActive = false; });
    stepFrames(1);
    EXPECT_FALSE(tools->enabled());
}

// The first half shows that Tab leaves the cursor alone by default; the second switches the option
// on and taps twice to go there and back.
TEST_F(DeveloperKeys, TabLocksAndFreesTheCursorOnlyWhenSwitchedOn) {
    makeTools();
    tap(KeyCode::Tab);
    stepFrames(2);
    EXPECT_EQ(input->lockState(), CursorLockMode::None);

    // Starts the second half from a reset scene, so that the tools with the option off don't
    // answer the same key.
    engine().resetScene();
    makeTools([](DebugTools& d) { d.useTabCursor = true; });
    tap(KeyCode::Tab);
    stepFrames(2);
    EXPECT_EQ(input->lockState(), CursorLockMode::Locked);
    EXPECT_FALSE(input->cursorVisible());
    EXPECT_TRUE(logs("Cursor = Locked"));

    tap(KeyCode::Tab);
    stepFrames(1);
    EXPECT_EQ(input->lockState(), CursorLockMode::None);
    EXPECT_TRUE(input->cursorVisible());
    EXPECT_TRUE(logs("Cursor = None"));
}

// superSize multiplies the screen width of 64, and width is the result expected in the saved file.
struct ShotCase {
    int superSize;
    int width;
};
void PrintTo(const ShotCase& c, std::ostream* os) { *os << "superSize " << c.superSize; }

class ScreenshotKey : public DeveloperKeys, public ::testing::WithParamInterface<ShotCase> {};

// The fixed clock starts at 2026-01-01 00:00:00.000 (12 on the 12-hour
// clock); the first frame ends 16 ms in.
TEST_P(ScreenshotKey, DeleteAndReturnWriteAScaledShotIntoThePicturesFolder) {
    makeTools([](DebugTools& d) { d.superSize = GetParam().superSize; });
    hold(KeyCode::Delete);
    tap(KeyCode::Return);
    stepFrames(1);

    // The name is built from the date, the time on a 12-hour clock and the milliseconds: 20260101,
    // 120000 and 016.
    const fs::path shot = pictures / "Screenshot_20260101-120000-016.png";
    // An ASSERT, because reading the image makes no sense when the file is missing.
    ASSERT_TRUE(fileExists(shot)) << shot;
    Result<Image> image = readPng(shot);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image.value().width, GetParam().width);
    // The logged name isn't the file's name: it has an extra "1S" before the milliseconds, where 1
    // is the month.
    EXPECT_TRUE(logs("Screenshot_20260101-120000-1S-016.png"));
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"ui_click"});
}

// A factor of 2 gives 64 * 2 = 128, while 0 gives a shot of plain screen width rather than an
// empty image.
INSTANTIATE_TEST_SUITE_P(DebugTools, ScreenshotKey, ::testing::Values(ShotCase{2, 128}, ShotCase{0, 64}),
                         [](const auto& info) { return "SuperSize" + std::to_string(info.param.superSize); });

// The time is listed as year, month, day, hour, minute, second and millisecond. The file name and
// the logged name are expected separately because they differ.
struct NameCase {
    const char* name;
    LocalDateTime time;
    const char* file;
    const char* logLine;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class ScreenshotNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ScreenshotNames, FollowTheTwelveHourPatterns) {
    EXPECT_EQ(screenshotFileName(GetParam().time), GetParam().file);
    EXPECT_EQ(screenshotLogName(GetParam().time), GetParam().logLine);
}

// Hours 0 and 12 both become 12, and 13 becomes 01. Date, time and milliseconds are padded with
// zeros, but the month in the log name isn't: January gives "1S" and October "10S".
INSTANTIATE_TEST_SUITE_P(
    DebugTools, ScreenshotNames,
    ::testing::Values(NameCase{"Midnight", {2026, 1, 5, 0, 7, 9, 3}, "Screenshot_20260105-120709-003.png",
                               "Screenshot_20260105-120709-1S-003.png"},
                      NameCase{"Noon", {2026, 6, 30, 12, 0, 0, 0}, "Screenshot_20260630-120000-000.png",
                               "Screenshot_20260630-120000-6S-000.png"},
                      NameCase{"Afternoon", {2026, 10, 31, 13, 59, 58, 999}, "Screenshot_20261031-015958-999.png",
                               "Screenshot_20261031-015958-10S-999.png"}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ pictures folder

struct FolderCase {
    const char* name;
    std::optional<std::string> own;        // DRONESIM_PICTURES_DIR
    std::optional<std::string> xdg;        // XDG_PICTURES_DIR
    std::optional<std::string> userDirs;   // the line in user-dirs.dirs
    std::string expected;                  // "~" stands for the home folder
};
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class PicturesFolder : public ::testing::TestWithParam<FolderCase> {};

// All four variables are set or cleared before picturesFolder() is called, so settings of the
// machine running the tests can't change the answer. The cases run in one process with different
// results, so the function has to look at the environment anew on each call.
TEST_P(PicturesFolder, ComesFromTheOverrideTheXdgSettingsOrTheHomeFolder) {
    const FolderCase& c = GetParam();
    TempFolder home;
    // Declared after home and therefore destroyed before it: HOME has its old value back before
    // the temporary folder object goes away.
    EnvironmentScope environment;
    environment.set("HOME", home.path().string());
    // Without this variable the settings file is looked up below .config in the home folder, where
    // the test writes it.
    environment.set("XDG_CONFIG_HOME", std::nullopt);
    environment.set("DRONESIM_PICTURES_DIR", c.own);
    environment.set("XDG_PICTURES_DIR", c.xdg);
    if (c.userDirs) {
        ASSERT_TRUE(createFolders(home.path() / ".config"));
        // The leading comment line checks that the reader passes over lines that aren't settings.
        ASSERT_TRUE(writeAllLines(home.path() / ".config" / "user-dirs.dirs",
                                  {"# written by xdg-user-dirs-update", *c.userDirs}));
    }
    std::string expected = c.expected;
    // rfind with position 0 tests for a prefix. "~/Pics" becomes the temporary home path followed
    // by "/Pics".
    if (expected.rfind("~", 0) == 0) expected = home.path().string() + expected.substr(1);
    EXPECT_EQ(picturesFolder(), fs::path(expected));
}

// "$HOME" is expanded both in the variable and in the settings file. A relative path such as
// "Pics" is dropped, and the answer falls back to Pictures in the home folder.
INSTANTIATE_TEST_SUITE_P(
    DebugTools, PicturesFolder,
    ::testing::Values(FolderCase{"OverrideWins", "/tmp/shots", "$HOME/Pics", std::nullopt, "/tmp/shots"},
                      FolderCase{"XdgVariable", std::nullopt, "$HOME/Pics", std::nullopt, "~/Pics"},
                      FolderCase{"RelativeXdgVariableIsIgnored", std::nullopt, "Pics", std::nullopt, "~/Pictures"},
                      FolderCase{"UserDirsFile", std::nullopt, std::nullopt, "XDG_PICTURES_DIR=\"$HOME/Bilder\"",
                                 "~/Bilder"},
                      FolderCase{"HomeFolderByDefault", std::nullopt, std::nullopt, std::nullopt, "~/Pictures"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
