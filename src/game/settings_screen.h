#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/input/key_code.h"
#include "platform/math/color.h"

class Button;
class GameObject;

// The settings screen: a row of page tabs, the page of the current tab and
// Back. It opens over whatever opened it (the menu, the pause panel): the
// objects of `hideWhileOpen` are switched off while it shows and back on
// when it closes, so closing returns the player to where they were.
//
// Contract:
// - `pages[i]` belongs to `tabs[i]`; exactly one page is switched on while
//   the screen is open (the last one shown, the first at the first open),
//   and its tab shows currentTabColor, the others tabColor.
// - A back key (Escape, controller B or Start) closes the open screen; the
//   frame it does so, tookBackKeyThisFrame() tells others that read the same
//   keys (the pause) that the press is spent.
// - Works while the engine is paused (it opens from the pause panel).
class SettingsScreen : public Component {
public:
    DRONESIM_COMPONENT(SettingsScreen)

    // scene-settable fields
    Ref<GameObject> screen;
    std::vector<Ref<GameObject>> pages;
    std::vector<Ref<Button>> tabs;
    std::vector<Ref<GameObject>> hideWhileOpen;
    std::vector<KeyCode> backKeys{KeyCode::Escape, joystickButton(1), joystickButton(7)};
    Color tabColor{0.16f, 0.22f, 0.32f, 0.92f};
    Color currentTabColor{0.85f, 0.62f, 0.12f, 0.95f};

    // ---- operations (bound to buttons)
    void Open();
    void Close();
    // Shows page `index` (0-based) of the open screen; one out of range is logged and ignored.
    void ShowPage(int index);

    bool isOpen() const { return m_isOpen; }
    int currentPage() const { return m_page; }
    bool tookBackKeyThisFrame() const;

    void awake() override;
    void update() override;
    bool runsWhilePaused() const override { return true; }

private:
    void showCurrent();

    bool m_isOpen = false;
    int m_page = 0;
    std::int64_t m_backKeyFrame = -1;
};
