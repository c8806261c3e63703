#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/result.h"
#include "platform/render/display_mode.h"

union SDL_Event;
struct SDL_Window;

struct WindowOptions {
    std::string title = "dronesim";
    int width = 1280;    // points (pixels on a normal screen)
    int height = 720;
    bool isFullscreen = false;   // the desktop's resolution, no mode change
    bool isResizable = true;
    // Never shown (tests); it still renders and takes screenshots.
    bool isHidden = false;
};

// The game's window with its OpenGL 3.3 core context, as the first service of
// the loop (add it before Input, so its events reach the input devices in
// the same frame). SDL lives here: the window starts SDL's video and events
// (stopped when it goes) and its game-controller part (left running to the
// end of the process, for the input devices that outlive the window).
//
// Each frame, in pollInput, it pumps SDL's events and hands every one to the
// event listeners, in the order they were added; it answers some itself
// first: closing the window asks the engine to quit; F11 or Alt+Return
// toggles full screen; F3 tells the debug-view listeners. In endFrame (after
// every service drew) it tells the present listeners, then shows the frame.
// Vertical sync follows time().vSyncCount() (0 = off; SDL may refuse counts
// above 1, which then sync every blank).
//
// High-density screens: the window's size is in points, its drawable size
// (what is rendered and saved) in pixels.
class Window : public EngineService, public DisplayMode {
public:
    // Fails (with SDL's reason) without a display or without OpenGL 3.3.
    static Result<std::unique_ptr<Window>> open(const WindowOptions& options, Log& log);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int width() const;
    int height() const;
    int drawableWidth() const;
    int drawableHeight() const;
    bool isFullscreen() const override;
    void setFullscreen(bool isFullscreen) override;
    void setTitle(const std::string& title);

    // For the UI back end (ImGui's SDL2 and OpenGL3 back ends): the SDL
    // window and its SDL_GLContext, current on the main thread throughout.
    SDL_Window* nativeWindow() const;
    void* glContext() const;

    // Listeners return an id for removeListener. Removing one from inside a
    // call is allowed.
    int addEventListener(std::function<void(const SDL_Event&)> listener);
    // After a size change, with the new drawable size in pixels.
    int addResizeListener(std::function<void(int drawableWidth, int drawableHeight)> listener);
    // F3 went down.
    int addDebugViewListener(std::function<void()> listener);
    // Every service has drawn the frame; it is shown right after.
    int addPresentListener(std::function<void()> listener);
    // Once, in the destructor, while the GL context still exists: release GL
    // objects here (services added after the window are destroyed after it).
    int addShutdownListener(std::function<void()> listener);
    void removeListener(int id);

    void pollInput(Engine& engine) override;
    void endFrame(Engine& engine) override;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};
