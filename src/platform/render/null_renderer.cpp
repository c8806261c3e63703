/*
 * Stands in for a drawing renderer: render() only does the frame's bookkeeping, and endFrame()
 * answers waiting screenshots with pictures of one colour.
 */
#include "platform/render/null_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/image.h"

NullRenderer::NullRenderer(int width, int height) : m_width(std::max(width, 1)), m_height(std::max(height, 1)) {}

void NullRenderer::setScreenSize(int width, int height) {
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

Status NullRenderer::saveScreenshot(const std::filesystem::path& path, int scale, ScreenshotDone done) {
    return queueScreenshot(path, scale, std::move(done));
}

void NullRenderer::render(Engine& engine) { skipFrame(engine); }

void NullRenderer::endFrame(Engine& engine) {
    // Takes the whole queue first, so a screenshot asked for by a done callback waits for the next
    // call instead of changing the list being walked.
    auto requests = takeScreenshotRequests();
    if (requests.empty()) return;
    Color c = Color::black();
    if (const Camera* shown = lastFrame().shownCamera()) c = shown->backgroundColor;
    // Clamps before scaling, so colours outside 0..1 still fit a byte; 0.5 becomes 127.5 and
    // rounds to 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (auto& request : requests) {
        Status written = writeScreenshot(
            [&] {
                // The picture is made inside the callable so that running out of memory here is
                // caught by writeScreenshot().
                return writePng(Image::filled(m_width * request.scale, m_height * request.scale, byte(c.r), byte(c.g),
                                              byte(c.b)),
                                request.path);
            },
            request);
        finishScreenshot(engine, request, written);
    }
}
