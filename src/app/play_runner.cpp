/*
 * Plays a scene in a real window and, on request, saves a screenshot, per-frame draw hashes and a
 * UI layout. runPlay checks the options, prepares the run, then hands the engine its services in
 * loop order: window, input, physics, audio, renderer, UI, adverts. Listeners on the window, UI
 * and renderer write into local variables of runPlay while a frame runs; the loop and the code
 * after it read them. The output files depend on that state, so they are dealt with once the loop
 * has ended and before the engine is destroyed.
 */
#include "app/play_runner.h"

#include "app/ui_layout_report.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "platform/audio/openal_audio.h"
#include "platform/core/engine.h"
#include "platform/core/file_system.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/render_list_hash.h"
#include "platform/render/window.h"
#include "platform/services/advertising.h"
#include "platform/ui/imgui_ui_backend.h"
#include "platform/ui/ui_draw_list_hash.h"
#include "platform/ui/ui_system.h"

int runPlay(const PlayOptions& options) { return runPlay(options, std::cerr); }

int runPlay(const PlayOptions& options, std::ostream& err) {
    if (options.frames < -1) {
        err << "dronesim play: --frames must be -1 (until closed) or more\n";
        return kExitUsage;
    }
    if (!options.screenshotPath.empty() && options.screenshotScale < 1) {
        err << "dronesim play: the screenshot scale must be 1 or more\n";
        return kExitUsage;
    }
    if (options.width < 1 || options.height < 1) {
        err << "dronesim play: the window size must be at least 1 x 1\n";
        return kExitUsage;
    }

    if (auto problem = sceneRunUsageProblem(options)) {
        err << "dronesim play: " << *problem << "\n";
        return kExitUsage;
    }
    auto prepared = prepareRun(options);
    if (!prepared) {
        err << "dronesim play: " << prepared.error() << "\n";
        return kExitBadData;
    }
    RunSetUp setUp = std::move(prepared).value();

    EngineOptions engineOptions;
    // Switches the clock and the workers together: with either left on real timing, two runs could
    // differ and their hashes with them.
    const bool isHashed = !options.drawHashPath.empty();
    if (isHashed)
        engineOptions.clock = std::make_unique<FixedClock>();
    else
        engineOptions.clock = std::make_unique<RealClock>();
    engineOptions.workerMode = isHashed ? WorkerMode::Lockstep : WorkerMode::Threads;
    engineOptions.isHeadless = false;
    engineOptions.folders = chosenFolders(options, UserFolders::fromEnvironment());
    Engine engine(std::move(engineOptions));
    // Made first: OpenAL picks its output once, before any other thread runs.
    std::unique_ptr<AudioSystem> audio = makeAudioSystem(false, engine.log());

    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.isFullscreen = options.isFullscreen;
    auto opened = Window::open(windowOptions, engine.log());
    if (!opened) {
        err << "dronesim play: " << opened.error() << "\n";
        return kExitNoWindow;
    }
    // Loop order: the window pumps events before the input devices read them.
    Window* window = engine.addService(std::move(opened).value());

    // The last frame's screenshot is asked for while that frame is being
    // presented, before the renderer reads it back (this listener was added
    // before the renderer's, so it is told first).
    Renderer* renderer = nullptr;
    // Empty until a save has finished or been refused, which lets the end of the run tell "no
    // frame drawn" from "saving failed".
    std::optional<Status> shot;
    bool isShotAsked = false;
    if (!options.screenshotPath.empty()) {
        window->addPresentListener([&] {
            // A run with -1 frames has no last frame by count, so there only a quit request marks
            // it.
            const bool isLast = engine.isQuitRequested() ||
                                (options.frames >= 0 && engine.time().frameCount() + 1 >= options.frames);
            // The renderer is still null when this listener is added and is filled in further
            // down; isShotAsked keeps it to one request if another present follows.
            if (!isLast || isShotAsked || !renderer) return;
            isShotAsked = true;
            // A refusal comes back at once and is stored below; otherwise the callback stores the
            // outcome when the save is done.
            Status asked = renderer->saveScreenshot(options.screenshotPath, options.screenshotScale,
                                                    [&](const Status& done) { shot = done; });
            if (!asked) shot = asked;
        });
    }

    auto sdlDevice = std::make_unique<SdlInput>();
    // Moving the unique_ptr into addInput hands over ownership but leaves the device at the same
    // address, so the event listener can keep this pointer.
    SdlInput* sdl = sdlDevice.get();
    sdl->setWindow(window->nativeWindow());
    sdl->setWindowSize(window->drawableWidth(), window->drawableHeight());
    window->addEventListener([sdl](const SDL_Event& event) { sdl->handleEvent(event); });
    addInput(engine, setUp, std::move(sdlDevice))->setHandheld(options.handheld || SdlInput::hasTouchScreen());

    engine.addService(std::make_unique<PhysicsWorld>());
    engine.addService(std::move(audio));

    // Shares kExitNoWindow with a window that fails to open: without usable OpenGL there is
    // nothing to draw on.
    auto made = GlRenderer::create(*window, engine.log());
    if (!made) {
        err << "dronesim play: " << made.error() << "\n";
        return kExitNoWindow;
    }
    renderer = engine.addService(std::move(made).value());
    // After the renderer: the canvases draw over the 3-D view.
    auto ui = makeImGuiUiBackend(*window);
    if (!ui) {
        err << "dronesim play: " << ui.error() << "\n";
        return kExitNoWindow;
    }
    UiSystem* uiSystem = engine.addService(std::make_unique<UiSystem>(engine, std::move(ui).value()));
    // Overwritten by the listeners during a frame and read after it. A frame in which a listener
    // is not called repeats that hash from the frame before, or 0 at the start.
    std::uint64_t uiHash = 0, renderHash = 0;
    std::string hashes;
    if (isHashed) {
        uiSystem->setDrawListener([&](const UiDrawList& list) { uiHash = hashDrawList(list); });
        renderer->setFrameListener([&](const RenderList& list) { renderHash = hashRenderList(list); });
    }
    // After the UI, so a demo advert card draws over it and takes the pointer.
    engine.addService(std::make_unique<AdvertisingService>(engine, std::move(setUp.adProvider)));

    if (auto started = startScene(engine, setUp, options.demoPilot); !started) {
        err << "dronesim play: " << started.error() << "\n";
        return kExitBadData;
    }
    // With 0 frames the body never runs: the hash file is then written empty, and a requested
    // screenshot ends in the "no frame was drawn" error.
    for (int frame = 0; (options.frames < 0 || frame < options.frames) && !engine.isQuitRequested(); ++frame) {
        engine.runFrame();
        if (isHashed) {
            char line[64];
            // Needs at most 47 bytes: 11 for the number, 16 for each hash, two spaces, the newline
            // and the closing zero.
            std::snprintf(line, sizeof line, "%d %016" PRIx64 " %016" PRIx64 "\n", frame, uiHash, renderHash);
            hashes += line;
        }
    }
    // The lines are gathered in memory and written in one go, so a run that fails before this
    // point leaves no partial hash file.
    if (isHashed) {
        if (Status written = writeTextFileAtomically(options.drawHashPath, hashes); !written) {
            err << "dronesim play: cannot write the draw hashes: " << written.error() << "\n";
            return kExitBadData;
        }
    }

    if (!options.uiLayoutPath.empty()) {
        // Reads the live UI system, which still holds the state left by the last frame.
        if (Status written = writeTextFileAtomically(options.uiLayoutPath, uiLayoutJson(*uiSystem).dump(1) + "\n");
            !written) {
            err << "dronesim play: cannot write the UI layout: " << written.error() << "\n";
            return kExitBadData;
        }
    }

    if (!options.screenshotPath.empty()) {
        if (!shot) {
            err << "dronesim play: no frame was drawn, so there is no screenshot\n";
            return kExitBadData;
        }
        // The first test asks whether any outcome was stored, this one whether that outcome is an
        // error.
        if (!*shot) {
            err << "dronesim play: " << shot->error() << "\n";
            return kExitBadData;
        }
    }
    return kExitSuccess;
}
