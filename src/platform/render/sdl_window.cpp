/*
 * Opens an SDL window with an OpenGL context and does its part of each frame. open() starts SDL,
 * creates the window and then the context, and stops video and events again if either fails. After
 * that, pollInput() settles vertical sync and drains SDL's queue, acting on some events itself
 * before passing each one to the event listeners, and endFrame() calls the present listeners and
 * swaps the buffers. The listeners live in Impl under ids from one counter. The destructor tells
 * the shutdown listeners first, then frees the context, the window and SDL in that order.
 */
#include "platform/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <map>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace {

using EventListener = std::function<void(const SDL_Event&)>;
using ResizeListener = std::function<void(int, int)>;
using PlainListener = std::function<void()>;

// Tells apart the listeners without arguments, which share one map so that one tell() serves all
// three kinds.
enum class PlainKind { DebugView, Present, Shutdown };

}  // namespace

// Has no destructor: giveUp in open() and ~Window() release the SDL handles by hand.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Log* log = nullptr;
    int appliedSwapInterval = -1000;   // none applied yet

    int nextId = 1;
    // By id = in the order added.
    std::map<int, EventListener> events;
    std::map<int, ResizeListener> resizes;
    std::map<int, std::pair<PlainKind, PlainListener>> plain;

    // A listener removed during the round is still called in it, and one added during the round
    // waits for the next.
    void tell(PlainKind kind) {
        // Copies: a listener may remove itself or others while called.
        std::vector<PlainListener> calls;
        for (const auto& [id, entry] : plain)
            if (entry.first == kind) calls.push_back(entry.second);
        for (auto& call : calls) call();
    }
    // Asks SDL for the drawable size, because the size carried by the event is in points, not
    // pixels.
    void tellResize() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        std::vector<ResizeListener> calls;
        for (const auto& [id, call] : resizes) calls.push_back(call);
        for (auto& call : calls) call(w, h);
    }
    void toggleFullscreen() {
        // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so the test holds
        // for either kind of full screen.
        bool isFull = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(window, isFull ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            log->warning(std::string("Cannot switch full screen: ") + SDL_GetError());
    }
    // Called on every poll, but acts only when the count changes. The value is recorded before it
    // is tried, so a refused one is not tried and logged again each frame: if 2 is refused and 1
    // is taken, 2 is still what the next call compares with.
    void applySwapInterval(int vSyncCount) {
        if (vSyncCount == appliedSwapInterval) return;
        appliedSwapInterval = vSyncCount;
        if (SDL_GL_SetSwapInterval(vSyncCount) == 0) return;
        // Some drivers take only 0 and 1.
        if (vSyncCount > 1 && SDL_GL_SetSwapInterval(1) == 0) return;
        log->info(std::string("Vertical sync setting not taken by the driver: ") + SDL_GetError());
    }
};

Result<std::unique_ptr<Window>> Window::open(const WindowOptions& options, Log& log) {
    using R = Result<std::unique_ptr<Window>>;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return R::failure(std::string("Cannot start the video system: ") + SDL_GetError());
    auto impl = std::make_unique<Impl>();
    // Only the address is kept, so the log must outlive the window.
    impl->log = &log;
    // Controllers are optional: a machine without the joystick layer still
    // plays. Started once and never stopped: the input devices close their
    // controllers when they go, which may be after the window has gone, and
    // stopping the layer first would free the controllers under them.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log.info(std::string("No game controller support: ") + SDL_GetError());

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The scene is drawn into the renderer's own framebuffer; the window's
    // needs no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    // ALLOW_HIGHDPI lets the drawable have more pixels than the window has points: 1280x720 can
    // get 2560x1440 pixels on a 2x screen.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.isResizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.isFullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.isHidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(options.width, 1), std::max(options.height, 1), flags);
    // The error text is copied before the clean-up, whose SDL calls could replace it. The window
    // is null here when its own creation failed.
    auto giveUp = [&](const char* what) {
        std::string reason = std::string(what) + SDL_GetError();
        if (impl->window) SDL_DestroyWindow(impl->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return R::failure(std::move(reason));
    };
    if (!impl->window) return giveUp("Cannot open the window: ");
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) return giveUp("Cannot create an OpenGL 3.3 core context: ");
    SDL_GL_MakeCurrent(impl->window, impl->context);
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

Window::~Window() {
    // Listeners need the context to release their GL objects, so they run before it is deleted.
    m_impl->tell(PlainKind::Shutdown);
    SDL_GL_DeleteContext(m_impl->context);
    SDL_DestroyWindow(m_impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_impl->window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_impl->window, &w, &h);
    return h;
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_impl->window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_impl->window, &w, &h);
    return h;
}

