#pragma once
// Scene data for Rect fields: [x, y, width, height]. Include it, after
// field_codec.h, in the .cpp that builds a table with a Rect field.
#include "platform/fields/field_codec.h"
#include "platform/ui/rect.h"

template <>
struct FieldCodec<Rect> : PlainCodec {
    static std::string typeName() { return "Rect"; }
    static bool decode(const SceneJson& j, Rect& out, FieldContext& context) {
        Vector4 v{out.x, out.y, out.width, out.height};
        if (!FieldCodec<Vector4>::decode(j, v, context)) return false;
        out = {v.x, v.y, v.z, v.w};
        return true;
    }
    static void encode(const Rect& r, SceneJson& out) { FieldCodec<Vector4>::encode({r.x, r.y, r.width, r.height}, out); }
};
