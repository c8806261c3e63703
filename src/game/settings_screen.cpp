/*
 * Shows one page of settings at a time over whatever was on screen, and colours the tabs to match.
 * Open and closed are held in one flag that makes repeated Open() and Close() calls harmless, and
 * the current page is remembered across them. Both Open() and ShowPage() go through showCurrent(),
 * which sets every page and tab from the page index.
 */
#include "game/settings_screen.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"
#include "platform/input/key_code_codec.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

const ComponentType& SettingsScreen::type() {
    using T = SettingsScreen;
    static const ComponentType t = ComponentType::define<T, Component>("SettingsScreen")
                                       .field("screen", &T::screen)
                                       .field("pages", &T::pages)
                                       .field("tabs", &T::tabs)
                                       .field("hideWhileOpen", &T::hideWhileOpen)
                                       .field("backKeys", &T::backKeys)
                                       .field("tabColor", &T::tabColor)
                                       .field("currentTabColor", &T::currentTabColor)
                                       .method("Open", &T::Open)
                                       .method("Close", &T::Close)
                                       .method("ShowPage", &T::ShowPage);
    return t;
}

void SettingsScreen::awake() {
    // The scene may have left it showing; it opens only when asked.
    if (GameObject* shown = screen.get()) shown->setActive(false);
}

void SettingsScreen::Open() {
    if (m_isOpen) return;
    m_isOpen = true;
    for (auto& hidden : hideWhileOpen)
        if (GameObject* o = hidden.get()) o->setActive(false);
    if (GameObject* shown = screen.get()) shown->setActive(true);
    showCurrent();
}

void SettingsScreen::Close() {
    // This guard matters to callers that close without asking, such as PauseMenu::Resume():
    // without it, the hidden objects would be switched on although the screen had never hidden
    // them.
    if (!m_isOpen) return;
    m_isOpen = false;
    if (GameObject* shown = screen.get()) shown->setActive(false);
    // No earlier state is remembered: an object that was already off before Open() is switched on
    // here too.
    for (auto& hidden : hideWhileOpen)
        if (GameObject* o = hidden.get()) o->setActive(true);
}

void SettingsScreen::ShowPage(int index) {
    // With 3 pages, 0 to 2 pass. The size is cast so that the comparison stays signed.
    if (index < 0 || index >= static_cast<int>(pages.size())) {
        log().warning("SettingsScreen: no page " + std::to_string(index) + " (it has " +
                          std::to_string(pages.size()) + ")",
                      gameObject());
        return;
    }
    // Kept even while closed, so the next Open() starts on this page.
    m_page = index;
    if (m_isOpen) showCurrent();
}

void SettingsScreen::showCurrent() {
    // Pages and tabs are walked separately, so lists of unequal length or with unset entries still
    // work.
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (GameObject* page = pages[i].get()) page->setActive(static_cast<int>(i) == m_page);
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (Button* tab = tabs[i].get())
            if (auto* graphic = tab->gameObject()->getComponent<Graphic>())
                graphic->color = static_cast<int>(i) == m_page ? currentTabColor : tabColor;
}

// Comparing frame numbers needs no reset: a press taken in frame 120 answers true for the rest of
// that frame and false in 121.
bool SettingsScreen::tookBackKeyThisFrame() const { return m_backKeyFrame == time().frameCount(); }

void SettingsScreen::update() {
    if (!m_isOpen) return;
    const Input* input = engine().service<Input>();
    if (!input) return;
    for (KeyCode key : backKeys)
        if (input->getKeyDown(key)) {
            // Marked here and not in Close(), so closing by a button does not claim a key press.
            m_backKeyFrame = time().frameCount();
            Close();
            return;
        }
}
