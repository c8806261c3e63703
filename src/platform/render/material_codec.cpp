/*
 * Converts materials between scene JSON and Material objects, refusing input it does not
 * understand with a message through FieldContext. A field's value is null, a name looked up in the
 * file's material table, or an object, which decodeMaterial reads into a new Material. Reading and
 * writing share one list of properties per shader, which decides the keys accepted, the codec for
 * each value and what is written back. The shader therefore has to be known before any property is
 * handled.
 */
#include "platform/render/material_codec.h"

#include <span>

#include "platform/render/material.h"
#include "platform/render/material_table.h"

// ---------------------------------------------------------------- materials

namespace {

// Selects both the field codec for a value and the Material map it is stored in.
enum class PropertyKind { Color, Float, Vector };

struct ShaderProperty {
    std::string_view name;
    PropertyKind kind;
};

// What each built-in program reads, as ShaderKind lists it. A scene file may
// set only these: a property its shader does not read changes nothing on
// screen, so it is a misspelt name or a forgotten "shader" far more often
// than something meant for a later shader change.
std::span<const ShaderProperty> shaderProperties(ShaderKind shader) {
    using enum PropertyKind;
    // Static storage keeps the returned span valid after the function ends. Inside this function
    // Color means the enumerator, not the colour type. A property added here also needs its
    // default in material.cpp if unset should read as something other than zero.
    static constexpr ShaderProperty standard[] = {{"_Color", Color}, {"_EmissionColor", Color}, {"_Glossiness", Float}};
    static constexpr ShaderProperty unlit[] = {{"_Color", Color}, {"_EmissionColor", Color}};
    static constexpr ShaderProperty grid[] = {{"_Color", Color},       {"_EmissionColor", Color}, {"_Glossiness", Float},
                                              {"_LineColor", Color},   {"_GridSpacing", Float},   {"_MajorEvery", Float}};
    static constexpr ShaderProperty line[] = {
        {"_Color", Color}, {"_PlayerPosition", Vector}, {"_FadeNear", Float}, {"_FadeFar", Float}};
    static constexpr ShaderProperty sky[] = {{"_TopColor", Color}, {"_HorizonColor", Color}, {"_BottomColor", Color},
                                             {"_Exponent", Float}, {"_SunColor", Color},     {"_SunSize", Float}};
    switch (shader) {
        case ShaderKind::Standard: return standard;
        case ShaderKind::Unlit: return unlit;
        case ShaderKind::Grid: return grid;
        case ShaderKind::Line: return line;
        case ShaderKind::SkyGradient: return sky;
    }
    return standard;
}

std::string shaderChoices() {
    std::string out;
    for (ShaderKind k : {ShaderKind::Standard, ShaderKind::Unlit, ShaderKind::Grid, ShaderKind::Line, ShaderKind::SkyGradient})
        out += (out.empty() ? "\"" : ", \"") + std::string(shaderKindName(k)) + "\"";
    return out;
}

// The material changes only after the value has decoded; on false this property keeps what it had.
bool decodeProperty(const SceneJson& j, const ShaderProperty& property, Material& out, FieldContext& context) {
    switch (property.kind) {
        case PropertyKind::Color: {
            Color c;
            if (!FieldCodec<Color>::decode(j, c, context)) return false;
            out.setColor(property.name, c);
            return true;
        }
        case PropertyKind::Float: {
            float f = 0;
            if (!FieldCodec<float>::decode(j, f, context)) return false;
            out.setFloat(property.name, f);
            return true;
        }
        case PropertyKind::Vector: {
            // A point such as _PlayerPosition is written as one: w is 0 then.
            if (!j.is_array() || (j.size() != 3 && j.size() != 4))
                return context.fail("needs [x, y, z] or [x, y, z, w], got " + describeJson(j));
            // [1, 2, 3] becomes (1, 2, 3, 0), while four numbers go to the Vector4 codec and keep
            // their own w.
            Vector4 v;
            if (j.size() == 3) {
                Vector3 p;
                if (!FieldCodec<Vector3>::decode(j, p, context)) return false;
                v = {p.x, p.y, p.z, 0};
            } else if (!FieldCodec<Vector4>::decode(j, v, context)) {
                return false;
            }
            out.setVector(property.name, v);
            return true;
        }
    }
    return false;
}

}  // namespace

