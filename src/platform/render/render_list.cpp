#include "platform/render/render_list.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/spark_emitter.h"

namespace {

// Drawn this frame: enabled, on an active object, not on its way out.
bool isDrawn(const Component* c) {
    return c->gameObject()->activeInHierarchy() && c->isActiveAndEnabled() && !c->isDestroyRequested();
}

// Each component lands in the first list of the order below that its class
// belongs to, so a class that is two kinds at once is still listed once.
template <class T, class... Before>
void gatherKind(const Scene& scene, std::vector<T*>& into) {
    for (T* c : scene.findObjectsOfType<T>(true))
        if (isDrawn(c) && (... && !componentAs<Before>(c))) into.push_back(c);
}

}  // namespace

// The scene keeps its components by type between tree changes, so the list
// costs the drawable components, not the whole scene, each frame.
RenderList RenderList::gather(const Scene& scene) {
    RenderList list;
    gatherKind<MeshRenderer>(scene, list.meshes);
    gatherKind<LineRenderer, MeshRenderer>(scene, list.lines);
    gatherKind<Light, MeshRenderer, LineRenderer>(scene, list.lights);
    gatherKind<Camera, MeshRenderer, LineRenderer, Light>(scene, list.cameras);
    gatherKind<SparkEmitter, MeshRenderer, LineRenderer, Light, Camera>(scene, list.sparkEmitters);
    std::vector<RenderSettings*> settings;
    gatherKind<RenderSettings, MeshRenderer, LineRenderer, Light, Camera, SparkEmitter>(scene, settings);
    if (!settings.empty()) list.settings = settings.front();
    std::stable_sort(list.cameras.begin(), list.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return list;
}
