#pragma once
#include "platform/render/renderer.h"

// The renderer of headless runs and tests: draws nothing, so it gathers no
// render list unless the debug view (gizmos) or a screenshot needs one;
// lastFrame() is worked out when asked for. A screenshot is a picture of one colour, the shown camera's
// background colour (black without a camera), at the asked size: the file
// and its size are as in the game, the content is not.
class NullRenderer : public Renderer {
public:
    // The pretended screen, in pixels.
    explicit NullRenderer(int width = 1280, int height = 720);

    int screenWidth() const override { return m_width; }
    int screenHeight() const override { return m_height; }
    void setScreenSize(int width, int height);

    Status saveScreenshot(const std::filesystem::path& path, int scale = 1, ScreenshotDone done = {}) override;

    void render(Engine& engine) override;
    void endFrame(Engine& engine) override;

private:
    int m_width;
    int m_height;
};
