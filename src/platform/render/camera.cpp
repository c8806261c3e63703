/*
 * Turns a camera's scene-set fields into the matrices a renderer needs, and picks cameras out of a
 * scene. World points go through worldToCameraMatrix() first and projectionMatrix() second. main()
 * and drawingOrder() both skip cameras that are disabled or on inactive objects; nothing is
 * cached, so each call sees the present fields and transform.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"

const ComponentType& Camera::type() {
    static const ComponentType t =
        ComponentType::define<Camera, Component>("Camera")
            .field("fieldOfView", &Camera::fieldOfView)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane)
            .field("depth", &Camera::depth)
            .enumField("clearFlags", &Camera::clearFlags,
                       {{"Skybox", CameraClearFlags::Skybox},
                        {"SolidColor", CameraClearFlags::SolidColor},
                        {"Depth", CameraClearFlags::Depth},
                        {"Nothing", CameraClearFlags::Nothing}})
            .field("backgroundColor", &Camera::backgroundColor)
            .field("orthographic", &Camera::orthographic)
            .field("orthographicSize", &Camera::orthographicSize)
            .enumField("transparencySortMode", &Camera::transparencySortMode,
                       {{"Default", TransparencySortMode::Default},
                        {"Perspective", TransparencySortMode::Perspective},
                        {"Orthographic", TransparencySortMode::Orthographic}});
    return t;
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The inverse of the object's pose: move the camera to the origin, then undo its rotation. An
    // unturned camera at (0, 0, -10) sees the world origin at z = 10.
    return Matrix4::rotation(t.rotation().inverse()) * Matrix4::translation(-t.position());
}

Matrix4 Camera::projectionMatrix(float aspect) const {
    // Written as a negation so that a NaN aspect falls back to 1 as well.
    if (!(aspect > 0)) aspect = 1;
    // Guard planes a scene may set badly: a zero or reversed depth range gives
    // a singular matrix and an empty picture.
    float nearZ = std::max(nearClipPlane, 1e-4f);
    // Near 1 with far 0.5 becomes 1 to 1.001.
    float farZ = std::max(farClipPlane, nearZ * 1.001f);
    if (orthographic) {
        // Size 5 at aspect 2 shows a box 20 wide and 10 high.
        float h = orthographicSize, w = orthographicSize * aspect;
        return Matrix4::ortho(-w, w, -h, h, nearZ, farZ);
    }
    return Matrix4::perspective(std::clamp(fieldOfView, 1e-3f, 179.0f), aspect, nearZ, farZ);
}

Camera* Camera::main(const Scene& scene) {
    for (Camera* c : scene.findObjectsOfType<Camera>())
        if (c->isActiveAndEnabled() && c->gameObject()->compareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::drawingOrder(const Scene& scene) {
    std::vector<Camera*> cameras = scene.findObjectsOfType<Camera>();
    std::erase_if(cameras, [](const Camera* c) { return !c->isActiveAndEnabled(); });
    // The sort must be stable: cameras of equal depth keep the order in which the scene lists
    // them.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}
