/*
 * Draws a crosshair and a slanted horizon segment for the first-person view, worked out from the
 * follow camera's pose. When the scene names no camera, start looks one up; populate then only
 * reads that camera, so the marks are computed afresh on each call. The horizon comes from
 * projecting two level directions through the camera's own perspective and scaling the line
 * through them to a fixed length.
 */
#include "cameras/first_person_marks.h"

#include <cmath>

#include "cameras/camera_script.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_line.h"

const ComponentType& FirstPersonMarks::type() {
    using T = FirstPersonMarks;
    static const ComponentType t = ComponentType::define<T, Graphic>("FirstPersonMarks")
                                       .field("followCamera", &T::followCamera)
                                       .field("crosshairSize", &T::crosshairSize)
                                       .field("horizonLength", &T::horizonLength)
                                       .field("lineWidth", &T::lineWidth);
    return t;
}

void FirstPersonMarks::start() {
    if (!followCamera) followCamera = Ref<CameraScript>(scene().findObjectOfType<CameraScript>());
}

void FirstPersonMarks::populate(UiDrawContext& context) const {
    const CameraScript* camera = followCamera.get();
    // FPS flips at once, but the camera is attached to the drone only at a later fixed step; until
    // it has a parent it still stands at the chase pose, so nothing is drawn.
    if (!camera || !camera->FPS || !camera->followedDrone() || !camera->gameObject()->parent()) return;
    const Camera* view = camera->gameObject()->getComponent<Camera>();
    const float fov = view ? view->fieldOfView : 60;
    const Rect area = context.area;
    const Vector2 centre = area.center();
    context.beginMesh(*this, std::string());

    const float half = crosshairSize * 0.5f;
    addUiLine(context, {centre.x - half, centre.y}, {centre.x + half, centre.y}, lineWidth);
    addUiLine(context, {centre.x, centre.y - half}, {centre.x, centre.y + half}, lineWidth);

    // Two level directions ahead, projected as the camera sees them, give the
    // horizon's place and slant.
    const Transform& t = camera->transform();
    const Vector3 forward = t.forward();
    Vector3 level{forward.x, 0, forward.z};
    if (level.length() < 1e-3f) return;   // straight up or down: no horizon ahead
    level = level * (1 / level.length());
    const Vector3 side{level.z, 0, -level.x};
    // Distance on the element for a direction whose sideways or upward part equals its depth. With
    // a height of 1080 and a field of view of 60 degrees it is 540 / tan(30°), about 935.
    const float pixelsPerUnit = area.height * 0.5f / std::tan(fov * 0.5f * Mathf::kDeg2Rad);
    auto project = [&](Vector3 d, Vector2& out) {
        const float depth = Vector3::dot(d, forward);
        // A direction at or behind the camera plane has no place on the view, and dividing by its
        // depth would mirror it; written negated, the test rejects NaN as well.
        if (!(depth > 1e-3f)) return false;
        out = {centre.x + Vector3::dot(d, t.right()) / depth * pixelsPerUnit,
               centre.y + Vector3::dot(d, t.up()) / depth * pixelsPerUnit};
        return true;
    };
    Vector2 mid;
    Vector2 aside;
    if (!project(level, mid) || !project(level + side * 0.05f, aside)) return;
    const float dx = aside.x - mid.x;
    const float dy = aside.y - mid.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0)) return;
    // Scales the half length to the gap between the two points: a gap of 46.8 gives 130 / 46.8,
    // about 2.78, so each end lies 130 from the middle whatever the pitch or field of view.
    const float reach = horizonLength * 0.5f / length;
    addUiLine(context, {mid.x - dx * reach, mid.y - dy * reach}, {mid.x + dx * reach, mid.y + dy * reach},
              lineWidth);
}
