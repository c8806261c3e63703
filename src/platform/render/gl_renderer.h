#pragma once
#include <memory>

#include "platform/core/result.h"
#include "platform/render/renderer.h"

class Log;
class Window;

// The OpenGL 3.3 core renderer, drawing into the window's context. Add it
// after the window, input and physics services.
//
// Each frame the scene is drawn into a framebuffer of the renderer's own
// (multisampled where the GL offers it), which stays bound when render()
// returns: services added after the renderer (the UI) draw into it, with the
// full drawable size as viewport, and must not bind framebuffer 0. When the
// window presents the frame, the renderer resolves that framebuffer, takes
// the screenshots asked for and copies it to the window.
//
// Drawing order per camera: clear (per the camera's clear flags), sky,
// opaque meshes, then see-through meshes, line renderers and sparks from far
// to near (per the camera's transparency sort mode). The debug view's gizmos
// come last, over everything, from the camera that is seen.
//
// Screenshots at a scale above 1 are the shown frame enlarged (bilinear,
// see upscaled()), so they hold exactly what was on screen, UI included.
class GlRenderer : public Renderer {
public:
    // Compiles the programs; fails with the compiler's log. The window must
    // outlive every frame the renderer draws (the engine destroys services
    // in the order added, so a window added first goes first; the renderer
    // releases its GL objects when told the window is closing).
    static Result<std::unique_ptr<GlRenderer>> create(Window& window, Log& log);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    int screenWidth() const override;
    int screenHeight() const override;
    Status saveScreenshot(const std::filesystem::path& path, int scale = 1, ScreenshotDone done = {}) override;

    void render(Engine& engine) override;

    // Samples per pixel of the scene framebuffer (1 = no multisampling).
    int sampleCount() const;

private:
    struct Impl;
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    void present();
    std::unique_ptr<Impl> m_impl;
};
