#pragma once
#include <vector>

class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
class RenderSettings;
class Scene;
class SparkEmitter;

// What one frame draws, gathered in one pass over the scene in scene order:
// only enabled components on active objects. The pointers are good until
// the frame's destroyed objects are removed.
struct RenderList {
    std::vector<Camera*> cameras;   // in drawing order (Camera::drawingOrder)
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<SparkEmitter*> sparkEmitters;
    RenderSettings* settings = nullptr;   // null: the defaults

    static RenderList gather(const Scene& scene);
};
