#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/user_folders.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/image.h"
#include "platform/render/window.h"
#include "support/headless_world.h"

// Whether there is a display to open windows on (Xvfb in CI). Device tests
// skip without one.
inline bool hasDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

// An engine on a fixed 1/60 s clock with its folders in a fresh temporary
// folder, a hidden window and the GL renderer: what every device test of the
// renderer and the UI starts from. Further services (input, the UI) are the
// test's to add.
class WindowWorld {
public:
    // Fails the calling test (fatally) when the window or the renderer cannot be made.
    void open(int width, int height) {
        EngineOptions options;
        options.clock = std::make_unique<FixedClock>(1.0 / 60.0);
        options.folders = UserFolders::at(m_folder.path() / "documents", m_folder.path() / "data");
        options.isHeadless = false;
        options.logToConsole = false;
        m_engine = std::make_unique<Engine>(std::move(options));
        WindowOptions w;
        w.width = width;
        w.height = height;
        w.isHidden = true;
        auto window = Window::open(w, m_engine->log());
        ASSERT_TRUE(window) << window.error();
        m_window = m_engine->addService(std::move(window).value());
        auto renderer = GlRenderer::create(*m_window, m_engine->log());
        ASSERT_TRUE(renderer) << renderer.error();
        m_renderer = m_engine->addService(std::move(renderer).value());
    }

    Engine* engine() const { return m_engine.get(); }
    Window* window() const { return m_window; }
    GlRenderer* renderer() const { return m_renderer; }
    const std::filesystem::path& folder() const { return m_folder.path(); }

    // A screenshot of the next frame, saved as `name` in the temporary folder
    // (and copied to DRONESIM_KEEP_SHOTS when that is set, to look at). A
    // refused screenshot is a test failure unless `mayBeRefused`; either way
    // it reads as an empty image.
    Image shot(const std::string& name, int scale = 1, bool mayBeRefused = false) {
        const auto path = m_folder.path() / name;
        std::optional<Status> outcome;
        EXPECT_TRUE(m_renderer->saveScreenshot(path, scale, [&](const Status& s) { outcome = s; }));
        m_engine->runFrame();
        EXPECT_TRUE(outcome.has_value());
        if (!outcome || !*outcome) {
            if (outcome && !mayBeRefused) ADD_FAILURE() << outcome->error();
            return {};
        }
        if (const char* keep = std::getenv("DRONESIM_KEEP_SHOTS"); keep && *keep)
            std::filesystem::copy_file(path, std::filesystem::path(keep) / path.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        auto picture = readPng(path);
        EXPECT_TRUE(picture) << picture.error();
        return picture ? std::move(picture).value() : Image{};
    }

private:
    TempFolder m_folder;
    std::unique_ptr<Engine> m_engine;
    Window* m_window = nullptr;
    GlRenderer* m_renderer = nullptr;
};
