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

void addColor(ContentHash& h, const Color& c) {
    h.add(c.r);
    h.add(c.g);
    h.add(c.b);
    h.add(c.a);
}

void addVector(ContentHash& h, Vector3 v) {
    h.add(v.x);
    h.add(v.y);
    h.add(v.z);
}

void addPlacement(ContentHash& h, const Component& c) {
    h.add(std::string_view(c.gameObject()->name()));
    const Matrix4 m = c.transform().localToWorldMatrix();
    for (float v : m.m) h.add(v);
}

void addMaterials(ContentHash& h, const Renderable& r) {
    h.add(static_cast<std::uint64_t>(r.sharedMaterials().size()));
    for (const auto& m : r.sharedMaterials()) {
        if (!m) {
            h.add(std::string_view("-"));
            continue;
        }
        h.add(std::string_view(m->name()));
        h.add(static_cast<int>(m->shader()));
        addColor(h, m->color());
        addColor(h, m->getColor("_EmissionColor"));
    }
}

}  // namespace

std::uint64_t hashRenderList(const RenderList& list) {
    ContentHash h;
    h.add(static_cast<std::uint64_t>(list.cameras.size()));
    for (const Camera* c : list.cameras) {
        addPlacement(h, *c);
        h.add(c->fieldOfView);
        h.add(c->nearClipPlane);
        h.add(c->farClipPlane);
        h.add(static_cast<int>(c->clearFlags));
        addColor(h, c->backgroundColor);
        h.add(c->orthographic);
        h.add(c->orthographicSize);
    }
    h.add(static_cast<std::uint64_t>(list.lights.size()));
    for (const Light* l : list.lights) {
        addPlacement(h, *l);
        h.add(static_cast<int>(l->lightType));
        addColor(h, l->color);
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
        addColor(h, l->startColor);
        addColor(h, l->endColor);
        h.add(l->useWorldSpace);
        h.add(l->loop);
        for (Vector3 p : l->positions()) addVector(h, p);
        addMaterials(h, *l);
    }
    h.add(static_cast<std::uint64_t>(list.sparkEmitters.size()));
    for (const SparkEmitter* e : list.sparkEmitters) {
        addPlacement(h, *e);
        for (const Spark& s : e->sparks()) {
            addVector(h, s.position);
            addVector(h, s.velocity);
            h.add(s.age);
            h.add(s.lifetime);
        }
    }
    h.add(list.settings != nullptr);
    return h.value();
}
