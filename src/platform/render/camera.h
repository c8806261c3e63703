#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/matrix4.h"

class Scene;

// What a camera does with the picture before drawing the scene.
enum class CameraClearFlags {
    Skybox,       // the scene's sky (RenderSettings), or backgroundColor without one
    SolidColor,   // backgroundColor
    Depth,        // keeps the colours of the cameras drawn before
    Nothing,      // keeps colours and depth
};

// How see-through things are ordered, far to near.
enum class TransparencySortMode {
    Default,       // as Perspective for a perspective camera, else Orthographic
    Perspective,   // by distance from the camera position
    Orthographic,  // by depth along the camera's forward axis
};

// A view of the scene from the object's position, looking along its forward
// axis (+z) with its up axis up; scale is ignored. Every enabled camera on
// an active object draws, in rising `depth` (ties in scene order), each over
// the picture left by the ones before: the last one drawn is the one seen.
class Camera : public Component {
public:
    DRONESIM_COMPONENT(Camera)

    // scene-settable fields
    float fieldOfView = 60;        // vertical, degrees
    float nearClipPlane = 0.3f;    // metres
    float farClipPlane = 1000;
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    bool orthographic = false;
    float orthographicSize = 5;    // half the view height in metres
    TransparencySortMode transparencySortMode = TransparencySortMode::Default;

    // World to view space (left-handed: the camera looks along +z).
    Matrix4 worldToCameraMatrix() const;
    // View to OpenGL clip space for a picture of this width / height.
    Matrix4 projectionMatrix(float aspect) const;

    // The first enabled camera on an active object tagged "MainCamera", in
    // scene order; null if none.
    static Camera* main(const Scene& scene);
    // Every camera that draws, in drawing order (see above).
    static std::vector<Camera*> drawingOrder(const Scene& scene);
};
