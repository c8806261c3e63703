/*
 * Joins the pause keys and panel buttons to the engine's pause and the panel's visibility. The
 * component keeps no paused flag of its own: the engine's request is the one state, and the toggle
 * and the back keys both decide by it. Keys are read in update(), which gives way to the settings
 * screen first.
 */
#include "game/pause_menu.h"

#include "game/settings_screen.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"
#include "platform/input/key_code_codec.h"

const ComponentType& PauseMenu::type() {
    using T = PauseMenu;
    static const ComponentType t = ComponentType::define<T, Component>("PauseMenu")
                                       .field("panel", &T::panel)
                                       .field("settings", &T::settings)
                                       .field("pauseKeys", &T::pauseKeys)
                                       .field("backKeys", &T::backKeys)
                                       .method("Pause", &T::Pause)
                                       .method("Resume", &T::Resume)
                                       .method("TogglePause", &T::TogglePause)
                                       .method("Restart", &T::Restart)
                                       .method("OpenSettings", &T::OpenSettings);
    return t;
}

bool PauseMenu::isPaused() const { return engine().isPauseRequested(); }

void PauseMenu::awake() {
    if (GameObject* shown = panel.get()) shown->setActive(false);
}

void PauseMenu::Pause() {
    engine().setPaused(true);
    if (GameObject* shown = panel.get()) shown->setActive(true);
}

void PauseMenu::Resume() {
    // Closed before the panel is hidden: Close() switches the screen's hideWhileOpen objects back
    // on, and if the panel is among them it would otherwise reappear over the resumed flight.
    if (SettingsScreen* screen = settings.get()) screen->Close();
    engine().setPaused(false);
    if (GameObject* shown = panel.get()) shown->setActive(false);
}

void PauseMenu::TogglePause() {
    if (isPaused())
        Resume();
    else
        Pause();
}

void PauseMenu::Restart() { engine().reloadScene(); }

void PauseMenu::OpenSettings() {
    if (SettingsScreen* screen = settings.get()) screen->Open();
}

void PauseMenu::update() {
    // Both checks are needed because either update may run first. If this one does, the screen is
    // still open; if the screen's does, it has already closed, and only the frame mark stops the
    // same Escape from resuming the flight.
    if (const SettingsScreen* screen = settings.get(); screen && (screen->isOpen() || screen->tookBackKeyThisFrame()))
        return;
    const Input* input = engine().service<Input>();
    if (!input) return;
    auto pressed = [&](const std::vector<KeyCode>& keys) {
        for (KeyCode key : keys)
            if (input->getKeyDown(key)) return true;
        return false;
    };
    // One action a frame at most: a key in both lists toggles once, and a back key alone does
    // nothing while flying.
    if (pressed(pauseKeys))
        TogglePause();
    else if (isPaused() && pressed(backKeys))
        Resume();
}
