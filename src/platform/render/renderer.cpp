/*
 * Holds the bookkeeping shared by the back ends: the frame report, the debug view's gizmos and the
 * screenshot queue. A drawing back end gathers its list through beginFrame(), while skipFrame()
 * puts that off until lastFrame() is asked for. Screenshots are queued with a bounded scale, later
 * taken from the queue by the back end, written through writeScreenshot() and reported by
 * finishScreenshot().
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "platform/render/camera.h"
#include "platform/render/spark_emitter.h"

void Renderer::fillReport(const RenderList& list) const {
    // Reset first, because the cameras and the spark count are added to rather than set.
    m_lastFrame = {};
    for (Camera* c : list.cameras) m_lastFrame.cameras.emplace_back(c);
    m_lastFrame.meshCount = static_cast<int>(list.meshes.size());
    m_lastFrame.lineCount = static_cast<int>(list.lines.size());
    m_lastFrame.lightCount = static_cast<int>(list.lights.size());
    for (const SparkEmitter* e : list.sparkEmitters) m_lastFrame.sparkCount += static_cast<int>(e->sparks().size());
    m_lastFrame.isDebugView = m_isDebugView;
}

const FrameReport& Renderer::lastFrame() const {
    // The exchange clears the pointer, so a second ask returns the stored report without gathering
    // again. The engine must still exist at the first ask.
    if (Engine* engine = std::exchange(m_unreportedEngine, nullptr))
        fillReport(RenderList::gather(engine->scene()));
    return m_lastFrame;
}

void Renderer::skipFrame(Engine& engine) {
    // A frame listener also needs the list now. Only the side effects of beginFrame() are wanted,
    // so its result is dropped.
    if (m_isDebugView || m_frameListener || !m_screenshots.empty()) {
        (void)beginFrame(engine);
        return;
    }
    m_unreportedEngine = &engine;
}

RenderList Renderer::beginFrame(Engine& engine) {
    // This frame's report is filled just below, so lastFrame() must not gather it again later.
    m_unreportedEngine = nullptr;
    RenderList list = RenderList::gather(engine.scene());
    fillReport(list);
    if (m_isDebugView) {
        m_gizmos.clear();
        m_gizmos.collect(engine.scene());
    }
    // Called after the report is filled, so a listener that reads lastFrame() sees this frame.
    if (m_frameListener) m_frameListener(list);
    return list;
}

int Renderer::maxScreenshotScale() const {
    const long long width = std::max(screenWidth(), 1);
    const long long height = std::max(screenHeight(), 1);
    // For 1280 x 720 the side limit gives 16384 / 1280 = 12, and the pixel limit then lowers it to
    // 8 (58,982,400 pixels; 9 would be 74,649,600). A side above 16384 divides to 0, which the
    // return raises to 1.
    long long scale = kMaxScreenshotSide / std::max(width, height);
    while (scale > 1 && width * height * scale * scale > kMaxScreenshotPixels) --scale;
    return static_cast<int>(std::max(scale, 1LL));
}

// Keeps both the bounded and the asked scale: on a 1280 x 720 screen, asking for 20 queues scale 8
// with askedScale 20, from which finishScreenshot() knows to warn.
Status Renderer::queueScreenshot(const std::filesystem::path& path, int scale, ScreenshotDone done) {
    if (path.empty()) return Status::failure("A screenshot needs a file name");
    if (scale < 1) return Status::failure("Screenshot scale must be 1 or more, not " + std::to_string(scale));
    // A scale past the limits would overflow the picture's size or ask for
    // more memory than there is, and either ends the program.
    m_screenshots.push_back({path, std::min(scale, maxScreenshotScale()), std::move(done), scale});
    return Status::success();
}

void Renderer::finishScreenshot(Engine& engine, ScreenshotRequest& request, const Status& status) const {
    // Warns only if the picture was written; after a failure the error alone is logged.
    if (status && request.askedScale > request.scale)
        engine.log().warning("Screenshot scale " + std::to_string(request.askedScale) + " is more than a " +
                             std::to_string(screenWidth()) + " x " + std::to_string(screenHeight()) +
                             " screen allows (" + std::to_string(kMaxScreenshotSide) + " pixels a side, " +
                             std::to_string(kMaxScreenshotPixels / (1 << 20)) + " megapixels); '" +
                             request.path.filename().string() + "' was taken at scale " +
                             std::to_string(request.scale));
    if (!status) engine.log().error(status.error());
    // The callback is optional, and calling an empty std::function would throw.
    if (request.done) request.done(status);
}

Status Renderer::writeScreenshot(const std::function<Status()>& write, const ScreenshotRequest& request) {
    // Memory taken inside write() is covered too, so callers should make the picture there and not
    // beforehand. Other exceptions pass through.
    try {
        return write();
    } catch (const std::bad_alloc&) {
        return Status::failure("Screenshot '" + request.path.string() + "' not taken: not enough memory for scale " +
                               std::to_string(request.scale));
    }
}
