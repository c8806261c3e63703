#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/color.h"
#include "platform/math/vector4.h"

// Which built-in program draws a material. The properties each one reads,
// with the value an unset property has:
//   Standard     lit by the scene's lights, fogged. _Color (white) multiplies
//                the mesh's own tint; _EmissionColor (black) adds light of its
//                own; _Glossiness (0.3) 0 = matte .. 1 = sharp highlight.
//                _Color alpha below 1 draws it see-through, sorted with the
//                other see-through things.
//   Unlit        _Color and _EmissionColor added, no lights; fogged.
//   Grid         Standard plus world-space grid lines, so speed and height
//                can be judged: _LineColor (dark, alpha = line strength),
//                _GridSpacing (1 m between minor lines), _MajorEvery (10:
//                every tenth line is a major one).
//   Line         line renderers: _Color times the line's own colours;
//                _PlayerPosition (xyz, a point such as the camera) with
//                _FadeNear (0 = off): alpha rises from 0 at the point to 1 at
//                that distance; _FadeFar (0 = off): alpha falls to 0 at that
//                distance. Never lit, never fogged.
//   SkyGradient  a scene's sky: _TopColor overhead, _HorizonColor at the
//                horizon, _BottomColor below it, _Exponent (1) how fast the
//                top colour takes over; a sun disc towards the directional
//                light in _SunColor (alpha 0 = no disc) of _SunSize degrees.
enum class ShaderKind { Standard, Unlit, Grid, Line, SkyGradient };

// Scene-file names: "Standard", "Unlit", "Grid", "Line", "SkyGradient".
std::optional<ShaderKind> parseShaderKind(std::string_view name);
std::string_view shaderKindName(ShaderKind kind);

// A shader choice plus named properties (colours, 4-vectors, floats).
// Renderers hold materials by shared pointer: several renderers may share
// one, and a change to it shows on all of them (see Renderable). Copying a
// material gives an independent one with the same values. Main thread only.
class Material {
public:
    explicit Material(ShaderKind shader = ShaderKind::Standard, std::string name = {});

    ShaderKind shader() const { return m_shader; }
    void setShader(ShaderKind shader) { m_shader = shader; }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    // An unset property reads as the shader's value listed above, or zero
    // when the shader has no such property. Properties set but not read by
    // the shader are kept (a later shader change may read them).
    void setColor(std::string_view property, Color value);
    Color getColor(std::string_view property) const;
    void setVector(std::string_view property, Vector4 value);
    Vector4 getVector(std::string_view property) const;
    void setFloat(std::string_view property, float value);
    float getFloat(std::string_view property) const;
    // Set on this material (a shader default does not count).
    bool hasProperty(std::string_view property) const;

    // "_Color".
    Color color() const { return getColor("_Color"); }
    void setColor(Color value) { setColor("_Color", value); }

    // Drawn in the see-through pass (after everything opaque, far to near).
    bool isTransparent() const;

private:
    ShaderKind m_shader;
    std::string m_name;
    std::map<std::string, Color, std::less<>> m_colors;
    std::map<std::string, Vector4, std::less<>> m_vectors;
    std::map<std::string, float, std::less<>> m_floats;
};
