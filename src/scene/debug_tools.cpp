/*
 * Sets up the frame rate and the main camera's sorting on waking, then polls the developer keys
 * each frame and passes them on to the engine, the input service and the renderer. Results are
 * reported through the log, and the frame rate keys also write to every message panel of the
 * scene. isActive gates both stages, and without an input service the polling does nothing.
 */
#include "scene/debug_tools.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/file_system.h"
#include "platform/core/game_object.h"
#include "platform/core/number_format.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"
#include "platform/input/key_code_codec.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "scene/display_msg.h"
#include "scene/screenshot_name.h"
#include "scene/snd_player.h"

const ComponentType& DebugTools::type() {
    using T = DebugTools;
    static const ComponentType t = ComponentType::define<T, Component>("DebugTools")
                                       .field("isActive", &T::isActive)
                                       .field("useTabCursor", &T::useTabCursor)
                                       .field("restart5Touchs", &T::restart5Touchs)
                                       .field("awakeFrameRate", &T::awakeFrameRate)
                                       .field("superSize", &T::superSize);
    return t;
}

int DebugTools::nextFrameRate(int fps) {
    switch (fps) {
        case 60: return 120;
        case 120: return -1;
        case -1: return 15;
        case 15: return 30;
        case 30: return 60;
        // A rate outside the cycle maps to itself: while the target is 75, the M key keeps showing
        // 75 and never joins the cycle.
        default: return fps;
    }
}

void DebugTools::awake() {
    // Checked once, at waking: switching isActive on later does not apply the frame rate or the
    // sort mode.
    if (!isActive) return;
    engine().time().setTargetFrameRate(awakeFrameRate);
    if (Camera* main = Camera::main(scene())) main->transparencySortMode = TransparencySortMode::Orthographic;
}

void DebugTools::update() {
    if (!isActive) {
        // Once this has run, setting isActive again is not enough; the component must be enabled
        // too.
        setEnabled(false);
        return;
    }
    Input* input = engine().service<Input>();
    if (!input) return;

    if (input->getKeyDown(KeyCode::F1)) engine().quit();
    if (input->getKeyDown(KeyCode::F7)) engine().loadScene(0);
    if (restart5Touchs && input->touchCount() > 4) engine().loadScene(0);

    if (useTabCursor && input->getKeyDown(KeyCode::Tab)) {
        // Any state other than Locked counts as free, so the first press from there locks.
        // Visibility is changed along with the lock to keep the two in step.
        if (input->lockState() == CursorLockMode::Locked) {
            input->setLockState(CursorLockMode::None);
            input->setCursorVisible(true);
        } else {
            input->setLockState(CursorLockMode::Locked);
            input->setCursorVisible(false);
        }
        log().info("Cursor = " + std::string(cursorLockModeName(input->lockState())), gameObject());
    }

    // Delete is read as held and the second key as just pressed, so keeping both down acts once.
    const bool isDebugHeld = input->getKey(KeyCode::Delete);
    if (isDebugHeld && input->getKeyDown(KeyCode::M)) {
        Time& clock = engine().time();
        clock.setTargetFrameRate(nextFrameRate(clock.targetFrameRate()));
        SndPlayer::playClick();
        // Read back from the clock after the change; the platform default shows as "FPS = -1".
        const std::string text = "FPS = " + formatInt(clock.targetFrameRate());
        DisplayMsg::showAll(scene(), text, 5);
        log().info(text, gameObject());
    }
    if (isDebugHeld && input->getKeyDown(KeyCode::N)) {
        // From the last frame alone, not an average: 0.02 s gives 50. Unscaled time keeps slow
        // motion or a pause out of the figure.
        const std::string text = "Current FPS = " + formatFloat(1.0f / time().unscaledDeltaTime());
        DisplayMsg::showAll(scene(), text, 0);
        log().info(text, gameObject());
    }
    if (isDebugHeld && input->getKeyDown(KeyCode::Return)) takeScreenshot();
}

void DebugTools::takeScreenshot() {
    // Read once, so the file name and the log line carry the same moment.
    const LocalDateTime now = engine().localNow();
    // The name is made here from the clock alone, so it can never point
    // outside the pictures folder.
    const std::filesystem::path folder = engine().folders().pictures;
    if (Renderer* renderer = engine().service<Renderer>()) {
        // The folder must exist before the renderer is asked to write into it; if it cannot be
        // made, the request is not sent.
        if (Status made = createFolders(folder); !made) {
            log().warning("Screenshot not taken: " + made.error(), gameObject());
        } else if (Status asked = renderer->saveScreenshot(folder / screenshotFileName(now), std::max(1, superSize));
                   !asked) {
            log().warning("Screenshot not taken: " + asked.error(), gameObject());
        }
    } else {
        log().warning("Screenshot not taken: nothing renders in this run", gameObject());
    }
    log().info(screenshotLogName(now), gameObject());
    SndPlayer::playClick();
}
