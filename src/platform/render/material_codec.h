#pragma once
// The scene codec of a material, and a material's own scene form: include it
// in a .cpp whose type table has a material field, or that reads materials.
#include <memory>
#include <string>

#include "platform/fields/field_codec.h"

class Material;

// A material: a name from the scene file's "materials" table (every field
// naming it gets that one Material, so its users share it), or a material
// written in place, {"shader": "Unlit", "_Color": [1, 0, 0]} (one of its
// own; see decodeMaterial). null is none. Reads back as the material's name
// when it has one, else written in place.
template <>
struct FieldCodec<std::shared_ptr<Material>> : PlainCodec {
    static std::string typeName() { return "material"; }
    static bool decode(const SceneJson& j, std::shared_ptr<Material>& out, FieldContext& context);
    static void encode(const std::shared_ptr<Material>& v, SceneJson& out);
};

// {"shader": "Grid", "_Color": [r, g, b, a], "_GridSpacing": 2, ...}: the
// shader is required; every other key is a property that shader reads (see
// ShaderKind): a colour in any form a Color field takes, a float as a
// number, a vector as [x, y, z] (w = 0) or [x, y, z, w]. Properties left out
// read as the shader's values. Sets `out`'s shader and properties, not its
// name.
bool decodeMaterial(const SceneJson& j, Material& out, FieldContext& context);
// The shader and the properties it reads that are set on `material`.
void encodeMaterial(const Material& material, SceneJson& out);
