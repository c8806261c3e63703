#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object_ref.h"
#include "platform/render/gizmo_drawer.h"
#include "platform/render/render_list.h"

class Camera;

// Told once a screenshot is written, or why it was not.
using ScreenshotDone = std::function<void(const Status&)>;

// What the last drawn frame showed.
struct FrameReport {
    // The cameras that drew, in drawing order; empty refs where one is gone since.
    std::vector<Ref<Camera>> cameras;
    int meshCount = 0;
    int lineCount = 0;
    int sparkCount = 0;   // sparks, not emitters
    int lightCount = 0;
    bool isDebugView = false;

    // The camera whose picture is seen (drawn last); null if no camera drew.
    Camera* shownCamera() const { return cameras.empty() ? nullptr : cameras.back().get(); }
};

// The rendering service (loop step 6): draws the scene through every camera,
// then the debug view's gizmos when it is on. Real (OpenGL, see
// GlRenderer) or null (NullRenderer: keeps the same bookkeeping, draws
// nothing). Game code reaches it as engine.service<Renderer>(), which is null
// when nothing renders.
class Renderer : public EngineService {
public:
    // The size of the picture in pixels (the window's drawable area, which on
    // a high-density screen is larger than the window's size in points).
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;

    // Asks for a PNG of the frame being made, as it is shown (3-D scene and
    // UI), at `scale` times the screen size: it is taken once every service
    // has drawn, just before the frame is shown, and written then; `done`
    // learns the outcome (failures are also logged). Refused at once (and
    // `done` is not called) for a scale below 1 or an empty path. A scale
    // above maxScreenshotScale() is lowered to it, with a warning in the log
    // when the picture is written. Several asks in one frame each get their
    // file.
    virtual Status saveScreenshot(const std::filesystem::path& path, int scale = 1, ScreenshotDone done = {}) = 0;

    // The largest picture a screenshot is made at: the side a GPU texture
    // reaches, and 256 MiB of RGBA in all, held in memory while it is written.
    static constexpr int kMaxScreenshotSide = 16384;
    static constexpr long long kMaxScreenshotPixels = 1LL << 26;
    // The largest scale within both limits for the present screen size; 1 at
    // the least (the screen itself is already drawn at that size).
    int maxScreenshotScale() const;

    // The debug view draws every active component's gizmos (drawGizmos) over
    // the scene.
    bool isDebugViewEnabled() const { return m_isDebugView; }
    void setDebugViewEnabled(bool isEnabled) { m_isDebugView = isEnabled; }
    void toggleDebugView() { m_isDebugView = !m_isDebugView; }

    // What the last frame showed. A back end that draws fills it every frame;
    // one that draws nothing (the null renderer) gathers nothing while nobody
    // asks, and works it out here, on the first ask after the frame, from the
    // scene as it then is.
    const FrameReport& lastFrame() const;
    // A screenshot is waiting for the frame being made, so whatever draws
    // into it (the UI) has to draw this frame.
    bool hasScreenshotRequests() const { return !m_screenshots.empty(); }
    // The gizmos of the last frame drawn with the debug view on.
    const GizmoDrawer& gizmos() const { return m_gizmos; }

    // Told, during render, of each frame's render list as it is drawn (for
    // proving two runs draw the same); empty = nobody.
    using FrameListener = std::function<void(const RenderList&)>;
    void setFrameListener(FrameListener listener) { m_frameListener = std::move(listener); }

protected:
    // Gathers what this frame draws, asks for the gizmos when the debug view
    // is on and fills lastFrame(). Each back end's render() starts with it.
    RenderList beginFrame(Engine& engine);
    // For a back end that draws nothing: lastFrame() is gathered when asked
    // for, unless the debug view or a screenshot needs the frame's list now.
    void skipFrame(Engine& engine);

    struct ScreenshotRequest {
        std::filesystem::path path;
        int scale = 1;
        ScreenshotDone done;
        int askedScale = 1;   // above `scale` when it was lowered
    };
    // Checks the arguments, bounds the scale and queues the request.
    Status queueScreenshot(const std::filesystem::path& path, int scale, ScreenshotDone done);
    std::vector<ScreenshotRequest> takeScreenshotRequests() { return std::exchange(m_screenshots, {}); }
    // Tells the requester and logs a failure, and a lowered scale.
    void finishScreenshot(Engine& engine, ScreenshotRequest& request, const Status& status) const;
    // Makes and writes one picture; running out of memory is a failure, not the end.
    static Status writeScreenshot(const std::function<Status()>& write, const ScreenshotRequest& request);

private:
    bool m_isDebugView = false;
    void fillReport(const RenderList& list) const;
    // Set by skipFrame: lastFrame() still has to be gathered from this engine.
    mutable Engine* m_unreportedEngine = nullptr;
    mutable FrameReport m_lastFrame;
    GizmoDrawer m_gizmos;
    FrameListener m_frameListener;
    std::vector<ScreenshotRequest> m_screenshots;
};
