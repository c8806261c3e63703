#pragma once

// What game code may change of the display it runs on, without seeing the
// window's library: the window is one (engine().service<DisplayMode>()),
// a headless run has none.
class DisplayMode {
public:
    virtual bool isFullscreen() const = 0;
    // Full screen at the desktop's resolution, or back to the window.
    virtual void setFullscreen(bool isFullscreen) = 0;

protected:
    DisplayMode() = default;
    DisplayMode(const DisplayMode&) = default;
    DisplayMode& operator=(const DisplayMode&) = default;
    ~DisplayMode() = default;
};
