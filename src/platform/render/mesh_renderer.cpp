/*
 * Describes the mesh component's type once, on first use, with its one field stored as an enum and
 * paired with the shape names.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/fields/field_codec.h"

const ComponentType& MeshRenderer::type() {
    static const ComponentType t = [] {
        EnumNames<PrimitiveMesh> names;
        // Names come from primitiveMeshName(), so they stay the same as those parsePrimitiveMesh()
        // reads.
        for (auto m : {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder, PrimitiveMesh::Capsule,
                       PrimitiveMesh::Cone, PrimitiveMesh::Torus, PrimitiveMesh::Plane, PrimitiveMesh::Quad,
                       PrimitiveMesh::Quadcopter})
            names.emplace_back(std::string(primitiveMeshName(m)), m);
        return ComponentType::define<MeshRenderer, Renderable>("MeshRenderer")
            .enumField("mesh", &MeshRenderer::mesh, std::move(names));
    }();
    return t;
}
