#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/input/key_code.h"

class GameObject;
class SettingsScreen;

// Pauses a flight: a pause key (Escape, controller Start) holds the whole
// game still through the engine's pause (physics, the lap clock, the
// recorder, playback, the ghost, routines, the game's sounds) and shows the
// pause panel; a pause key again, or a back key (controller B) while
// paused, or Resume, goes on from exactly where it stopped.
//
// Contract:
// - `panel` is shown from the frame that asks to pause until the one that
//   asks to resume; the engine holds still from the frame after the ask.
// - While the settings screen is open its back keys are its own: a press
//   it takes closes it and does not resume the flight.
// - Loading a scene (Restart, Menu) ends the pause.
class PauseMenu : public Component {
public:
    DRONESIM_COMPONENT(PauseMenu)

    // scene-settable fields
    Ref<GameObject> panel;
    Ref<SettingsScreen> settings;
    std::vector<KeyCode> pauseKeys{KeyCode::Escape, joystickButton(7)};
    std::vector<KeyCode> backKeys{joystickButton(1)};

    // ---- operations (bound to the panel's buttons)
    void Pause();
    void Resume();
    void TogglePause();
    // Loads the running scene again, from its start.
    void Restart();
    void OpenSettings();

    bool isPaused() const;

    void awake() override;
    void update() override;
    bool runsWhilePaused() const override { return true; }
};