// On failure `out` may be partly filled, with the shader and the properties before the bad one
// already set. Callers that must keep the old value decode into a fresh Material, as the shared
// pointer codec below does.
bool decodeMaterial(const SceneJson& j, Material& out, FieldContext& context) {
    if (!j.is_object())
        return context.fail("needs a material {\"shader\": ..., \"_Color\": ...}, got " + describeJson(j));
    // Looked up by key rather than met in the loop, so "shader" may stand anywhere in the object.
    auto shaderEntry = j.find("shader");
    if (shaderEntry == j.end()) return context.fail("needs a \"shader\", one of " + shaderChoices());
    {
        // The inner block ends this step before the property loop starts, so ".shader" does not
        // stay on the path while the properties are read.
        FieldContext::Step step(context, ".shader");
        // Anything but a string counts as an unknown shader, so a number gets the same list of
        // choices as a misspelt name.
        std::optional<ShaderKind> shader =
            shaderEntry->is_string() ? parseShaderKind(shaderEntry->get<std::string>()) : std::nullopt;
        if (!shader) return context.fail("needs one of " + shaderChoices() + ", got " + describeJson(*shaderEntry));
        out.setShader(*shader);
    }
    const auto properties = shaderProperties(out.shader());
    for (const auto& [key, value] : j.items()) {
        if (key == "shader") continue;
        FieldContext::Step step(context, "." + key);
        const ShaderProperty* property = nullptr;
        for (const auto& p : properties)
            if (p.name == key) property = &p;
        // "_GridSpacing" on an Unlit material ends here, and the message lists "_Color,
        // _EmissionColor" as what that shader reads.
        if (!property) {
            std::string known;
            for (const auto& p : properties) known += (known.empty() ? "" : ", ") + std::string(p.name);
            return context.fail("is not read by the " + std::string(shaderKindName(out.shader())) +
                                " shader (it reads " + known + ")");
        }
        if (!decodeProperty(value, *property, out, context)) return false;
    }
    return true;
}

void encodeMaterial(const Material& material, SceneJson& out) {
    out = SceneJson::object();
    out["shader"] = std::string(shaderKindName(material.shader()));
    for (const auto& p : shaderProperties(material.shader())) {
        // Unset properties are left out instead of being written with their defaults, so after
        // reading back they are still unset and follow the shader. Properties set but not read by
        // this shader are dropped, since decodeMaterial would refuse them.
        if (!material.hasProperty(p.name)) continue;
        SceneJson& value = out[std::string(p.name)];
        switch (p.kind) {
            case PropertyKind::Color: FieldCodec<Color>::encode(material.getColor(p.name), value); break;
            case PropertyKind::Float: FieldCodec<float>::encode(material.getFloat(p.name), value); break;
            case PropertyKind::Vector: FieldCodec<Vector4>::encode(material.getVector(p.name), value); break;
        }
    }
}

bool FieldCodec<std::shared_ptr<Material>>::decode(const SceneJson& j, std::shared_ptr<Material>& out,
                                                   FieldContext& context) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        const MaterialTable* table = context.materials();
        // Shares the table's own object instead of copying it. The table pointer may be null, in
        // which case every name fails with the message below.
        if (std::shared_ptr<Material> found = table ? table->find(name) : nullptr) {
            out = std::move(found);
            return true;
        }
        if (!table || table->empty()) return context.fail("no material '" + name + "' in this file (it has no \"materials\")");
        std::string known;
        for (const auto& n : table->names()) known += (known.empty() ? "\"" : ", \"") + n + "\"";
        return context.fail("no material '" + name + "' in this file (it has " + known + ")");
    }
    if (j.is_object()) {
        // Built apart and handed over at the end, so a failed decode leaves `out` as it was. The
        // material gets no name, which makes encode write it in place again.
        auto made = std::make_shared<Material>();
        if (!decodeMaterial(j, *made, context)) return false;
        out = std::move(made);
        return true;
    }
    return context.fail("needs a material name or a material {\"shader\": ...}, got " + describeJson(j));
}

// For a named material just the name is written, not its property values. Reading it back
// therefore needs a table holding that name.
void FieldCodec<std::shared_ptr<Material>>::encode(const std::shared_ptr<Material>& v, SceneJson& out) {
    if (!v)
        out = nullptr;
    else if (!v->name().empty())
        out = v->name();
    else
        encodeMaterial(*v, out);
}
