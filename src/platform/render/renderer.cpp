#include "platform/render/renderer.h"

#include <utility>

#include "platform/render/camera.h"
#include "platform/render/spark_emitter.h"

void Renderer::fillReport(const RenderList& list) const {
    m_lastFrame = {};
    for (Camera* c : list.cameras) m_lastFrame.cameras.emplace_back(c);
    m_lastFrame.meshCount = static_cast<int>(list.meshes.size());
    m_lastFrame.lineCount = static_cast<int>(list.lines.size());
    m_lastFrame.lightCount = static_cast<int>(list.lights.size());
    for (const SparkEmitter* e : list.sparkEmitters) m_lastFrame.sparkCount += static_cast<int>(e->sparks().size());
    m_lastFrame.isDebugView = m_isDebugView;
}

const FrameReport& Renderer::lastFrame() const {
    if (Engine* engine = std::exchange(m_unreportedEngine, nullptr))
        fillReport(RenderList::gather(engine->scene()));
    return m_lastFrame;
}

void Renderer::skipFrame(Engine& engine) {
    if (m_isDebugView || m_frameListener || !m_screenshots.empty()) {
        (void)beginFrame(engine);
        return;
    }
    m_unreportedEngine = &engine;
}

RenderList Renderer::beginFrame(Engine& engine) {
    m_unreportedEngine = nullptr;
    RenderList list = RenderList::gather(engine.scene());
    fillReport(list);
    if (m_isDebugView) {
        m_gizmos.clear();
        m_gizmos.collect(engine.scene());
    }
    if (m_frameListener) m_frameListener(list);
    return list;
}

Status Renderer::queueScreenshot(const std::filesystem::path& path, int scale, ScreenshotDone done) {
    if (path.empty()) return Status::failure("A screenshot needs a file name");
    if (scale < 1) return Status::failure("Screenshot scale must be 1 or more, not " + std::to_string(scale));
    m_screenshots.push_back({path, scale, std::move(done)});
    return Status::success();
}

void Renderer::finishScreenshot(Engine& engine, ScreenshotRequest& request, const Status& status) {
    if (!status) engine.log().error(status.error());
    if (request.done) request.done(status);
}
