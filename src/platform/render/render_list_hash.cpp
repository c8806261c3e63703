/*
 * Reduces a render list to one number by feeding its contents to a single ContentHash, kind by
 * kind. addPlacement() and addMaterials() add what several kinds have in common, and
 * hashRenderList() adds the values particular to each. Pointers are followed but never added
 * themselves, since addresses differ from run to run. A value newly read by a renderer has to be
 * added here too, or a change in it goes unnoticed.
 */
#include "platform/render/render_list_hash.h"

#include "platform/core/content_hash.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_list.h"
#include "platform/render/spark_emitter.h"

namespace {

// Uses the world matrix, so moving a parent object changes the value as well.
void addPlacement(ContentHash& h, const Component& c) {
    h.add(std::string_view(c.gameObject()->name()));
    const Matrix4 m = c.transform().localToWorldMatrix();
    for (float v : m.m) h.add(v);
}

void addMaterials(ContentHash& h, const Renderable& r) {
    // Sizes are cast to 64 bits so that the width of size_t on a platform does not matter.
    h.add(static_cast<std::uint64_t>(r.sharedMaterials().size()));
    for (const auto& m : r.sharedMaterials()) {
        if (!m) {
            // An empty slot adds a marker in place of its name, shader and colours, so that it
            // still counts at its position.
            h.add(std::string_view("-"));
            continue;
        }
        h.add(std::string_view(m->name()));
        h.add(static_cast<int>(m->shader()));
        h.add(m->color());
        h.add(m->getColor("_EmissionColor"));
    }
}

}  // namespace

std::uint64_t hashRenderList(const RenderList& list) {
    ContentHash h;
    // The count goes before the items, here and for the other kinds, to mark where one kind ends
    // and the next begins.
    h.add(static_cast<std::uint64_t>(list.cameras.size()));
    for (const Camera* c : list.cameras) {
        addPlacement(h, *c);
        h.add(c->fieldOfView);
        h.add(c->nearClipPlane);
        h.add(c->farClipPlane);
        // Enums go in as their numbers, so reordering the enumerators changes the hash of an
        // unchanged scene.
        h.add(static_cast<int>(c->clearFlags));
        h.add(c->backgroundColor);
        h.add(c->orthographic);
        h.add(c->orthographicSize);
    }
    h.add(static_cast<std::uint64_t>(list.lights.size()));
    for (const Light* l : list.lights) {
        addPlacement(h, *l);
        h.add(static_cast<int>(l->lightType));
        h.add(l->color);
        h.add(l->intensity);
        h.add(l->range);
    }
    h.add(static_cast<std::uint64_t>(list.meshes.size()));
    for (const MeshRenderer* m : list.meshes) {
        addPlacement(h, *m);
        h.add(static_cast<int>(m->mesh));
        addMaterials(h, *m);
    }
    h.add(static_cast<std::uint64_t>(list.lines.size()));
    for (const LineRenderer* l : list.lines) {
        addPlacement(h, *l);
        h.add(l->startWidth);
        h.add(l->endWidth);
        h.add(l->startColor);
        h.add(l->endColor);
        h.add(l->useWorldSpace);
        h.add(l->loop);
        for (Vector3 p : l->positions()) h.add(p);
        addMaterials(h, *l);
    }
    h.add(static_cast<std::uint64_t>(list.sparkEmitters.size()));
    for (const SparkEmitter* e : list.sparkEmitters) {
        addPlacement(h, *e);
        for (const Spark& s : e->sparks()) {
            h.add(s.position);
            h.add(s.velocity);
            h.add(s.age);
            h.add(s.lifetime);
        }
    }
    h.add(list.settings != nullptr);
    return h.value();
}
