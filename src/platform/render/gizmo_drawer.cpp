#include "platform/render/gizmo_drawer.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

void GizmoDrawer::drawSphere(Vector3 center, float radius) { m_spheres.push_back({center, radius, color}); }

void GizmoDrawer::drawRay(Vector3 from, Vector3 direction) { m_segments.push_back({from, from + direction, color}); }

void GizmoDrawer::drawLine(Vector3 from, Vector3 to) { m_segments.push_back({from, to, color}); }

void GizmoDrawer::clear() {
    m_spheres.clear();
    m_segments.clear();
}

void GizmoDrawer::collect(Scene& scene) {
    for (GameObject* object : scene.allObjects()) {
        if (!object->activeInHierarchy()) continue;
        // By index: a handler may add a component (it is asked from the next frame).
        const std::size_t count = object->components().size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = object->components()[i].get();
            if (!component->isActiveAndEnabled() || component->isDestroyRequested() ||
                !component->overrides(ComponentHandler::DrawGizmos))
                continue;
            // Each component starts from the default colour, as if alone.
            color = Color::white();
            scene.engine().guarded(*component, "drawGizmos", [&] { component->drawGizmos(*this); });
        }
    }
    color = Color::white();
}
