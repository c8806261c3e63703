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

RenderList RenderList::gather(const Scene& scene) {
    RenderList list;
    for (GameObject* object : scene.allObjects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& owned : object->components()) {
            Component* c = owned.get();
            if (!c->isActiveAndEnabled() || c->isDestroyRequested()) continue;
            if (auto* mesh = dynamic_cast<MeshRenderer*>(c)) list.meshes.push_back(mesh);
            else if (auto* line = dynamic_cast<LineRenderer*>(c)) list.lines.push_back(line);
            else if (auto* light = dynamic_cast<Light*>(c)) list.lights.push_back(light);
            else if (auto* camera = dynamic_cast<Camera*>(c)) list.cameras.push_back(camera);
            else if (auto* sparks = dynamic_cast<SparkEmitter*>(c)) list.sparkEmitters.push_back(sparks);
            else if (auto* settings = dynamic_cast<RenderSettings*>(c); settings && !list.settings)
                list.settings = settings;
        }
    }
    std::stable_sort(list.cameras.begin(), list.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return list;
}