bool Window::isFullscreen() const { return (SDL_GetWindowFlags(m_impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::setFullscreen(bool isFullscreen) {
    // Impl only offers a toggle, so asking for the state already in force must do nothing.
    if (isFullscreen != this->isFullscreen()) m_impl->toggleFullscreen();
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(m_impl->window, title.c_str()); }

SDL_Window* Window::nativeWindow() const { return m_impl->window; }

void* Window::glContext() const { return m_impl->context; }

int Window::addEventListener(std::function<void(const SDL_Event&)> listener) {
    // One counter serves all three maps, so an id is in at most one of them and removeListener()
    // needs no kind.
    int id = m_impl->nextId++;
    m_impl->events.emplace(id, std::move(listener));
    return id;
}

int Window::addResizeListener(std::function<void(int, int)> listener) {
    int id = m_impl->nextId++;
    m_impl->resizes.emplace(id, std::move(listener));
    return id;
}

int Window::addDebugViewListener(std::function<void()> listener) {
    int id = m_impl->nextId++;
    m_impl->plain.emplace(id, std::make_pair(PlainKind::DebugView, std::move(listener)));
    return id;
}

int Window::addPresentListener(std::function<void()> listener) {
    int id = m_impl->nextId++;
    m_impl->plain.emplace(id, std::make_pair(PlainKind::Present, std::move(listener)));
    return id;
}

int Window::addShutdownListener(std::function<void()> listener) {
    int id = m_impl->nextId++;
    m_impl->plain.emplace(id, std::make_pair(PlainKind::Shutdown, std::move(listener)));
    return id;
}

void Window::removeListener(int id) {
    m_impl->events.erase(id);
    m_impl->resizes.erase(id);
    m_impl->plain.erase(id);
}

void Window::pollInput(Engine& engine) {
    m_impl->applySwapInterval(engine.time().vSyncCount());
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        const Uint32 ownId = SDL_GetWindowID(m_impl->window);
        switch (event.type) {
            case SDL_QUIT: engine.quit(); break;
            case SDL_WINDOWEVENT:
                // Events of other windows in the process are not acted on here, but still reach
                // the listeners below.
                if (event.window.windowID != ownId) break;
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) engine.quit();
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) m_impl->tellResize();
                break;
            case SDL_KEYDOWN:
                // Leaves only the switch: holding F11 does not flip the mode over and over, yet
                // the listeners still get the repeats.
                if (event.key.repeat) break;
                if (event.key.keysym.sym == SDLK_F11 ||
                    (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)))
                    m_impl->toggleFullscreen();
                if (event.key.keysym.sym == SDLK_F3) m_impl->tell(PlainKind::DebugView);
                break;
            default: break;
        }
        // Copied anew for each event, so a listener removed while one event is handled no longer
        // gets the next.
        std::vector<EventListener> calls;
        for (const auto& [id, call] : m_impl->events) calls.push_back(call);
        for (auto& call : calls) call(event);
    }
}

void Window::endFrame(Engine&) {
    // Must come before the swap, as the back buffer's contents are undefined after it.
    m_impl->tell(PlainKind::Present);
    SDL_GL_SwapWindow(m_impl->window);
}
