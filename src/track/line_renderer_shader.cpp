/*
 * Hands the camera's position to the line's material on every update, using references looked up
 * once in start().
 */
#include "track/line_renderer_shader.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"
#include "platform/math/vector4.h"
#include "platform/render/renderable.h"

const ComponentType& LineRendererShader::type() {
    static const ComponentType t = ComponentType::define<LineRendererShader, Component>("LineRendererShader")
                                       .field("description", &LineRendererShader::description);
    return t;
}

void LineRendererShader::start() {
    m_render = gameObject()->getComponent<Renderable>();
    // Looked up only here, so a camera that gets the tag later is not picked up.
    m_mainCamera = scene().findWithTag("MainCamera");
}

void LineRendererShader::update() {
    Renderable* render = m_render.get();
    GameObject* camera = m_mainCamera.get();
    // The material is fetched anew on each update, so one swapped on the renderer gets the
    // position too.
    Material* material = render ? render->sharedMaterial() : nullptr;
    if (!material || !camera) return;
    const Vector3 p = camera->transform().position();
    material->setVector("_PlayerPosition", Vector4{p.x, p.y, p.z, 0});
}
