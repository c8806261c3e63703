#pragma once
#include "platform/render/mesh.h"
#include "platform/render/renderable.h"

// Draws one of the built-in shapes with the object's world transform and the
// first material (see Renderable; without one: plain white Standard).
class MeshRenderer : public Renderable {
public:
    DRONESIM_COMPONENT(MeshRenderer)

    // scene-settable fields
    PrimitiveMesh mesh = PrimitiveMesh::Box;
};
