#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class Renderable;

// Feeds the main camera's world position to the line's material as
// "_PlayerPosition" (x, y, z, 0) every rendered frame, for a shader that fades
// the line near the viewer. It writes the shared material, the asset itself,
// so every renderer using that material sees the same point. Camera and
// renderer are taken at start; when either (or the material) is missing the
// write is skipped.
class LineRendererShader : public Component {
public:
    DRONESIM_COMPONENT(LineRendererShader)

    // A note for scene authors; no effect.
    std::string description =
        "THIS SCRIPT GETS THE LINE RENDERER MATERIAL AND ADDS OUT MAIN CAMERA POSITION TO THE SHADER TO WORK PROPERLY";

    void start() override;
    void update() override;

private:
    Ref<GameObject> m_mainCamera;
    Ref<Renderable> m_render;
};
